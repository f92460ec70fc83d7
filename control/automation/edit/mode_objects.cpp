// The caret modes' objects: which object each mode makes.

#include <memory>

#include "control/automation/edit/box_paste_position.h"
#include "control/automation/edit/field_text_edit.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/mode_object.h"
#include "control/automation/edit/range_mode_object.h"
#include "control/automation/edit/rect_unit.h"
#include "control/automation/edit/zoom_frame.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

// Builds the object that serves a caret mode, looks it up again by class and takes the control
// back to text editing. The maker hands ownership to its caller, while the lookup only borrows the
// caret's current object, so a pointer from it must not be kept across a mode change.
std::unique_ptr<IEditModeObject> MakeEditModeObject(CEditPublic& root, int32_t caretMode,
                                                    const KeisenEngineMaker& keisenEngines) {
    // Caret modes are numbered apart from the control's function modes: the zoom frame is caret
    // mode 11 but function mode 12, so the two must not be mixed here.
    switch (caretMode) {
        case caret_mode::kRuledLine: return std::make_unique<CKeisenCursor>(root, keisenEngines);
        case caret_mode::kFrameUnit1:
        case caret_mode::kFrameUnit2: return std::make_unique<CFrameUnit>(root);
        case caret_mode::kRange: return std::make_unique<CRangeModeObject>(root);
        case caret_mode::kMode7: return std::make_unique<CBoxPastePosition>(root);
        case caret_mode::kZoomFrame: return std::make_unique<CZoomFrame>(root);
        case caret_mode::kRectangleUnit: return std::make_unique<CRectUnit>(root);
        case caret_mode::kFieldEdit: return std::make_unique<CFieldTextEdit>(root);
        default: return nullptr;
    }
}

// The mode change deletes the mode object, so a method of that object that calls this must not
// touch its members afterwards.
void ReturnToNormalMode(CEditPublic& root) {
    constexpr int32_t kNormalMode = 1;
    static_cast<void>(root.GetControl().SetFunctionMode(kNormalMode));  // 0 only when the caret refuses: it stays
    static_cast<void>(root.GetCaret().RefreshCaret());
}

template <class T>
T* CurrentModeObject(CEditPublic& root) {
    if (!root.IsControlLive()) return nullptr;  // torn down: the caret holds no object any more
    // The cast gives null for a missing object as well as for one of another class, so callers
    // test a single result.
    return dynamic_cast<T*>(root.GetCaret().GetModeObject());
}

// The template's body is visible only here, so a class looked up from other source files needs its
// own line in this list or the link fails.
template CModeObject* CurrentModeObject<CModeObject>(CEditPublic&);
template IModeCommandTarget* CurrentModeObject<IModeCommandTarget>(CEditPublic&);
template CKeisenCursor* CurrentModeObject<CKeisenCursor>(CEditPublic&);
template CFrameUnit* CurrentModeObject<CFrameUnit>(CEditPublic&);
template CRangeModeObject* CurrentModeObject<CRangeModeObject>(CEditPublic&);
template CBoxPastePosition* CurrentModeObject<CBoxPastePosition>(CEditPublic&);
template CFieldTextEdit* CurrentModeObject<CFieldTextEdit>(CEditPublic&);
template CZoomFrame* CurrentModeObject<CZoomFrame>(CEditPublic&);
template CRectUnit* CurrentModeObject<CRectUnit>(CEditPublic&);

}  // namespace vlk
