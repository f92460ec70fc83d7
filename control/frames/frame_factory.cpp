// The frame factory and the live counts of the box frames.
#include <new>

#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"

namespace vlk {

std::unique_ptr<CDocFrame> CDocFrameTable::CreateFrame(int32_t kind) {
    switch (kind) {
        case CDocFrame::kLayoutBox: return std::unique_ptr<CDocFrame>(new (std::nothrow) CLayoutBoxDocFrame());
        case CDocFrame::kMergeField: return std::unique_ptr<CDocFrame>(new (std::nothrow) CMergeFieldDocFrame());
        default: return nullptr;
    }
}

void CDocFrameTable::CountBoxFrame(uint16_t kind, int32_t delta) {
    boxFrames_ += delta;
    if (kind == CDocFrame::kLayoutBox) layoutBoxes_ += delta;
    if (kind == CDocFrame::kMergeField) mergeFields_ += delta;
}

}  // namespace vlk
