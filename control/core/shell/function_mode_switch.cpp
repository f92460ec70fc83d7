// The control's function-mode switch: the caret mode of each function mode, the events and
// status flags around a switch, and the key tables.

#include <array>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/function_mode_observer.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

namespace {

constexpr int32_t kHiddenCaretMode = 16;
constexpr int32_t kZoomMode = 11;
// Status flags that a mode holds while it lasts.
struct ModeFlag {
    int32_t mode;
    int32_t flag;
};
constexpr std::array<ModeFlag, 2> kModeFlags = {{{10, 24}, {kZoomMode, 30}}};

// Caret modes of function modes 0-15; 0 and modes above 16 give caret mode 0.
constexpr std::array<int32_t, 16> kCaretModes = {0, 1, 2, 3, 6, 7, 5, 4, 8, 10, 14, 0, 11, 12, 15, 13};

}  // namespace

void CVireonControl::SetEditRoot(std::unique_ptr<IEditRootLink> root) {
    editRoot_.reset(root.release());
    // The new caret takes the control's mode; one it cannot enter leaves it in its first mode.
    const int32_t caretMode = CaretModeOf(functionMode_);
    if (editRoot_ != nullptr && caretMode >= 0) static_cast<void>(editRoot_->SwitchCaretMode(caretMode));
}

int32_t CVireonControl::CaretModeOf(int32_t functionMode) {
    if (functionMode == kHiddenCaretMode) return -1;
    if (functionMode < 0 || functionMode >= static_cast<int32_t>(kCaretModes.size())) return 0;
    return kCaretModes[static_cast<size_t>(functionMode)];
}

int32_t CVireonControl::SetFunctionMode(int32_t mode) {
    if (mode == functionMode_) return 1;
    const int32_t old = functionMode_;
    // The caret switches first, so that a refused mode leaves the control as it was. A control
    // whose body could not be laid out has no edit root object and so no caret to switch.
    const int32_t caretMode = CaretModeOf(mode);
    if (editRoot_ != nullptr && caretMode >= 0 && !editRoot_->SwitchCaretMode(caretMode)) return 0;

    // Leaving a mode is announced even when the new mode is 0: a host listening for the mode it
    // left would otherwise never hear of the switch to 0.
    if (old != 0) FireFunctionModeEvent(false, old);
    if (documentSite_ != nullptr) {
        if (mode == kZoomMode) documentSite_->PausePassedTime();
        if (old == kZoomMode) documentSite_->ResumePassedTime();
    }
    CarryImeState(old, mode);
    for (const ModeFlag& held : kModeFlags) {
        if (old == held.mode) ClearStatusFlag(held.flag);
        if (mode == held.mode) SetStatusFlag(held.flag);
    }
    if (editRoot_ != nullptr && old == kHiddenCaretMode) editRoot_->HoldCaretHidden(false);
    if (editRoot_ != nullptr && mode == kHiddenCaretMode) editRoot_->HoldCaretHidden(true);
    if (modeObserver_ != nullptr) modeObserver_->FunctionModeChanged(old, mode);
    functionMode_ = mode;
    if (frameUIHelper_ != nullptr) frameUIHelper_->OnFunctionModeChanged(old, mode);
    if (mode != 0) FireFunctionModeEvent(true, mode);
    return 1;
}

}  // namespace vlk
