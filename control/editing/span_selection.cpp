#include "control/editing/span_selection.h"

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

constexpr int32_t kRangeEventType = 1;
constexpr int32_t kRangeOpened = 1;
constexpr int32_t kPlaceMode = 2;

// Places the caret at the span's start in its text and, for a span of some length, sets the span
// up as the caret's range. 1 when the caret stands there; `opened` tells whether a range opened.
int32_t PlaceSpan(CEditCaret& caret, uint16_t textId, int32_t start, int32_t length, bool& opened) {
    opened = false;
    if (caret.GetTextId() != textId && caret.SwitchText(textId) == 0) return 0;
    if (caret.MoveToCharIndex(start, kPlaceMode, 0) == 0) return 0;
    if (length <= 0) return 1;
    const CTextPos anchor = caret.GetPosition();
    if (caret.MoveToCharIndex(start + length, kPlaceMode, 0) == 0) return 0;
    opened = caret.SetUpRange(CRangeUnit::kTypeCharacters, anchor, caret.GetPosition()) != 0 && caret.HasOpenRange();
    return 1;
}

}  // namespace

int32_t SelectSpan(CEditPublic& root, uint16_t textId, int32_t start, int32_t length) {
    CEditCaret& caret = root.GetCaret();
    static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
    bool opened = false;
    if (PlaceSpan(caret, textId, start, length, opened) == 0) return 0;
    if (opened) root.GetControl().FireRangeStatusChanged(kRangeEventType, kRangeOpened);
    return 1;
}

std::unique_ptr<CRangeUnit> TakeSpanRange(CEditPublic& root, uint16_t textId, int32_t start, int32_t length) {
    CEditCaret& caret = root.GetCaret();
    bool opened = false;
    if (length <= 0 || PlaceSpan(caret, textId, start, length, opened) == 0 || !opened) return nullptr;
    return caret.TakeFinishedRange();
}

}  // namespace vlk
