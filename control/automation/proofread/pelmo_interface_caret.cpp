// The proofreading interface's caret: where a finding is shown, replaced or given a ruby, the
// caret goes after it.

#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

bool CIPelmoIf::MoveCaret(uint16_t textId, int32_t position) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || position < 0) return false;
    CEditCaret& caret = root->GetCaret();
    return caret.SwitchText(textId) != 0 && caret.MoveToCharIndex(position, 0, 1) != 0;
}

}  // namespace vlk
