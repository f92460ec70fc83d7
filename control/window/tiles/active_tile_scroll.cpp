// The active-tile record's scroll-into-view and caret re-creation.

#include <algorithm>

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/scroll_into_view.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

// The least extent, in document units, brought into view on each axis.
constexpr int64_t kMinShownExtent = 353;
// The scroll mode that records the caret point without scrolling.
constexpr int32_t kRecordOnly = 3;

// Clamps instead of wrapping: 2147483600 + 353 becomes INT32_MAX, so a rectangle near the end of
// the range does not turn inside out.
int32_t FitUnits(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The right and bottom edges are excluded, so an empty rectangle contains no point, not even its
// own corner. ScrollRectIntoView relies on this to detect an unusable target.
bool Contains(const Rect& rect, int32_t x, int32_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Both device points lie in the sheet's client rectangle (edges included).
bool BothPointsInClient(const CTileSheet& sheet, Point a, Point b) {
    const Rect client = plat::win::GetClientRect(sheet.GetHandle()).value_or(Rect{});
    const auto inside = [&](Point p) {
        return p.x >= client.left && p.x <= client.right && p.y >= client.top && p.y <= client.bottom;
    };
    return inside(a) && inside(b);
}

}  // namespace

CSheetCaret* CActiveTileInfo::ScrollRectIntoView(int32_t x, int32_t y, int32_t width, int32_t height,
                                                 const Point* origin) {
    CTileChild* tile = GetActiveTile();
    if (tile == nullptr) return nullptr;
    const Point corner = origin != nullptr ? *origin : Point{x, y};
    Rect target{corner.x, corner.y, FitUnits(int64_t{corner.x} + width), FitUnits(int64_t{corner.y} + height)};
    // The target has to contain the caret point. For x = 1000, y = 2000 and no size, the rectangle
    // is empty and is replaced; the next two lines then raise right to 1353 and bottom to 2353.
    if (!Contains(target, x, y)) target = {x, y, 0, 0};
    if (target.right < int64_t{x} + kMinShownExtent) target.right = FitUnits(int64_t{x} + kMinShownExtent);
    if (target.bottom < int64_t{y} + kMinShownExtent) target.bottom = FitUnits(int64_t{y} + kMinShownExtent);

    CTileSheet* sheet = tile->GetActiveSheet();
    if (sheet == nullptr) return nullptr;
    CSheetCaret& caret = GetCaret();
    // Recorded before any conversion, so the document position is kept even when a conversion
    // fails and the device fields stay as they were.
    caret.docX = x;
    caret.docY = y;

    DrawHint hint;
    sheet->GetCurrentPage(hint);
    Point caretPoint;
    Point farCorner;
    Point nearCorner;
    if (sheet->PageToDevicePoint(&hint, x, y, caretPoint) == 0 ||
        sheet->PageToDevicePoint(&hint, target.right, target.bottom, farCorner) == 0 ||
        sheet->PageToDevicePoint(&hint, target.left, target.top, nearCorner) == 0) {
        return &caret;
    }
    if (!BothPointsInClient(*sheet, farCorner, nearCorner)) {
        // The corners are normalised because they are converted separately and may come out in
        // swapped order.
        ScrollSheetToShow(*sheet, *this, Rect{nearCorner.x, nearCorner.y, farCorner.x, farCorner.y}.Normalised());
        // Scrolling moves the page under the window, so the device point found earlier is stale
        // and has to be computed again.
        if (sheet->PageToDevicePoint(&hint, x, y, caretPoint) == 0) return &caret;
    }
    caret.SetPos(*sheet, caretPoint.x, caretPoint.y);
    caret.devX = caretPoint.x;
    caret.devY = caretPoint.y;
    caret.lastPage = hint.page;
    return &caret;
}

CSheetCaret* CActiveTileInfo::RecreateCaret() {
    CTileChild* tile = GetActiveTile();
    CTileSheet* sheet = tile != nullptr ? tile->GetActiveSheet() : nullptr;
    if (sheet == nullptr) return nullptr;
    const CVireonControl* control = sheet->GetControl();
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    // Windows gives a message queue a single caret, so it is made only while the control's own
    // window has the focus. Otherwise the record is left untouched.
    if (focus == 0 || control == nullptr || focus != control->GetWindow()) return nullptr;
    CSheetCaret& caret = GetCaret();
    caret.Destroy();
    (void)caret.SetShape(caret.shape, caret.reqWidth, caret.reqHeight);
    const int32_t mode = GetScrollMode();
    SetScrollMode(kRecordOnly);
    // The zero size is widened to the minimum extent there. Recording without scrolling keeps the
    // user's view where it is when the caret comes back.
    CSheetCaret* result = ScrollRectIntoView(caret.docX, caret.docY, 0, 0, nullptr);
    SetScrollMode(mode);
    return result;
}

}  // namespace vlk
