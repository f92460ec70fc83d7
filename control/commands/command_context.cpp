/*
 * Gives the command handlers their access to the edit root, caret and controller site, plus the
 * shared steps for recording and events. It holds nothing but the control reference; questions
 * about the caret or view go through Root and get null, false or an empty site when there is no
 * root.
 */
#include "control/commands/command_context.h"

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

// Status flags that stop the guarded moves.
constexpr int32_t kGuardFlagA = 14;
constexpr int32_t kGuardFlagB = 36;

}  // namespace

CCommandContext::CCommandContext(CVireonControl& control) : control_(control) {}

CEditPublic* CCommandContext::Root() const { return FindEditRoot(control_); }

CEditCaret* CCommandContext::Caret() const {
    CEditPublic* root = Root();
    return root != nullptr ? &root->GetCaret() : nullptr;
}

IEditControllerSite& CCommandContext::Site() const {
    // Static, so the returned reference outlives the call and handlers need no null test.
    static IEditControllerSite none;
    CEditPublic* root = Root();
    return root != nullptr ? root->ControllerSite() : none;
}

bool CCommandContext::Guarded() const {
    return control_.TestStatusFlag(kGuardFlagA) || control_.TestStatusFlag(kGuardFlagB);
}

bool CCommandContext::IsVertical() const {
    CEditCaret* caret = Caret();
    return caret != nullptr && caret->IsVerticalWriting();
}

bool CCommandContext::IsPrintView() const {
    CEditPublic* root = Root();
    return root != nullptr && root->IsPrintView();
}

// With flags 0x22, bit 1 shifts to 0x11 and answers true, while bit 0 answers false.
bool CCommandContext::DocumentStateBit(int bit) const { return (control_.GetDocumentStateFlags() >> bit & 1U) != 0; }

int32_t CCommandContext::Recorded(int32_t result, int32_t function, int32_t value) const {
    // The recording's own outcome is dropped, so it cannot change the step's result.
    if (result != 0) (void)control_.RecordMacroCall1(function, value);  // 0 only while not recording
    return result;
}

int32_t CCommandContext::ReportKey(int32_t virtualKey, int32_t shiftState) const {
    control_.FireEventValues(event_id::kKeyEvent, {virtualKey, shiftState});
    return 1;
}

void CCommandContext::SetRangeMarking(bool on) const {
    if (CEditPublic* root = Root()) root->SetRangeMarkingState(on ? 1 : 0);
}

int32_t CCommandContext::EndRangeMarking(int32_t status) const {
    // Switched off before the event, because the host's answer may let the engine go.
    SetRangeMarking(false);
    control_.FireRangeStatusChanged(1, status);
    return 1;
}

}  // namespace vlk
