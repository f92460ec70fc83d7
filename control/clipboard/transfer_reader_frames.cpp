#include "control/clipboard/transfer_reader_frames.h"

#include <utility>
#include <vector>

#include "control/clipboard/frame_anchor_scan.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/editing/edit_public.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/index_map.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The frame tables' refusals of frame types that a paste keeps as its own codes.
constexpr int32_t kTypeTwoRefused = -112;
constexpr int32_t kTypeOneRefused = -113;
constexpr uint32_t kAnchorFlagBit = 0x80000000u;

// Hands the pasted frames that head their chains to the page layout (a chain's boxes are made
// from its head) and ends the insertion's bookkeeping of them.
void HandPastedFramesToLayout(CDocFrameTable& table, CALayoutManager& layout) {
    FrameIterator it;
    while (table.NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
        // 0 when a box cannot be made: the frame then waits unplaced, as a loaded one would.
        if (it.frame->GetPrevLink() < 0) static_cast<void>(layout.AddFrame(it.index));
    }
    table.ClearFrameFlags(CDocFrame::kInsertedState);
}

// Walks the text's elements: each frame anchor goes to onAnchor (its place and what was read),
// every other element to onOther; a damaged element or anchor refuses the paste.
template <class OnAnchor, class OnOther>
void WalkFrameAnchors(CTextStore& text, OnAnchor onAnchor, OnOther onOther) {
    CStoreUnitCursor cursor(text, CStoreUnitCursor::Direction::kForward);
    const int32_t end = cursor.TextLength() - 1;
    for (int32_t pos = 0; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == item_scan::ElementKind::kDamaged || element.length < 1) {
            throw CpErrorCode(transfer_code::kBadData);
        }
        const frame_anchor_scan::Anchor anchor = frame_anchor_scan::ReadAnchor(cursor, pos, element);
        if (anchor.damaged) throw CpErrorCode(transfer_code::kBadData);
        if (anchor.found) {
            onAnchor(pos, anchor);
            pos += anchor.length;
        } else {
            onOther();
            pos += element.length;
        }
    }
}

// Takes the frame anchors out of a box's text. Damaged items refuse the paste.
void DropFrameAnchors(CTextStore& text) {
    std::vector<frame_anchor_scan::Place> anchors;
    WalkFrameAnchors(
        text, [&anchors](int32_t pos, const frame_anchor_scan::Anchor& anchor) { anchors.push_back({pos, anchor.length}); },
        [] {});
    // From the last, so that the places before it stay where they were read.
    for (auto it = anchors.rbegin(); it != anchors.rend(); ++it) {
        if (text.DeleteChars(it->pos, it->length) != it->length) throw CpErrorCode(transfer_code::kNoMemory);
    }
}

}  // namespace

void CTransferMerger::ReadFrameAnchors(bool anchorsOnly) {
    WalkFrameAnchors(
        *text_->Store(),
        [this](int32_t, const frame_anchor_scan::Anchor& anchor) { frameAnchors_.emplace_back(anchor.valuePos, anchor.frame); },
        [anchorsOnly] {
            if (anchorsOnly) throw CpErrorCode(transfer_code::kBadData);
        });
    frameAnchorsRead_ = true;
}

int32_t CTransferMerger::RemapFrameAnchors(const CIndexMap& pasted, bool anchorsOnly) {
    if (!frameAnchorsRead_) ReadFrameAnchors(anchorsOnly);
    // Each copy maps the values as the document stored them.
    for (const auto& [at, stored] : frameAnchors_) {
        const int32_t frame = pasted.Lookup(static_cast<int32_t>(stored & ~kAnchorFlagBit));
        if (frame < 0) throw CpErrorCode(transfer_code::kBadData);
        const uint32_t value = static_cast<uint32_t>(frame) | (stored & kAnchorFlagBit);
        const char16_t units[2] = {plat::LowHalf(value), plat::HighHalf(value)};
        if (text_->Store()->SetChars(at, 2, units) != 2) throw CpErrorCode(transfer_code::kNoMemory);
    }
    return static_cast<int32_t>(frameAnchors_.size());
}

std::vector<int32_t> CTransferMerger::AnchoredSources() const {
    std::vector<int32_t> sources;
    sources.reserve(frameAnchors_.size());
    for (const auto& anchor : frameAnchors_) sources.push_back(static_cast<int32_t>(anchor.second & ~kAnchorFlagBit));
    return sources;
}

void CTransferMerger::AdoptPastedBoxTexts(CDocFrameTable& table) {
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) throw CpErrorCode(transfer_code::kNoMemory);
    FrameIterator it;
    while (table.NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
        RenumberBoxFonts(it.frame->GetBoxRecord());
        const int32_t id = table.GetFrameTextStoreId(it.index);
        CTextStore* text = nullptr;
        if (it.frame->GetPrevLink() >= 0 || id < 0 || !stores->FindStore(static_cast<uint16_t>(id), text)) continue;
        DropFrameAnchors(*text);
        RenumberStore(*text);
    }
}

int32_t PasteDocumentFrames(CEditPublic& root, plat::IStorage* document, int32_t layoutKind, bool frameList,
                            CTransferMerger& merger, CPastedFrameList* pasted) {
    CDocFrameTable* table = root.GetLayoutManager().GetFrameTable();
    if (table == nullptr) throw CpErrorCode(transfer_code::kNoMemory);
    int32_t refusal = 0;
    if (table->PasteFrames(document, layoutKind, 0, 1, 1, refusal) == 0) {
        const bool typeRefused = refusal == kTypeTwoRefused || refusal == kTypeOneRefused;
        // A frame stream that does not load is damaged data.
        throw CpErrorCode(typeRefused ? refusal : transfer_code::kBadData);
    }
    CIndexMap frames;
    if (table->ListFrameIds(frames) == 0) throw CpErrorCode(transfer_code::kNoMemory);
    const int32_t anchors = merger.RemapFrameAnchors(frames, frameList);
    // Every pasted frame stands at an anchor of the text; a frame list is nothing else.
    if (anchors != frames.GetCount() || (frameList && anchors == 0)) throw CpErrorCode(transfer_code::kBadData);
    merger.AdoptPastedBoxTexts(*table);
    HandPastedFramesToLayout(*table, root.GetLayoutManager());
    if (pasted != nullptr) *pasted = CPastedFrameList{merger.AnchoredSources(), std::move(frames)};
    return anchors;
}

}  // namespace vlk
