// The deletion of whole paragraphs for the subsystems that remove paragraphs of a text.
#include <algorithm>
#include <new>

#include "control/clipboard/span_delete.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_store.h"

namespace vlk {

int32_t CTransferOp::DeleteSpan(uint16_t textId, int32_t firstPara, int32_t lastPara, int32_t& removed) {
    removed = 0;
    if (editRoot_ == nullptr || firstPara < 0 || lastPara < firstPara) return 0;
    bool changing = false;
    try {
        CTextStore& text = TextOf(textId);
        CEditParaCursor cursor(editRoot_->GetLayoutState());
        if (cursor.SelectText(textId) == 0) return 0;
        if (cursor.NeedsLayout(firstPara) != 0) return 1;
        while (lastPara > firstPara && cursor.NeedsLayout(lastPara) != 0) --lastPara;
        if (cursor.SeekPara(firstPara) != firstPara) return 0;
        const int32_t start = cursor.GetParaStart();
        if (cursor.SeekPara(lastPara) != lastPara) return 0;
        const int32_t lastStart = cursor.GetParaStart();
        if (start < 0 || lastStart < start) return 0;
        const int32_t end = std::min(lastStart + cursor.GetParaLength(), text.GetCount() - 1);
        if (end <= start) return 1;
        if (CUndoJournal* journal = editRoot_->GetControl().GetUndoJournal()) journal->StoreUndoStep();
        changing = true;
        CSpanDeleter deleter(*editRoot_, true);
        removed = deleter.RemoveRange(textId, start, end);
        return 1;
    } catch (const CpErrorCode&) {
    } catch (const std::bad_alloc&) {
    }
    if (changing) RollBack();
    removed = 0;
    return 0;
}

}  // namespace vlk
