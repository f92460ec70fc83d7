// Copies of the selected frames within their document (see frame_duplication.h).

#include "control/automation/edit/frame_duplication.h"

#include <optional>

#include "control/areas/text_area_context.h"
#include "control/automation/edit/frame_placing.h"
#include "control/automation/edit/frame_selection_edit.h"
#include "control/automation/edit/frame_selection_enumerator.h"
#include "control/clipboard/frame_anchor_scan.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_access.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

namespace code = frame_copy_code;

// Copy, refused for character-anchored frames: the rule a duplicate runs under.
constexpr int32_t kCopyNotCharacterAnchored = 29;
constexpr uint16_t kLayoutBoxKind = 2;

// A frame that is copied: where it stands on its page when the copying begins.
struct CCopiedFrame {
    int32_t frame = -1;
    int32_t page = -1;
    CALayoutRect rect;
};

// Whether every copy stays on its frame's page: copies lie on a line from the first to the last,
// so the two ends tell.
bool CopiesStayOnPages(CEditPublic& root, const std::vector<CCopiedFrame>& frames, const CFrameCopySteps& steps) {
    CTextAccess access(root.GetLayoutState());
    for (const CCopiedFrame& copied : frames) {
        const CTextAreaContext* style = access.GetPageStyle(copied.page);
        if (style == nullptr) return false;
        const int64_t width = style->GetPaperSize().Width;
        const int64_t height = style->GetPaperSize().Height;
        for (const int64_t k : {int64_t{1}, int64_t{steps.count}}) {
            const int64_t left = copied.rect.Left + k * steps.dx;
            const int64_t top = copied.rect.Top + k * steps.dy;
            const int64_t right = copied.rect.Right + k * steps.dx;
            const int64_t bottom = copied.rect.Bottom + k * steps.dy;
            if (left < 0 || top < 0 || right > width || bottom > height) return false;
        }
    }
    return true;
}

// Puts the caret on the frame's anchor, in the box that shows its anchor line: the caret's text,
// or null when it cannot go there.
CTextStore* PlaceCaretOnAnchor(CEditPublic& root, const CCopiedFrame& copied) {
    int32_t line = -1;
    CALayoutKey box;
    CEditCaret& caret = root.GetCaret();
    if (root.GetLayoutManager().GetFrameAnchorBox(copied.frame, line, box) == 0 ||
        caret.MoveToBox(box, copied.page) == 0) {
        return nullptr;
    }
    CTextStore* text = CaretText(root);
    if (text == nullptr) return nullptr;
    const frame_anchor_scan::Place anchor = frame_anchor_scan::FindAnchorOf(*text, static_cast<uint32_t>(copied.frame));
    if (anchor.pos < 0 || caret.MoveToCharIndexQuiet(anchor.pos) == 0) return nullptr;
    return caret.GetPosition().CharIndex == anchor.pos ? text : nullptr;
}

class CFrameCopier {
public:
    CFrameCopier(CEditPublic& root, CFrameController& controller, const CFrameCopySteps& steps)
        : root_(root), controller_(controller), steps_(steps) {}

    // The frames in a transfer document: false when they do not write.
    bool Render(const std::vector<CCopiedFrame>& frames) {
        std::vector<int32_t> ids;
        for (const CCopiedFrame& copied : frames) ids.push_back(copied.frame);
        CTransferContent content;
        CTransferOp operation(&root_);
        if (operation.TransferFrames(ids, CTransferOp::kRequestCopy, &content) != transfer_code::kOk) return false;
        document_ = std::move(content.document);
        return true;
    }

    // Copy number k: the document pasted at the caret, each copy moved to its place. False when
    // the paste fails or does not give one copy of each frame.
    bool MakeCopy(CTextStore& text, const std::vector<CCopiedFrame>& frames, int32_t k, std::vector<int32_t>* copies) {
        CEditCaret& caret = root_.GetCaret();
        const int32_t start = caret.GetPosition().CharIndex;
        if (PasteTransferDocument(&root_, document_) != transfer_code::kOk) return false;
        const int32_t end = caret.GetPosition().CharIndex;
        const std::optional<std::vector<int32_t>> made = AnchoredFramesIn(text, start, end);
        if (!made || made->size() != frames.size()) return false;
        for (size_t i = 0; i < frames.size(); ++i) {
            const int32_t left = plat::SaturateInt32(frames[i].rect.Left + int64_t{k} * steps_.dx);
            const int32_t top = plat::SaturateInt32(frames[i].rect.Top + int64_t{k} * steps_.dy);
            if (!PlaceFrameAt(root_, controller_, (*made)[i], left, top)) return false;
            if (!steps_.withBoxText && !EmptyBoxText((*made)[i])) return false;
            if (copies != nullptr) copies->push_back((*made)[i]);
        }
        return true;
    }

private:
    // Takes the text out of a layout box that heads its chain (the frames anchored in it go with
    // it). True also for other frames and empty boxes.
    bool EmptyBoxText(int32_t frame) {
        const CDocFrameTable& table = controller_.GetFrameTable();
        const CDocFrame* box = table.GetFrame(frame);
        CTextStore* text = nullptr;
        const int32_t id = table.GetFrameTextStoreId(frame);
        if (box == nullptr || box->GetKind() != kLayoutBoxKind || box->GetPrevLink() >= 0 || id < 0 ||
            root_.GetTextStores() == nullptr || !root_.GetTextStores()->FindStore(static_cast<uint16_t>(id), text) ||
            text == nullptr) {
            return true;
        }
        // Every unit but the text's end.
        const int32_t end = text->GetCount() - 1;
        if (end <= 0) return true;
        CTransferOp operation(&root_);
        const CTransferRange range{0, static_cast<uint16_t>(id), 0, end};
        return operation.TransferRange(range, CTransferOp::kRequestDelete, nullptr) == transfer_code::kOk;
    }

    CEditPublic& root_;
    CFrameController& controller_;
    const CFrameCopySteps& steps_;
    std::vector<uint8_t> document_;
};

// Makes the copies of the frames, the caret put where they go in by `placeCaret` (its text, or
// null), as one undo step: 0, or kFailed with the document as it was.
template <typename PlaceCaret>
int32_t MakeCopies(CEditPublic& root, CFrameController& controller, const std::vector<CCopiedFrame>& frames,
                   const CFrameCopySteps& steps, PlaceCaret placeCaret, std::vector<int32_t>& made) {
    CFrameCopier copier(root, controller, steps);
    if (!copier.Render(frames)) return code::kFailed;
    const CUndoStepGroup step(root.GetControl().GetUndoJournal());
    CTransferOp bracket(&root);
    if (TransferCodeOf([&] {
            bracket.SetRollbackPoint();
            return transfer_code::kOk;
        }) != transfer_code::kOk) {
        return code::kFailed;
    }
    CTextStore* text = placeCaret();
    bool done = text != nullptr;
    for (int32_t k = 1; done && k <= steps.count; ++k) done = copier.MakeCopy(*text, frames, k, &made);
    if (!done) {
        static_cast<void>(bracket.RollBack());
        return code::kFailed;
    }
    bracket.DropRollbackPoint();
    return 0;
}

}  // namespace

int32_t CheckDuplicateRules(CEditPublic& root) {
    CFrameController* controller = root.IsControlLive() ? FrameControllerOf(root) : nullptr;
    if (controller == nullptr) return code::kFailed;
    return controller->GetFrameSelection().IsExecutable(kCopyNotCharacterAnchored);
}

int32_t DuplicateSelectedFrames(CEditPublic& root, const CFrameCopySteps& steps, std::vector<int32_t>* copies) {
    if (const int32_t refused = CheckDuplicateRules(root); refused != 0) return refused;
    CFrameController* controller = FrameControllerOf(root);
    if (steps.count < 1 || steps.count > kMaxFrameCopies) return code::kCopiesDoNotFit;
    std::vector<CCopiedFrame> frames;
    const CALayoutManager& layout = root.GetLayoutManager();
    for (const int32_t frame : OutermostSelectedFrames(*controller)) {
        CCopiedFrame copied{frame, layout.GetFramePage(frame), {}};
        if (copied.page < 0 || layout.GetFrameRect(frame, copied.rect) == 0) return code::kFailed;
        frames.push_back(copied);
    }
    if (frames.empty()) return code::kFailed;
    if (!CopiesStayOnPages(root, frames, steps)) return code::kCopiesDoNotFit;

    std::vector<int32_t> made;
    const int32_t result =
        MakeCopies(root, *controller, frames, steps, [&] { return PlaceCaretOnAnchor(root, frames.front()); }, made);
    if (result == 0 && copies != nullptr) *copies = std::move(made);
    return result;
}

int32_t CopyFrameIntoBox(CEditPublic& root, int32_t frame, const CALayoutKey& box, int32_t page, int32_t left,
                         int32_t top) {
    CFrameController* controller = root.IsControlLive() ? FrameControllerOf(root) : nullptr;
    if (controller == nullptr) return -1;
    const CALayoutManager& layout = root.GetLayoutManager();
    CCopiedFrame copied{frame, layout.GetFramePage(frame), {}};
    if (copied.page < 0 || layout.GetFrameRect(frame, copied.rect) == 0 || layout.FindObjectOnPage(page, box) == nullptr) {
        return -1;
    }
    // The copy's anchor goes into the box's text where the target point meets it.
    auto placeCaret = [&]() -> CTextStore* {
        return root.GetMouse().PlaceCaretInBox({page, {left, top}}, box) != 0 ? CaretText(root) : nullptr;
    };
    const CFrameCopySteps steps{1, plat::SaturateInt32(int64_t{left} - copied.rect.Left),
                                plat::SaturateInt32(int64_t{top} - copied.rect.Top), true};
    std::vector<int32_t> made;
    if (MakeCopies(root, *controller, {copied}, steps, placeCaret, made) != 0 || made.size() != 1) return -1;
    static_cast<void>(controller->Refresh(0));
    return made.front();
}

}  // namespace vlk
