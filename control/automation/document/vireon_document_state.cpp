// IDocument's state members: the modified state, the field, correction and editing modes, the
// passed-time counter and the clock values the fields read.

#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/sheets/sheet_drop_files.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/base/clock.h"

namespace vlk {

namespace {

constexpr int32_t kCorrectionStatusFlag = 52;
constexpr uint32_t kTicksPerTenth = 100;

uint32_t TenthsNow() { return plat::CurrentClock().TickCount() / kTicksPerTenth; }

}  // namespace

bool CVireonDocument::HasState(uint32_t bit) const { return (control_.GetDocumentStateFlags() & bit) != 0; }

void CVireonDocument::ChangeState(uint32_t bits, bool on) {
    const uint32_t flags = control_.GetDocumentStateFlags();
    SetStateFlags(on ? flags | bits : flags & ~bits);
}

void CVireonDocument::RefreshPanes() {
    if (CPaneManager* manager = GetPaneManager(&control_)) {
        manager->NotifyPanes(nullptr, nullptr, CPaneManager::kTargetAll, 0);
    }
}

bool CVireonDocument::Saved() const { return !HasState(document_state::kModified) && !HasUnsavedMacros(); }

void CVireonDocument::SetSaved(bool saved) {
    if (saved) {
        control_.ClearModified();
    } else {
        control_.SetModified();
    }
}

void CVireonDocument::SetFieldMode(int16_t value) {
    ChangeState(document_state::kFieldMode, value == 1);
    RefreshPanes();
}

void CVireonDocument::SetCorrectionMode(int16_t value) {
    ChangeState(document_state::kCorrectionMode, value == 1);
    // Set again even when the bit did not change: the flag follows the property's last value.
    if (value == 1) {
        control_.SetStatusFlag(kCorrectionStatusFlag);
    } else {
        control_.ClearStatusFlag(kCorrectionStatusFlag);
    }
    RefreshPanes();
}

void CVireonDocument::SetDisapproveEditing(int16_t value) {
    ChangeState(document_state::kEditingDisapproved, value != 0);
    // A document that may not be edited takes no dropped files on its sheets.
    SetSheetsAcceptFiles(control_, value == 0);
}

void CVireonDocument::SetEditedAfterSearch(int16_t value) {
    if (value == 0) ChangeState(document_state::kEditedAfterSearch, false);
}

void CVireonDocument::ResumePassedTime() {
    passedTimeBase_ = TenthsNow();
    if (passedTimePauses_ > 0) --passedTimePauses_;
}

int32_t CVireonDocument::PassedTime() {
    if (passedTimePauses_ > 0) return 0;
    const uint32_t now = TenthsNow();
    // The tick count wrapped since the last resume: count from the wrap.
    if (now < passedTimeBase_) passedTimeBase_ = now;
    return static_cast<int32_t>((now - passedTimeBase_ + 5) / 10);
}

std::array<int32_t, 3> CVireonDocument::GetDate() {
    if (date_[0] == -1 || date_[1] == -1 || date_[2] == -1) {
        const plat::SystemTime now = plat::CurrentClock().LocalTime();
        date_ = {now.year, now.month, now.day};
    }
    return date_;
}

std::array<int32_t, 3> CVireonDocument::GetTime() {
    if (time_[0] == -1 || time_[1] == -1 || time_[2] == -1) {
        const plat::SystemTime now = plat::CurrentClock().LocalTime();
        time_ = {now.hour, now.minute, now.second};
    }
    return time_;
}

}  // namespace vlk
