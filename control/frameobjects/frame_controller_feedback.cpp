// What the views show of the frames after they changed: the off-screen and draft-view tests that
// hold the display work back, the switch to the print image, the repaint of a frame in every tile
// window and the refresh of the selection and its marks (see frame_controller.h).

#include <new>

#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

bool CFrameController::IsOffscreenInstance() const { return View().IsOffscreen(); }

bool CFrameController::RepaintsSkipped() const { return IsOffscreenInstance() || View().IsDraftView(); }

int CFrameController::EnsureImageView() { return View().IsDraftView() && View().ShowPrintImage() ? 1 : 0; }

void CFrameController::UpdateFrameFeedback() {
    RefreshSelection();
    if (IsOffscreenInstance()) return;
    // The switch to the print image draws the views itself.
    if (EnsureImageView() == 0) View().RefreshViews();
    ActivateVisibleItems();
}

int CFrameController::RecomposeSelection(bool feedback) {
    try {
        View().RefreshCaretFrameMarks();
        // The feedback refreshes the selection first.
        if (feedback) {
            UpdateFrameFeedback();
        } else {
            RefreshSelection();
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CFrameController::InvalidateFrameInPanes(int32_t frame) {
    int32_t paper = -1;
    CALayoutRect rect;
    const int found = GetRepaintRect(frame, paper, rect);
    if (found != 1) return found;
    if (RepaintsSkipped()) return 0;
    View().RepaintPaperInTiles(paper, rect);
    return 1;
}

}  // namespace vlk
