// A merge field turned into a layout box in its own slot.
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"

namespace vlk {

int32_t CDocFrameTable::ConvertMergeFieldToLayoutBox(int32_t index) {
    const auto* field = static_cast<const CMergeFieldDocFrame*>(GetFrameOfKind(index, CDocFrame::kMergeField));
    if (field == nullptr) return 0;
    std::unique_ptr<CLayoutBoxDocFrame> box(new (std::nothrow) CLayoutBoxDocFrame());
    if (box == nullptr) return 0;
    box->table_ = this;  // the box makes its text store in this table's document
    // The conversion is not undone, so the store it makes must not be either.
    CUndoSuspension suspension(GetJournal());
    if (box->CopyFrom(*field) == 0) return 0;
    std::unique_ptr<CDocFrame> mergeField = TakeFrame(index);
    std::unique_ptr<CDocFrame> taken = std::move(box);
    if (PutIntoSlot(index, taken)) return 1;
    // The slot was just emptied, so this does not happen; the field goes back all the same.
    static_cast<void>(static_cast<CLayoutBoxDocFrame&>(*taken).DeleteTextStore());
    taken.reset();
    static_cast<void>(PutIntoSlot(index, mergeField));
    return 0;
}

}  // namespace vlk
