// The copy, cut and delete of a list of frames: the frames' anchors as the transfer text, the
// frames themselves written by the frame table, and the anchors removed with their frames, in
// one undo step that a failing step rolls back.
#include <algorithm>
#include <span>
#include <vector>

#include "control/clipboard/frame_anchor_scan.h"
#include "control/clipboard/journal_pause.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/span_delete.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_document.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_frame_streams.h"
#include "control/clipboard/transfer_items.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/font_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// Turns a returned code into the exception that TransferCodeOf, in TransferFrames, maps back to a
// code.
void ThrowIfFailed(int32_t result) {
    if (result != code::kOk) throw CpErrorCode(result);
}

// The text id decides first, since positions in different texts cannot be compared: position 900
// of text 1 comes before position 5 of text 2.
bool AnchorOrder(const CAnchoredFrame& a, const CAnchoredFrame& b) {
    return a.textId != b.textId ? a.textId < b.textId : a.pos < b.pos;
}

}  // namespace

// Finds the anchor of each listed frame and returns them in the order given. The list passes as a
// whole or not at all: one frame that is negative, unknown, repeated or without an anchor throws,
// and this happens before anything is written or removed.
std::vector<CAnchoredFrame> CTransferOp::LoadFrames(std::span<const int32_t> frames, bool deletes) const {
    if (frames.empty()) throw CpErrorCode(code::kEmptyRange);
    const CDocFrameTable* table = editRoot_->GetLayoutManager().GetFrameTable();
    if (table == nullptr) throw CpErrorCode(code::kNoMemory);
    std::vector<CAnchoredFrame> listed;
    for (const int32_t frame : frames) {
        if (frame < 0 || table->GetFrame(frame) == nullptr) throw CpErrorCode(code::kBadStructure);
        const auto same = [frame](const CAnchoredFrame& other) { return other.frame == frame; };
        // A frame listed twice would have its anchor range removed twice, and the second removal
        // would hit whatever text had moved into that place.
        if (std::any_of(listed.begin(), listed.end(), same)) throw CpErrorCode(code::kBadStructure);
        CAnchoredFrame anchored{frame};
        // The body is searched before the footnote text and the first anchor found ends the
        // search. If neither holds one, `anchored` keeps its default position, which the test
        // after the loop relies on being negative.
        for (const uint16_t textId : {CDocTextStores::kBodyStoreId, CDocTextStores::kFootnoteStoreId}) {
            CTextStore* text = nullptr;
            if (!editRoot_->GetTextStores()->FindStore(textId, text) || text == nullptr) continue;
            const frame_anchor_scan::Place place = frame_anchor_scan::FindAnchorOf(*text, static_cast<uint32_t>(frame));
            if (place.pos < 0) continue;
            anchored = {frame, textId, place.pos, place.length};
            break;
        }
        if (anchored.pos < 0) throw CpErrorCode(code::kBadStructure);
        // Asked only for a cut or delete, so a frame that must stay in the document can still be
        // copied.
        if (deletes && !editRoot_->ControllerSite().CanDeleteFrame(frame)) throw CpErrorCode(code::kBadStructure);
        listed.push_back(anchored);
    }
    return listed;
}

// Builds the transfer document from the anchors alone, without footnotes or plain-text forms, then
// leaves styles, fonts, property and saving to CompleteDocument. The journal pause lasts until the
// function returns and so covers the edits of the temporary text.
void CTransferOp::WriteFramesDocument(std::span<const CAnchoredFrame> frames, CTransferContent& content) {
    CDocFrameTable& table = *editRoot_->GetLayoutManager().GetFrameTable();
    CDocTextStores& stores = *editRoot_->GetTextStores();
    ITextDocument* document = stores.GetTextDocument();
    CFontTable* fonts = document != nullptr ? document->GetFontTable() : nullptr;
    if (fonts == nullptr) throw CpErrorCode(code::kNoMemory);
    CJournalPause pause(editRoot_->GetControl().GetUndoJournal());

    CTransferDocument transfer;
    ThrowIfFailed(transfer.Create());
    // The transfer text: the frames' anchors one after another, in the order given.
    CTemporaryText anchors(stores);
    if (anchors.Store() == nullptr) throw CpErrorCode(code::kNoMemory);
    // The marks must be cleared before the copier runs, because CompleteDocument saves the fonts
    // afterwards; marks left from earlier use would still be set then.
    fonts->ClearUsedMarks(0);
    CTransferCopier copier(anchors.Store(), fonts, {.writing = true, .collecting = false});
    for (const CAnchoredFrame& listed : frames) {
        copier.CopySpan(TextOf(listed.textId), listed.pos, listed.pos + listed.length, true);
    }
    ThrowIfFailed(transfer.WriteText(*anchors.Store(), native_name::kDocumentText,
                                     native_name::kDocumentTextPositionTables));
    // Collecting is off in the copier, so the frame indexes come from the list itself. They keep
    // the order of the anchors in the transfer text, and the same list serves the frame streams,
    // the property and content.frames.
    std::vector<uint32_t> indexes;
    for (const CAnchoredFrame& listed : frames) indexes.push_back(static_cast<uint32_t>(listed.frame));
    WriteTransferFrames(table, indexes, transfer.Storage());

    CPasteProperty& property = content.property;
    // Reset first, so that no value from earlier use of `content` reaches the stream;
    // CompleteDocument then adds the source and the edit state before encoding.
    property = CPasteProperty{};
    property.rangeType = paste_property::kFrameList;
    NoteFrameTypes(table, indexes, property);
    content.frames = indexes;
    CompleteDocument(transfer, code::kOk, content);
}

void CTransferOp::RemoveFrames(std::span<const CAnchoredFrame> frames) {
    // From the last anchor to the first, so that the anchors still to go keep their places.
    std::vector<CAnchoredFrame> ordered(frames.begin(), frames.end());
    // Sorting through reverse iterators leaves the vector in descending order: of two anchors at
    // 10 and 40 in one text, the one at 40 goes first and 10 stays valid.
    std::sort(ordered.rbegin(), ordered.rend(), AnchorOrder);
    CSpanDeleter deleter(*editRoot_, true);
    for (const CAnchoredFrame& listed : ordered) {
        // An anchor whose frame stays would stay with it: the frame list is then not removed.
        if (deleter.RemoveRange(listed.textId, listed.pos, listed.pos + listed.length) != listed.length) {
            throw CpErrorCode(code::kBadStructure);
        }
    }
    // Asked once, after the last anchor is gone; a removal that throws does not get here.
    if (deleter.NeedsWholeRedraw()) editRoot_->RedrawView(0);
}

// A copy only copies, a delete only deletes, and a request between the two does both. The result
// is a code; failures inside the lambda arrive as exceptions and are converted by TransferCodeOf.
int32_t CTransferOp::TransferFrames(std::span<const int32_t> frames, int32_t request, CTransferContent* content) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return code::kNoMemory;
    if (request < kRequestCopy || request > kRequestDelete) return code::kBadStructure;
    const bool copies = request != kRequestDelete;
    const bool deletes = request != kRequestCopy;
    bool changing = false;
    const int32_t result = TransferCodeOf([&] {
        // Applies to all requests, so in correction mode frames cannot even be copied, unlike a
        // block.
        if (IsCorrectionMode()) throw CpErrorCode(code::kCorrectionRange);
        const std::vector<CAnchoredFrame> listed = LoadFrames(frames, deletes);
        CTransferContent written;
        // Written before the removal, while the anchors and frames are still in the document. If
        // writing fails, `changing` is still false and nothing is rolled back.
        if (copies) WriteFramesDocument(listed, written);
        if (deletes) {
            if (CUndoJournal* journal = editRoot_->GetControl().GetUndoJournal()) journal->StoreUndoStep();
            changing = true;
            RemoveFrames(listed);
        }
        // Handed over only after the removal has succeeded, so a cut that is rolled back leaves
        // the caller's content untouched.
        if (copies && content != nullptr) *content = std::move(written);
        return code::kOk;
    });
    // The lambda returns nothing but kOk, so another result means that a step threw; once
    // `changing` is set, the anchors already removed are brought back by undoing the open step.
    if (result != code::kOk && changing) UndoOpenStep();
    return result;
}

}  // namespace vlk
