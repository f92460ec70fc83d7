// The frame controller's services that the trackers, the commands and the frame items use: whether
// a frame shows whole, where a chained frame may be linked, the repaint of a frame and its chain,
// the errors reported to the host, and the activation of a frame (see frame_controller.h).

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/box_text_overflow.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

// The margin a frame's repaint takes around its rectangle, for its handles and outline.
constexpr int32_t kRepaintMargin = 200;
// The macro commands a layout box's activation records: the frame selection made (709, 707) and
// the entry into its text (783 with 1).
constexpr int32_t kSelectFrameMacro = 709;
constexpr int32_t kFrameModeMacro = 707;
constexpr int32_t kEnterTextMacro = 783;
constexpr int32_t kEnterTextValue = 1;
// The macro commands of the steps into the next and the previous frame of a chain.
constexpr int32_t kNextLinkedFrameMacro = 1651;
constexpr int32_t kPrevLinkedFrameMacro = 1652;

}  // namespace

bool CFrameController::IsFrameShownWhole(int32_t frame) const {
    const CALayoutObject* box = layout_.FindFrameObject(frame);
    return box != nullptr && box->FitsInParent() != 0;
}

bool BoxTextOverflows(const CDocFrameTable& frames, const CALayoutManager& layout, int32_t frame) {
    if (frames.GetFrameKind(frame) != CDocFrame::kLayoutBox) return false;
    const CALayoutObject* box = layout.FindFrameObject(frame);
    const CAAreaLayout* area = box != nullptr ? box->GetAreaLayout() : nullptr;
    const CALayoutLine* last = area != nullptr ? area->GetLine(box->GetLastLine()) : nullptr;
    // The box's last line ends before the unit that ends the text: more text follows it.
    return last != nullptr && last->NextStart >= 0 && last->NextStart <= area->Table().TextEnd();
}

bool BoxTextRunsOn(const CDocFrameTable& frames, const CALayoutManager& layout, int32_t frame) {
    if (frames.GetFrameKind(frame) != CDocFrame::kLayoutBox) return false;
    const CALayoutObject* box = layout.FindFrameObject(frame);
    const CAAreaLayout* area = box != nullptr ? box->GetAreaLayout() : nullptr;
    if (area == nullptr) return false;
    for (int32_t n = box->GetFirstLine(); n >= 0 && n <= box->GetLastLine(); ++n) {
        const CALayoutLine* line = area->GetLine(n);
        if (line == nullptr) break;
        if ((line->Flags & line_flag::kChainedBox) != 0) return true;
    }
    return BoxTextOverflows(frames, layout, frame);
}

bool CFrameController::HasTextOverflow(int32_t frame) const { return BoxTextOverflows(frames_, layout_, frame); }

int32_t CFrameController::GetFramePage(int32_t frame) const { return layout_.GetFramePage(frame); }

bool CFrameController::IsFrameVertical(int32_t frame) const {
    const CALayoutObject* box = layout_.FindFrameObject(frame);
    return box != nullptr && box->IsVerticalWriting() != 0;
}

bool CFrameController::IsFrameAnchorVertical(int32_t frame) const {
    const int32_t page = layout_.GetFramePage(frame);
    int32_t line = 0;
    CALayoutKey anchor;
    return page >= 0 && layout_.GetFrameAnchorBox(frame, line, anchor) != 0 && IsBoxVertical(page, anchor);
}

bool CFrameController::IsBoxVertical(int32_t page, const CALayoutKey& key) const {
    const CALayoutObject* box = layout_.FindObjectOnPage(page, key);
    return box != nullptr && box->IsVerticalWriting() != 0;
}

bool CFrameController::CaretLineHasRoom() const { return caretSite_ != nullptr && caretSite_->CaretLineHasRoom(); }

uint32_t CFrameController::CheckAnchorAtPoint(int32_t type, int32_t page, const CALayoutPoint& point,
                                             const CALayoutKey& box) const {
    return caretSite_ != nullptr ? caretSite_->CheckAnchorAtPoint(type, page, point, box) : kNoCaret;
}

int CFrameController::GetLineAt(int32_t page, const CALayoutPoint& point, const CALayoutKey& box, bool paragraphEnd,
                                CFrameLineBand& out) const {
    return caretSite_ != nullptr && caretSite_->LineBandAtPoint(page, point, box, paragraphEnd, out) ? 1 : 0;
}

int CFrameController::CheckZoomRect(int32_t frame, const CALayoutRect& newRect, const CALayoutRect& oldRect) {
    if (!HasTextOverflow(frame)) return 1;
    // The lines run down the box in vertical writing, across it otherwise.
    const bool kept = IsFrameVertical(frame) ? newRect.Top == oldRect.Top && newRect.Bottom == oldRect.Bottom
                                             : newRect.Left == oldRect.Left && newRect.Right == oldRect.Right;
    if (kept) return 1;
    static_cast<void>(RecomposeSelection(false));  // 0 when memory runs out: the marks stay as drawn
    static_cast<void>(ConfirmError(kOverflowingBoxExtent, kOkButton));
    SetPendingError(kOverflowingBoxExtent);
    return 0;
}

bool CFrameController::HasOverflowOrMark(int32_t frame) const { return BoxTextRunsOn(frames_, layout_, frame); }

bool CFrameController::IsLinkTargetAllowed(int32_t frame, int32_t target) const {
    if (frame == target) return false;
    if (frames_.IsFrameChained(frame) == 0) return true;
    int32_t link = frame;
    frames_.GoToChainHead(link);
    // Links read from a file may run in a circle: no chain is longer than the table.
    for (int32_t steps = 0; steps <= frames_.GetSlotCount(); ++steps) {
        if (link == target || layout_.IsFrameInside(target, link) != 0) return false;
        if (frames_.StepToNextLink(link) == 0) break;
    }
    return true;
}

int CFrameController::GetRepaintRect(int32_t frame, int32_t& paper, CALayoutRect& rect) const {
    const int32_t page = layout_.GetFramePage(frame);
    if (page < 0) return -1;
    paper = layout_.PageToPaper(page);
    if (paper < 0 || layout_.GetFrameRect(frame, rect) == 0) return 0;
    rect.Left -= kRepaintMargin;
    rect.Top -= kRepaintMargin;
    rect.Right += kRepaintMargin;
    rect.Bottom += kRepaintMargin;
    return 1;
}

int CFrameController::InvalidateFrame(int32_t frame) {
    int32_t paper = -1;
    CALayoutRect rect;
    const int found = GetRepaintRect(frame, paper, rect);
    if (found != 1) return found;
    if (RepaintsSkipped()) return 0;
    layout_.InvalidatePaperRect(paper, rect);
    return 1;
}

void CFrameController::InvalidateChain(int32_t frame) {
    int32_t link = frame;
    for (int32_t steps = 0; steps <= frames_.GetSlotCount(); ++steps) {
        static_cast<void>(InvalidateFrame(link));  // a frame of the chain off the pages has nothing to repaint
        if (frames_.StepToNextLink(link) == 0) break;
    }
}

void CFrameController::ReleaseMouse() {
    if (IEditRootLink* root = control_.GetEditRoot()) root->ReleaseMouse();
}

int32_t CFrameController::ConfirmError(uint32_t code, int32_t buttons) {
    const int32_t answer = control_.ConfirmInstruction(code, buttons);
    ReleaseMouse();
    return answer;
}

int32_t CFrameController::InquireError(uint32_t code, int32_t buttons) {
    const int32_t answer = control_.FireInquireInstruction(code, buttons);
    ReleaseMouse();
    return answer;
}

int CFrameController::EnterFrameText(int32_t frame) {
    if (!IsFrameShownWhole(frame)) {
        static_cast<void>(ConfirmError(kFrameNotShownWhole, kOkButton));
        return 0;
    }
    IEditRootLink* root = control_.GetEditRoot();
    return root != nullptr && root->EnterFrameText(frame) ? 1 : 0;
}

int CFrameController::ActivateFrame(int32_t frame) {
    if (frames_.GetFrameKind(frame) != CDocFrame::kLayoutBox) return 0;
    const bool wasSelected = selection_.IsSelected(frame);
    if (EnterFrameText(frame) == 0) return 0;
    if (!wasSelected) {
        static_cast<void>(control_.RecordMacroCall(kSelectFrameMacro));
        static_cast<void>(control_.RecordMacroCall(kFrameModeMacro));
    }
    static_cast<void>(control_.RecordMacroCall1(kEnterTextMacro, kEnterTextValue));
    return 1;
}

int CFrameController::ActivateSelected() {
    return selection_.GetCount() == 1 ? ActivateFrame(selection_.GetFrameId(0)) : 0;
}

int CFrameController::GoToLinkedFrame(bool next) {
    if (selection_.GetCount() != 1) return 0;
    int32_t link = selection_.GetFrameId(0);
    if ((next ? frames_.StepToNextLink(link) : frames_.StepToPrevLink(link)) == 0) return 0;
    IEditRootLink* root = control_.GetEditRoot();
    if (root == nullptr || !root->EnterFrameText(link)) return 0;
    static_cast<void>(control_.RecordMacroCall(next ? kNextLinkedFrameMacro : kPrevLinkedFrameMacro));
    return 1;
}

}  // namespace vlk
