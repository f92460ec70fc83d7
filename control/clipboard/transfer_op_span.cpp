// The deletions for other subsystems: whole paragraphs of a text, and characters of a paragraph
// reporting whether a marked field went.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "control/clipboard/span_delete.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

// The units are read and searched before the deletion, as the fields cannot be examined
// afterwards. `marked` therefore tells what the span held, whatever count the deletion returns.
int32_t CTransferOp::DeleteParaChars(CTextAccessor& text, int32_t pos, int32_t n, bool& marked) {
    marked = false;
    // Comparing n with the length left avoids the sum pos + n, which could overflow for a large n.
    if (pos < 0 || n < 1 || n > text.GetLength() - pos) return 0;
    std::u16string units(static_cast<size_t>(n), u'\0');
    if (text.GetChars(pos, n, units.data()) != n) return 0;
    const std::u16string_view view(units);
    for (size_t at = 0; at < view.size();) {
        int32_t length = 1;
        const int32_t type = view[at] == item_unit::kItemStart ? ParseItemCode(view.substr(at), length) : -1;
        // Both halves of the value must lie inside the span; a field cut off before them is not
        // read and marks nothing.
        if (type == item_type::kField && at + transfer_item::kFieldValueUnit + 1 < view.size()) {
            const uint32_t value = plat::JoinHalves(view[at + transfer_item::kFieldValueUnit],
                                             view[at + transfer_item::kFieldValueUnit + 1]);
            if ((value & transfer_item::kFieldUpdateFlag) != 0) marked = true;
        }
        // Parameter texts are walked as units: only heads and end marks are stepped over whole.
        at += static_cast<size_t>(std::max(length, 1));
    }
    return text.DeleteChars(pos, n);
}

// Returns 1 when the request was handled, even if nothing was removed, and 0 when it failed;
// `removed` holds the count.
int32_t CTransferOp::DeleteSpan(uint16_t textId, int32_t firstPara, int32_t lastPara, int32_t& removed) {
    removed = 0;
    if (editRoot_ == nullptr || !editRoot_->HasControl() || firstPara < 0 || lastPara < firstPara) return 0;
    bool changing = false;
    try {
        CTextStore& text = TextOf(textId);
        CEditParaCursor cursor(editRoot_->GetLayoutState());
        if (cursor.SelectText(textId) == 0) return 0;
        // A first paragraph that still needs layout ends the call with nothing removed. Otherwise
        // the span shrinks to the last paragraph that needs none: for 3 to 7 with 6 and 7 waiting,
        // 3 to 5 go.
        if (cursor.NeedsLayout(firstPara) != 0) return 1;
        while (lastPara > firstPara && cursor.NeedsLayout(lastPara) != 0) --lastPara;
        if (cursor.SeekPara(firstPara) != firstPara) return 0;
        // The cursor holds one position, so this start must be read before it seeks the last
        // paragraph.
        const int32_t start = cursor.GetParaStart();
        if (cursor.SeekPara(lastPara) != lastPara) return 0;
        const int32_t lastStart = cursor.GetParaStart();
        if (start < 0 || lastStart < start) return 0;
        // The cap keeps the end mark: a last paragraph at 90 with length 11 in a text of 101 units
        // ends at 100, not 101.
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
    // Reached only from the catch blocks. `changing` is false if the failure came before the undo
    // step was stored, and then there is nothing to take back.
    if (changing) UndoOpenStep();
    removed = 0;
    return 0;
}

}  // namespace vlk
