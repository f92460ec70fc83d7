#include "control/frames/merge_field_doc_frame.h"

#include "control/frames/doc_frame_table.h"

namespace vlk {

CMergeFieldDocFrame::CMergeFieldDocFrame() { ResetFrameTextFormat(boxRecord_); }

CMergeFieldDocFrame::~CMergeFieldDocFrame() {
    if (CDocFrameTable* table = CountingTable()) table->CountBoxFrame(kMergeField, -1);
}

void CMergeFieldDocFrame::CountIn(CDocFrameTable& table, int32_t delta) { table.CountBoxFrame(kMergeField, delta); }

void CMergeFieldDocFrame::SetMergeItem(int32_t item) {
    if (item == mergeItem_) return;
    mergeItem_ = item;
}

}  // namespace vlk
