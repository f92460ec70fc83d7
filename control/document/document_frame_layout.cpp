// The document's frame layout over its layout manager (see document_frame_layout.h).

#include "control/document/document_frame_layout.h"

#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

FrameRect FrameRectOf(const CALayoutRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

int32_t CDocumentFrameLayout::GetFramePage(int32_t frameIndex) {
    return manager_ != nullptr ? manager_->GetFramePage(frameIndex) : kNotLaidOut;
}

int32_t CDocumentFrameLayout::PageToPaper(int32_t page) {
    return manager_ != nullptr && page >= 0 ? manager_->PageToPaper(page) : kNotLaidOut;
}

bool CDocumentFrameLayout::GetFrameObjectRect(int32_t frameIndex, FrameRect& out) {
    CALayoutRect rect;
    if (manager_ == nullptr || manager_->GetFrameRect(frameIndex, rect) == 0) return false;
    out = FrameRectOf(rect);
    return true;
}

void CDocumentFrameLayout::InvalidatePaperRect(int32_t paper, const FrameRect& rect) {
    if (manager_ != nullptr) manager_->InvalidatePaperRect(paper, {rect.left, rect.top, rect.right, rect.bottom});
}

void CDocumentFrameLayout::AddFrame(int32_t frameIndex) {
    // A frame that cannot be laid out now is laid out when the flow reaches its anchor.
    if (manager_ != nullptr) (void)manager_->AddFrame(frameIndex);
}

void CDocumentFrameLayout::RemoveFrame(int32_t frameIndex) {
    // 0 only for a frame without a box: nothing to remove.
    if (manager_ != nullptr) (void)manager_->RemoveFrame(frameIndex);
}

void CDocumentFrameLayout::RefreshFrame(int32_t frameIndex) {
    // 0 only for a frame without a box: nothing to place.
    if (manager_ != nullptr) (void)manager_->RefreshFrame(frameIndex);
}

int32_t CDocumentFrameLayout::ReplaceFrames(const int32_t* frameIndices, int32_t count) {
    if (manager_ == nullptr) return count == 0 ? 1 : 0;
    return manager_->ReplaceFrames(frameIndices, count);
}

int32_t CDocumentFrameLayout::GetCaretFrame() {
    return frameController_ != nullptr ? frameController_->GetFrameAtCaret() : kNotLaidOut;
}

}  // namespace vlk
