/*
 * Turns a frame handle's code or a text area's kind into a cursor id, and puts a cursor id on the
 * screen. HandleCursorId and TextIBeamCursorId are plain lookups that touch no state;
 * ShowSheetCursor registers the sheets' cursors once, then loads and sets the one asked for. An id
 * of 0 means no cursor, so the lookups' results can be passed on unchecked.
 */
#include "control/window/sheets/sheet_cursor.h"

#include "control/window/sheets/margin_hot_spot.h"
#include "platform/win/cursors.h"

namespace vlk {

uint32_t HandleCursorId(int32_t handleCode) {
    switch (handleCode) {
        case 1:
        case 4: return sheet_cursor::kHandleAcross;
        case 2:
        case 8: return sheet_cursor::kHandleUpDown;
        case 16:
        case 128: return sheet_cursor::kHandleFalling;
        case 32:
        case 64: return sheet_cursor::kHandleRising;
        default: return 0;
    }
}

uint32_t TextIBeamCursorId(int32_t areaKind, int32_t subKind, bool vertical) {
    constexpr int32_t kHeaderFooterArea = 9;
    // The header and footer tests come before the writing direction, so (9, 1, true) gives 120 and
    // not 109.
    if (areaKind == kHeaderFooterArea && (subKind == 1 || subKind == 2)) return sheet_cursor::kHeaderText;
    if (areaKind == kHeaderFooterArea && (subKind == 5 || subKind == 6)) return sheet_cursor::kFooterText;
    return vertical ? sheet_cursor::kVerticalText : plat::win::IDC_IBEAM;
}

bool ShowSheetCursor(uint32_t id) {
    // The sheet's cursors join the platform's table on first use.
    static const bool registered = [] {
        // The range is inclusive and runs from 103 to 109.
        for (uint32_t n = sheet_cursor::kHandleRising; n <= sheet_cursor::kVerticalText; ++n) plat::win::AddCursorResource(n);
        plat::win::AddCursorResource(sheet_cursor::kHeaderText);
        plat::win::AddCursorResource(sheet_cursor::kFooterText);
        plat::win::AddCursorResource(sheet_cursor::kVerticalBorder);
        plat::win::AddCursorResource(sheet_cursor::kHorizontalBorder);
        plat::win::AddCursorResource(sheet_cursor::kLink);
        for (uint32_t n = kMarginHotSpotCursor; n < kMarginHotSpotCursor + 4; ++n) plat::win::AddCursorResource(n);
        return true;
    }();
    static_cast<void>(registered);
    // Id 0 skips the load and takes the same way out as a failed one.
    const plat::win::CursorHandle cursor = id != 0 ? plat::win::LoadCursor(id) : 0;
    if (cursor == 0) return false;
    static_cast<void>(plat::win::SetCursor(cursor));
    return true;
}

}  // namespace vlk
