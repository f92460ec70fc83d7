// A press of the text on a frame's box: a link there waits for the release that follows it; a
// frame that a click may select becomes the frame selection of function mode 6.

#include <cstdint>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/pending_click_command.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_wrap.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

// The function mode whose text press leaves frames alone.
constexpr int32_t kFrameClickTextMode9 = 9;

// While the document is in correction mode or disapproves editing no click selects a frame.
constexpr uint32_t kClickSelectionRefusingBits =
    IEditDocumentSite::kCorrectionModeBit | IEditDocumentSite::kDisapproveEditingBit;

}  // namespace

int32_t CEditMouse::PressOnFrameBox(const CPagePoint& at, uint32_t keyFlags) {
    if (!at.IsOnLayout() || root_.IsDraftView() || caret_.GetControl().GetFunctionMode() == kFrameClickTextMode9) return 0;
    const CALayoutObject* box = root_.GetLayoutManager().FindFrameAtPoint(at.page, at.point.X, at.point.Y);
    return box != nullptr ? ClickOnFrame(box->GetKey().Number, at, keyFlags) : 0;
}

int32_t CEditMouse::ClickOnFrame(int32_t frame, const CPagePoint& at, uint32_t keyFlags) {
    if (const int32_t link = LinkAtPoint(at, keyFlags); link >= 0) {
        // The release without a move runs the box command: the link under the press point.
        CALayoutKey key;
        key.Number = link;
        SetPendingClick(false, CPendingClickCommand::kOnBox, &key, CTextPos());
        return 1;
    }
    if (!SelectableByClick(frame, at)) return 0;
    SetPendingClick(false, 0, nullptr, CTextPos());
    static_cast<void>(caret_.CancelRange(CEditCaret::kCancelListed, 0));
    return root_.ControllerSite().MarkFrameOnPage(frame, false) ? 1 : 0;
}

int32_t CEditMouse::LinkAtPoint(const CPagePoint& at, uint32_t keyFlags) {
    if ((keyFlags & mouse_keys::kControl) != 0 || !at.IsOnLayout()) return -1;
    return root_.ControllerSite().LinkFrameAt(at.page, at.point);
}

bool CEditMouse::SelectableByClick(int32_t frame, const CPagePoint& at) {
    if ((root_.DocumentSite().StateWord() & kClickSelectionRefusingBits) != 0) return false;
    CALayoutManager& manager = root_.GetLayoutManager();
    const CDocFrameTable* frames = manager.GetFrameTable();
    const CDocFrame* object = frames != nullptr ? frames->GetFrame(frame) : nullptr;
    if (object == nullptr) return false;
    switch (object->GetKind()) {
        case CDocFrame::kEmbeddedObject:
        case CDocFrame::kMergeField:
            return true;
        case CDocFrame::kLayoutBox: {
            CALayoutRect rect;
            if (manager.GetFrameRect(frame, rect) == 0) return false;
            const FramePoint local{HeldSum(at.point.X, -int64_t{rect.Left}), HeldSum(at.point.Y, -int64_t{rect.Top})};
            return object->IsNearBorder(local) != 0;
        }
        default:
            return false;
    }
}

}  // namespace vlk
