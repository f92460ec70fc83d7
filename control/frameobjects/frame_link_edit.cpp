// The linking, splitting and releasing of text chains (see frame_link_edit.h).

#include "control/frameobjects/frame_link_edit.h"

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/box_frame_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The document's numbering settings are asked for without making them.
constexpr int32_t kDoNotCreate = 1;

CLayoutBoxDocFrame* LayoutBoxAt(const CDocFrameTable& table, int32_t frame) {
    return static_cast<CLayoutBoxDocFrame*>(table.GetFrameOfKind(frame, CDocFrame::kLayoutBox));
}

}  // namespace

CFrameLinkEdit::CFrameLinkEdit(CFrameController& controller) : controller_(controller) {
    if (CUndoJournal* journal = controller_.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

bool CFrameLinkEdit::Link() {
    // The selection changes as frames are laid out again: the command walks a copy.
    const std::vector<int32_t> frames = controller_.GetFrameSelection().Ids();
    if (frames.empty()) return true;
    switch (controller_.GetFrameTable().GetFrameKind(frames.front())) {
        case CDocFrame::kLayoutBox: return LinkBoxes(frames);
        case CDocFrame::kMergeField: return LinkMergeFields(frames);
        default: return true;
    }
}

bool CFrameLinkEdit::SplitLink() {
    const std::vector<int32_t> frames = controller_.GetFrameSelection().Ids();
    for (const int32_t frame : frames) {
        switch (controller_.GetFrameTable().GetFrameKind(frame)) {
            case CDocFrame::kLayoutBox:
                // The last box of a chain has nothing after it to split off.
                if (controller_.GetFrameTable().GetNextLink(frame) != -1 && !SplitBoxAfter(frame)) return false;
                break;
            case CDocFrame::kMergeField: static_cast<void>(SplitMergeFieldAfter(frame)); break;
            default: break;
        }
    }
    return true;
}

bool CFrameLinkEdit::ReleaseLink() {
    const std::vector<int32_t> frames = controller_.GetFrameSelection().Ids();
    for (const int32_t frame : frames) {
        switch (controller_.GetFrameTable().GetFrameKind(frame)) {
            case CDocFrame::kLayoutBox:
                if (!ReleaseBox(frame)) return false;
                break;
            case CDocFrame::kMergeField: static_cast<void>(ReleaseMergeField(frame)); break;
            default: break;
        }
    }
    return true;
}

bool CFrameLinkEdit::LinkBoxes(std::span<const int32_t> boxes) {
    bool linked = true;
    for (size_t i = 1; i < boxes.size() && linked; ++i) linked = LinkTwoBoxes(boxes[i - 1], boxes[i]);
    RelayoutChain(boxes.front());
    return linked;
}

bool CFrameLinkEdit::LinkTwoBoxes(int32_t before, int32_t box) {
    CDocFrameTable& table = controller_.GetFrameTable();
    CDocTextStores* stores = TextStoresOf(&table);
    const int32_t chainStore = table.GetFrameTextStoreId(before);
    const int32_t ownStore = table.GetFrameTextStoreId(box);
    if (stores == nullptr || chainStore < 0 || table.LinkFrames(before, box) == 0) return false;
    if (ownStore < 0 || ownStore == chainStore) {
        SetChainStore(box, chainStore);
        return true;
    }
    // The box's text follows the chain's, and its store goes once no box shows it.
    CTextStore* chainText = nullptr;
    if (!stores->FindStore(static_cast<uint16_t>(chainStore), chainText)) return false;
    const int32_t offset = chainText->GetCount() - 1;
    if (!stores->AppendStoreById(static_cast<uint16_t>(chainStore), static_cast<uint16_t>(ownStore))) return false;
    // Its numbering fields go on from the chain's.
    ITextDocument* document = stores->GetTextDocument();
    if (CNumberingSettings* numbering = document != nullptr ? document->GetNumberingSettings(kDoNotCreate) : nullptr) {
        if (numbering->MergeStore(chainStore, ownStore, offset) == 0) return false;
    }
    SetChainStore(box, chainStore);
    static_cast<void>(stores->DeleteStore(static_cast<uint16_t>(ownStore)));  // a store that stays is only unused
    return true;
}

bool CFrameLinkEdit::LinkMergeFields(std::span<const int32_t> fields) {
    CDocFrameTable& table = controller_.GetFrameTable();
    bool linked = true;
    for (size_t i = 1; i < fields.size() && linked; ++i) linked = table.LinkFrames(fields[i - 1], fields[i]) == 1;
    // The chain shows the first field's merge item.
    if (const auto* head = static_cast<CMergeFieldDocFrame*>(table.GetFrameOfKind(fields.front(), CDocFrame::kMergeField))) {
        const int32_t item = head->GetMergeItem();
        for (const int32_t field : fields) {
            if (auto* frame = static_cast<CMergeFieldDocFrame*>(table.GetFrameOfKind(field, CDocFrame::kMergeField))) {
                frame->SetMergeItem(item);
            }
        }
    }
    RelayoutChain(fields.front());
    return linked;
}

void CFrameLinkEdit::SetChainStore(int32_t frame, int32_t store) {
    CDocFrameTable& table = controller_.GetFrameTable();
    int32_t at = frame;
    // A chain read from a file may run in a circle: no chain is longer than the table.
    for (int32_t steps = 0; steps < table.GetSlotCount(); ++steps) {
        if (CLayoutBoxDocFrame* box = LayoutBoxAt(table, at)) box->SetTextStoreId(store);
        if (table.StepToNextLink(at) == 0 || at == frame) return;
    }
}

int32_t CFrameLinkEdit::CreateBoxStore() {
    CDocTextStores* stores = TextStoresOf(&controller_.GetFrameTable());
    uint16_t id = 0;
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->CreateStore(CLayoutBoxDocFrame::kTextStoreKind, id, store)) return -1;
    return id;
}

bool CFrameLinkEdit::SplitBoxAfter(int32_t box) {
    CDocFrameTable& table = controller_.GetFrameTable();
    const int32_t next = table.GetNextLink(box);
    if (LayoutBoxAt(table, box) == nullptr || next == -1) return false;
    // The box after the cut takes a new, empty store that the boxes after it show.
    if (table.SplitLink(next) == 0) return false;
    RelayoutChain(box);
    RelayoutChain(next);
    return true;
}

bool CFrameLinkEdit::ReleaseBox(int32_t box) {
    CDocFrameTable& table = controller_.GetFrameTable();
    CLayoutBoxDocFrame* released = LayoutBoxAt(table, box);
    if (released == nullptr) return false;
    const int32_t previous = released->GetPrevLink();
    const int32_t next = released->GetNextLink();
    if (previous == -1 && next == -1) return true;
    const int32_t store = CreateBoxStore();
    if (store < 0) return false;
    // A head hands the chain's text to the box that heads the chain after it.
    if (previous == -1) {
        if (CLayoutBoxDocFrame* heir = LayoutBoxAt(table, next)) heir->SetTextStoreId(released->GetTextStoreId());
    }
    static_cast<void>(table.ReleaseLink(box));  // 1: the box is there
    released->SetTextStoreId(store);
    RelayoutChain(box);
    RelayoutChain(previous != -1 ? previous : next);
    return true;
}

bool CFrameLinkEdit::SplitMergeFieldAfter(int32_t field) {
    CDocFrameTable& table = controller_.GetFrameTable();
    const int32_t next = table.GetNextLink(field);
    if (next != -1 && table.SplitLink(next) == 1) {
        RelayoutChain(field);
        RelayoutChain(next);
    }
    return true;
}

bool CFrameLinkEdit::ReleaseMergeField(int32_t field) {
    CDocFrameTable& table = controller_.GetFrameTable();
    const int32_t previous = table.GetPrevLink(field);
    const int32_t next = table.GetNextLink(field);
    if ((previous != -1 || next != -1) && table.ReleaseLink(field) == 1) {
        RelayoutChain(field);
        RelayoutChain(previous != -1 ? previous : next);
    }
    return true;
}

void CFrameLinkEdit::RelayoutChain(int32_t frame) {
    if (controller_.GetFrameTable().GetFrame(frame) == nullptr) return;
    static_cast<void>(controller_.GetLayoutManager().AddFrame(frame));  // 0: a box could not be made, the text waits unplaced
    int32_t head = frame;
    controller_.GetFrameTable().GoToChainHead(head);
    controller_.InvalidateChain(head);
}

}  // namespace vlk
