// The frame factory and the live counts of the box frames.
#include <new>

#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"

namespace vlk {

namespace {

// The non-throwing new makes a failed allocation give null, the same answer as an unknown kind.
std::unique_ptr<CDocFrame> NewFrameOfKind(int32_t kind) {
    switch (kind) {
        case CDocFrame::kEmbeddedObject: return std::unique_ptr<CDocFrame>(new (std::nothrow) CEmbedDocFrame());
        case CDocFrame::kLayoutBox: return std::unique_ptr<CDocFrame>(new (std::nothrow) CLayoutBoxDocFrame());
        case CDocFrame::kMergeField: return std::unique_ptr<CDocFrame>(new (std::nothrow) CMergeFieldDocFrame());
        case CDocFrame::kFigure: return std::unique_ptr<CDocFrame>(new (std::nothrow) CFigureDocFrame());
        default: return nullptr;
    }
}

}  // namespace

// The kind is set here, after construction, so frames made elsewhere need their own SetKind.
// Callers must test for null.
std::unique_ptr<CDocFrame> CDocFrameTable::CreateFrame(int32_t kind) {
    std::unique_ptr<CDocFrame> frame = NewFrameOfKind(kind);
    if (frame != nullptr) frame->SetKind(static_cast<int16_t>(kind));
    return frame;
}

// Each call changes the total and one count by kind: a layout box with delta 1 raises boxFrames_
// and layoutBoxes_, and -1 takes both back.
void CDocFrameTable::CountBoxFrame(uint16_t kind, int32_t delta) {
    boxFrames_ += delta;
    if (kind == CDocFrame::kLayoutBox) {
        layoutBoxes_ += delta;
    } else {
        AddToKindCount(kind, delta);
    }
}

}  // namespace vlk
