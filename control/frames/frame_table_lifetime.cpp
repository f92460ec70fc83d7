// The frame table's figure manager, its reset for a new document, and the redrawing of a frame.
#include <new>

#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_layout.h"

namespace vlk {

CFigureManager* CDocFrameTable::GetFigureManager() {
    if (figureManager_ == nullptr) {
        figureManager_ = std::unique_ptr<CFigureManager>(new (std::nothrow) CFigureManager(control_));
        if (figureManager_ != nullptr) static_cast<void>(figureManager_->Reset());  // a new manager always resets
    }
    return figureManager_.get();
}

int32_t CDocFrameTable::Reset() {
    DeleteAllFrames();
    markedCount_ = 0;
    if (clientDocument_ != nullptr) clientDocument_->DeleteAllItems();
    return figureManager_ == nullptr || figureManager_->Reset() == 1 ? 1 : 0;
}

void CDocFrameTable::RedrawFrameArea(int32_t frameIndex) const {
    if (layout_ == nullptr) return;
    const int32_t page = layout_->GetFramePage(frameIndex);
    if (page == -1) return;
    const int32_t paper = layout_->PageToPaper(page);
    if (paper < 0) return;
    FrameRect rect;
    if (!layout_->GetFrameObjectRect(frameIndex, rect)) return;
    layout_->InvalidatePaperRect(paper, rect);
}

}  // namespace vlk
