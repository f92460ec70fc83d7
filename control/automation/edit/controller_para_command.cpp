// The caret's paragraph command: the comment-line switch of the paragraph that holds the caret.

#include <cstring>

#include "control/automation/edit/edit_controller.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

namespace {

// The paragraph attribute that marks a comment line (one value: 0 off, 1 on).
constexpr uint16_t kCommentLineAttribute = 45;
// The layout kinds whose paragraphs refuse the command, and the messages shown for them.
constexpr int32_t kRefusingKindA = 9;
constexpr int32_t kRefusingKindB = 4;
constexpr uint32_t kRefusedInKindA = 0x01011136;
constexpr uint32_t kRefusedInKindB = 0x01011135;
constexpr int32_t kRefusalButtons = 1;

}  // namespace

int32_t CEditController::RunParaCommand(int32_t command, const void* value) {
    root_.ViewSite().FinishComposition();
    CEditBracket bracket(root_.GetLayoutState());
    if (command != kParaCommandCommentLine || value == nullptr) return 0;
    CEditCaret& caret = root_.GetCaret();
    caret.SyncPosition();
    CEditParaCursor cursor(root_.GetLayoutState());
    if (cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) == 0 || cursor.SeekPara(caret.GetParaIndex()) < 0) {
        return 0;
    }
    const int32_t kind = caret.StoredLayoutKey().Kind;
    if (kind == kRefusingKindA || kind == kRefusingKindB) {
        static_cast<void>(root_.GetControl().FireInquireInstruction(kind == kRefusingKindA ? kRefusedInKindA : kRefusedInKindB,
                                                                    kRefusalButtons));
        return 0;
    }
    int32_t switchWord = 0;
    std::memcpy(&switchWord, value, sizeof switchWord);
    const int32_t first = cursor.GetGroupFirstPara();
    if (first < 0 || cursor.SeekPara(first) < 0) return 0;
    const char16_t on = switchWord != 0 ? 1 : 0;
    if (cursor.SetParaAttrValue(kCommentLineAttribute, 1, &on, true) == 0) return 0;
    root_.AddPendingParaRedraw(cursor, first, -1);
    root_.FlushPendingRedraws();
    static_cast<void>(caret.Reposition());  // the caret's line may have moved
    return 1;
}

}  // namespace vlk
