// The IDocument members that choose a frame point, step back over the last selection, switch
// the move-cursor mode and pass an edit mode to the figure editor.

#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

constexpr int32_t kSwitchNormalMode = 1;
constexpr int32_t kSwitchRangeMode = 4;
constexpr int32_t kSwitchFrameSelectMode = 6;

// Leaves point selection: a unit holding marked frames ends its operation and selects again;
// one holding none ends it and the control goes back to the normal mode.
void EndPointSelection(CVireonControl& control, CFrameUnit& unit) {
    static_cast<void>(unit.FinishOperation());
    if (!unit.Marks().empty()) {
        static_cast<void>(unit.SetSubMode(CFrameUnit::kSelection));
        return;
    }
    static_cast<void>(control.SetFunctionMode(kSwitchNormalMode));
}

// Enters point selection from frame selection: 1, or 0 (back in the normal mode) when there is
// no frame unit to choose with or it is creating a frame.
int32_t StartPointSelection(CVireonControl& control, CEditPublic* root) {
    static_cast<void>(control.SetFunctionMode(kSwitchFrameSelectMode));
    CFrameUnit* unit = root != nullptr ? CurrentModeObject<CFrameUnit>(*root) : nullptr;
    if (unit == nullptr || unit->GetSubMode() == CFrameUnit::kCreation) {
        static_cast<void>(control.SetFunctionMode(kSwitchNormalMode));
        return 0;
    }
    static_cast<void>(unit->SetSubMode(CFrameUnit::kPointSelection));
    return 1;
}

}  // namespace

void CVireonDocument::PutFrameSelectMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CEditPublic* root = GetEditRoot(control_);
    switch (static_cast<int16_t>(args.GetPutValue()->ToLong())) {
        case 0:
            if (root != nullptr) {
                if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(*root)) EndPointSelection(control_, *unit);
            }
            break;
        case 1: static_cast<void>(StartPointSelection(control_, root)); break;
        default: static_cast<void>(control_.SetFunctionMode(kSwitchNormalMode)); break;
    }
    if (root != nullptr) static_cast<void>(root->GetCaret().RefreshCaret());
}

void CVireonDocument::CallBackRange(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    if (control_.GetFunctionMode() != kSwitchRangeMode || root == nullptr) {
        result.SetBool(0);
        return;
    }
    // BackType 1 reports the range that comes back; any other value brings it back quietly.
    const bool quietly = args.GetCount() == 0 || kelto::IsEmptyValue(*args.GetItem(0)) || args.GetItem(0)->ToLong() != 1;
    static_cast<void>(root->GetCaret().BackRange(quietly));
    result.SetBool(1);
}

void CVireonDocument::GetMoveCursorMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    result.SetLong(root != nullptr ? root->GetCaret().GetMoveCursorMode() : 0);
}

void CVireonDocument::PutMoveCursorMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    CEditCaret& caret = root->GetCaret();
    if (args.GetPutValue()->ToLong() != 0) {
        caret.SetMoveCursorMode(CEditCaret::kMoveCursorOn);
        static_cast<void>(caret.RefreshCaret());
        return;
    }
    caret.SetMoveCursorMode(CEditCaret::kMoveCursorLeaving);
    static_cast<void>(caret.RefreshCaret());
    caret.SetMoveCursorMode(CEditCaret::kMoveCursorOff);
}


}  // namespace vlk
