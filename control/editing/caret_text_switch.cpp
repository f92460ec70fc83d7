// The caret sent into another text of the document by its text id (the body, the footnote text,
// a header or footer text, a box's text): allowed while no range and no ruled-line operation
// would be cut off, into a text that is laid out and whose box the movement rule accepts.
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mode_object.h"
#include "control/editing/point_restriction.h"

namespace vlk {

namespace {

constexpr int32_t kTextWithoutBox = 104;
constexpr int32_t kTextMissing = 103;

}  // namespace

bool CEditCaret::IsRuledCursorTracking() const {
    return mode_ == caret_mode::kRuledLine && modeObject_ != nullptr && modeObject_->State() != 0;
}

int32_t CEditCaret::SwitchText(uint16_t textId) {
    if (textId != position_.TextId && (HasRange() || IsRuledCursorTracking())) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    CParaCursor& cursor = GetCursor();
    CTextAccess& access = cursor.GetTextAccess();
    CAAreaLayout* area = access.GetAreaLayout(textId);
    CALayoutKey key;
    if (area == nullptr || access.GetParaKey(area, 0, key) == 0) {
        SetError(kTextWithoutBox);
        return 0;
    }
    if (!CPointRestriction::AcceptsBox(*this, key, -1)) {
        SetError(caret_error::kPlacementRefused);
        return 0;
    }
    if (textId == position_.TextId) return 1;
    if (cursor.SelectText(textId) == 0) {
        SetError(kTextMissing);
        static_cast<void>(SeekCaretPara());
        return 0;
    }
    RememberPlace(textId);
    return MoveToTextStart();
}

}  // namespace vlk
