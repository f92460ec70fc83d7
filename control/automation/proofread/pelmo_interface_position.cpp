// Where a document position of a proofread text stands, and putting the caret there: the page
// and paragraph numbers the checked strings report, and the caret moves of their actions.

#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"

namespace vlk {

bool CIPelmoIf::MoveCaret(uint16_t textId, int32_t position) {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || position < 0) return false;
    CEditCaret& caret = root->GetCaret();
    return caret.SwitchText(textId) != 0 && caret.MoveToCharIndex(position, 0, 1) != 0;
}

int32_t CIPelmoIf::GetPageOf(uint16_t textId, int32_t position) const {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || position < 0) return -1;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(textId) == 0 || cursor.SeekCharIndex(position) < 0) return -1;
    return cursor.GetCurParaPage();
}

int32_t CIPelmoIf::GetLineOf(bool wholeText, uint16_t textId, int32_t position) const {
    CEditPublic* root = live_.IsLive() ? GetEditRoot(control_) : nullptr;
    if (root == nullptr || position < 0) return -1;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(textId) == 0) return -1;
    const int32_t paragraph = cursor.SeekCharIndex(position);
    if (paragraph < 0) return -1;
    if (wholeText) return paragraph;
    const int32_t first = cursor.FirstParaOfCurPage();
    return first >= 0 && first <= paragraph ? paragraph - first : paragraph;
}

}  // namespace vlk
