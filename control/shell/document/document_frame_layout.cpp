// The document's frame layout over its layout manager (see document_frame_layout.h).

#include "control/shell/document/document_frame_layout.h"

#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

FrameRect FrameRectOf(const CALayoutRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

int32_t CDocumentFrameLayout::GetFramePage(int32_t frameIndex) {
    return manager_ != nullptr ? manager_->GetFramePage(frameIndex) : kNotLaidOut;
}

// A negative page, such as the -1 that GetFramePage gives for no layout, is answered without
// asking the manager, so the two calls can be chained.
int32_t CDocumentFrameLayout::PageToPaper(int32_t page) {
    return manager_ != nullptr && page >= 0 ? manager_->PageToPaper(page) : kNotLaidOut;
}

// The manager fills a local rectangle that is copied only on success, so a false answer leaves
// `out` as the caller had it.
bool CDocumentFrameLayout::GetFrameObjectRect(int32_t frameIndex, FrameRect& out) {
    CALayoutRect rect;
    if (manager_ == nullptr || manager_->GetFrameRect(frameIndex, rect) == 0) return false;
    out = FrameRectOf(rect);
    return true;
}

void CDocumentFrameLayout::InvalidatePaperRect(int32_t paper, const FrameRect& rect) {
    if (manager_ != nullptr) manager_->InvalidatePaperRect(paper, {rect.left, rect.top, rect.right, rect.bottom});
}

}  // namespace vlk
