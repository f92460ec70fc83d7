// Table operations that reach into the frame kinds: the text stores of layout boxes, the OLE
// items of embedded frames resized by an undo replay, and the figures of figure frames.
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/layout_box_doc_frame.h"

namespace vlk {

void CDocFrameTable::DeleteBoxTextStores() {
    for (const auto& frame : frames_) {
        if (frame == nullptr || frame->GetKind() != CDocFrame::kLayoutBox) continue;
        // a store that cannot be deleted stays with its box
        static_cast<void>(static_cast<CLayoutBoxDocFrame&>(*frame).DeleteTextStore());
    }
}

void CDocFrameTable::SetBoxTextStoreId(int32_t index, int32_t textStoreId) {
    if (CDocFrame* frame = GetFrameOfKind(index, CDocFrame::kLayoutBox)) {
        static_cast<CLayoutBoxDocFrame*>(frame)->SetTextStoreId(textStoreId);
    }
}

void CDocFrameTable::RefreshChangedOleExtents() {
    for (const auto& frame : frames_) {
        if (frame == nullptr || (frame->GetStateBits() & CDocFrame::kResizedState) == 0) continue;
        if (frame->GetKind() != CDocFrame::kEmbeddedObject) continue;
        CVadFrameInfo* item = static_cast<const CEmbedDocFrame&>(*frame).GetOleItem(true);
        if (item == nullptr || !item->HasServerClass()) continue;
        // an object that does not recompose on resize keeps its extent
        static_cast<void>(item->RecomposeToFrame({0, 0, frame->GetWidth(), frame->GetHeight()}));
    }
    ClearFrameFlags(CDocFrame::kResizedState);
}

void CDocFrameTable::MarkFigureForTransfer(const CDocFrame& frame) {
    const int32_t figure = frame.GetFigureNumber();
    CFigureManager* figures = figure >= 0 ? GetFigureManager() : nullptr;
    if (figures != nullptr) figures->MarkEntry(figure);
}

}  // namespace vlk
