// The plain text of a range: what its fields show, without items and hidden parameters, with
// control units rendered for searching, for a single line or for lines.
#include <algorithm>

#include "control/textstore/item_scan.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kSpace = 32;
constexpr char16_t kDropped = 0;  // nothing written
constexpr char16_t kHiddenUnit = 6;
constexpr char16_t kPageMarkUnit = 4;
constexpr uint16_t kTabFieldKind = 9;
constexpr uint16_t kSpaceFieldKind = 21;

// This set is wider than that of StopsWalk: units 14, 16 and 18 count as breaks when rendered but
// do not end a search walk.
bool IsBreakUnit(char16_t unit) { return (unit >= 10 && unit <= 14) || unit == 16 || unit == 18; }
bool StopsWalk(char16_t unit) { return unit >= 10 && unit <= 13; }

// What a field of kind 9 or 21 writes.
char16_t FieldUnit(PlainTextForm form, uint16_t kind) {
    // A field of kind 9 gives a tab even in the search form, where a plain tab unit becomes a
    // space.
    if (kind == kTabFieldKind && form != PlainTextForm::kFlat) return kTab;
    return kSpace;
}

// What a unit below 32 writes (kDropped for nothing); raw forms copy every such unit.
char16_t ControlUnit(PlainTextForm form, bool raw, char16_t unit) {
    // The search form must be tested before raw, because its callers pass the stop-at-break option
    // in that argument.
    if (form == PlainTextForm::kSearch) return kSpace;
    if (raw) return unit;
    if (unit == kPageMarkUnit) return kDropped;
    if (unit == kTab) return form == PlainTextForm::kLines ? kTab : kSpace;
    // Unit 10 between A and B gives three units in the lines form, but just AB in the flat form.
    if (IsBreakUnit(unit)) return form == PlainTextForm::kLines ? kLineFeed : kDropped;
    return kSpace;
}

}  // namespace

int32_t CTextFieldAccess::ExtractPlainText(int32_t start, int32_t end, char16_t* buffer, bool stopAtBreak,
                                           int32_t& stop) {
    return ExtractPlainTextAs(PlainTextForm::kSearch, stopAtBreak, start, end, buffer, stop);
}

int32_t CTextFieldAccess::ExtractPlainTextFlat(int32_t start, int32_t end, char16_t* buffer, bool raw, int32_t& stop) {
    return ExtractPlainTextAs(PlainTextForm::kFlat, raw, start, end, buffer, stop);
}

int32_t CTextFieldAccess::ExtractPlainTextLines(int32_t start, int32_t end, char16_t* buffer, bool raw,
                                                int32_t& stop) {
    return ExtractPlainTextAs(PlainTextForm::kLines, raw, start, end, buffer, stop);
}

// Each pass writes at most one unit and moves on by at least one, so a buffer of end - start units
// is enough; no terminator is added. The option means stop at a break in the search form and raw
// copying in the other two.
int32_t CTextFieldAccess::ExtractPlainTextAs(PlainTextForm form, bool option, int32_t start, int32_t end,
                                             char16_t* buffer, int32_t& stop) {
    stop = start;
    if (store_ == nullptr || buffer == nullptr || start < 0) return 0;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    // The last unit of the text is left out: with 50 units, an end of 60 becomes 49.
    end = std::min(end, cursor.TextLength() - 1);
    int32_t written = 0;
    int32_t p = start;
    while (p < end) {
        const item_scan::Element element = item_scan::ReadElement(cursor, p);
        int32_t step = element.length;
        switch (element.kind) {
            // The text gathered so far is still returned; a stop short of the end shows that the
            // walk broke off.
            case item_scan::ElementKind::kDamaged:
                stop = p;
                return written;
            case item_scan::ElementKind::kField: {
                const uint16_t kind = GetFieldKind(p);
                uint32_t flags = 0;
                const bool shows = ReadFieldFlags(p, flags) != 0 && (flags & kShowsParamText) != 0;
                // These two kinds write their single unit whatever their flags say, and their
                // parameters are then skipped with the item.
                if (kind == kTabFieldKind || kind == kSpaceFieldKind) {
                    buffer[written++] = FieldUnit(form, kind);
                } else if (shows) {
                    break;  // only the item goes: its shown parameters follow
                }
                const int32_t codeEnd = FieldCodeEnd(p);
                // A failed measurement would give a step of zero or less, so the walk ends here.
                if (codeEnd <= p) {
                    stop = p;
                    return written;
                }
                step = codeEnd - p;
                break;
            }
            case item_scan::ElementKind::kParamItem: {
                uint16_t flags = 0;
                // For a visible parameter only the opening item is passed: its text is then walked
                // like any other and its end mark dropped. Unreadable flags count as hidden, and
                // the whole parameter is skipped.
                if (GetParamFlags(p, flags) != 0 && (flags & kVisibleParam) != 0) break;
                const int32_t length = GetParamLength(p);
                if (length < kParamFrameLength) {
                    stop = p;
                    return written;
                }
                step = length;
                break;
            }
            case item_scan::ElementKind::kEndMark:
            case item_scan::ElementKind::kOtherItem:
                break;
            case item_scan::ElementKind::kOrdinary: {
                const char16_t unit = cursor.UnitAt(p);
                // This test comes before the raw copy, so unit 6 is left out in every form.
                if (unit == kHiddenUnit) break;
                if (unit >= kSpace) {
                    buffer[written++] = unit;
                    break;
                }
                // The stop is the break unit itself, not the place behind it: a unit 13 after two
                // letters returns 2 with stop at start + 2.
                if (form == PlainTextForm::kSearch && option && StopsWalk(unit)) {
                    stop = p;
                    return written;
                }
                const char16_t shown = ControlUnit(form, option, unit);
                // Raw copying may yield a unit 0, which equals kDropped, so the option is tested
                // as well to keep that unit.
                if (shown != kDropped || (option && form != PlainTextForm::kSearch)) buffer[written++] = shown;
                break;
            }
        }
        p += std::max(step, 1);
    }
    stop = std::max(p, start);
    return written;
}

}  // namespace vlk
