// The frame controller's geometry over the layout manager: rectangles of pages, layout objects
// and frames in page coordinates, and their place in the active sheet's client area (see
// frame_controller.h).

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

// The page comes from the edit root's caret box. With no edit root or no caret box the result is 0
// and out stays as it was.
int CFrameController::GetCaretPageRect(CALayoutRect& out) const {
    const IEditRootLink* root = control_.GetEditRoot();
    IEditRootLink::CaretBox caret;
    if (root == nullptr || !root->GetCaretBox(caret)) return 0;
    return PageRectOf(caret.page, out);
}

// The page is looked up first, so a number without a page gives 0 before its style is asked for.
int CFrameController::PageRectOf(int32_t page, CALayoutRect& out) const {
    if (layout_.GetPage(page) == nullptr) return 0;
    return layout_.GetPageRect(page, layout_.GetPageStyle(page), out) ? 1 : 0;
}

int CFrameController::GetObjectRect(int32_t page, const CALayoutKey& key, CALayoutRect& out) const {
    const CALayoutObject* object = layout_.FindObjectOnPage(page, key);
    if (object == nullptr) return 0;
    out = object->GetAbsoluteRect();
    return 1;
}

int CFrameController::GetFrameRectOnPage(int32_t frame, int32_t page, CALayoutRect& out) const {
    return layout_.GetFrameRectOnPage(page, frame, out);
}

// On failure frame is reset to -1 even when the caret was in a frame that has no rectangle, so a
// caller never gets a frame number with a result of 0.
int CFrameController::GetFrameRectAtCaret(int32_t& frame, CALayoutRect& out) const {
    frame = GetFrameAtCaret();
    if (frame >= 0 && layout_.GetFrameRect(frame, out) != 0) return 1;
    frame = -1;
    return 0;
}

bool CFrameController::PageRectToClient(int32_t page, const CALayoutRect& rect, plat::gfx::Rect& client,
                                        plat::gfx::Rect& clip) const {
    return View().MapPageRect(page, rect, client, clip);
}

// The frame's rectangle is in page coordinates, so its page is needed as well to map it. The clip
// rectangle that the mapping also gives is dropped here; a caller that needs it must use
// PageRectToClient.
int CFrameController::GetFrameClientRect(int32_t frame, plat::gfx::Rect& client) const {
    CALayoutRect rect;
    plat::gfx::Rect clip;
    const int32_t page = layout_.GetFramePage(frame);
    if (page < 0 || layout_.GetFrameRect(frame, rect) == 0) return 0;
    return PageRectToClient(page, rect, client, clip) ? 1 : 0;
}

}  // namespace vlk
