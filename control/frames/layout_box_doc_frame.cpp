#include "control/frames/layout_box_doc_frame.h"

#include <algorithm>
#include <array>
#include <span>

#include "control/core/shell/undo_journal.h"
#include "control/fileio/storage_calls.h"
#include "control/frames/box_frame_document.h"
#include "control/frames/box_frame_records.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/frame_undo_records.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/records/v5_text_copy.h"
#include "control/records/v5_text_save_pass.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block_ids.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

// Writer levels of the position tables.
constexpr int32_t kPositionLevelCurrent = 6;

CLayoutBoxDocFrame* LayoutBoxAt(const CDocFrameTable& table, int32_t index) {
    return static_cast<CLayoutBoxDocFrame*>(table.GetFrameOfKind(index, CDocFrame::kLayoutBox));
}

// Whether the text element of the storage holds no segment at all: absent, or empty because
// the save that made it wrote no text.
bool HoldsNoText(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    constexpr uint32_t kReadMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;
    if (plat::Failed(OpenStorageStream(storage, kLayoutBoxTextName, kReadMode, stream.Out()))) return true;
    plat::StatStg stat;
    return plat::Succeeded(stream->Stat(&stat, plat::STATFLAG_NONAME)) && stat.size == 0;
}

// The store of an id, when the document has it.
CTextStore* FindBoxStore(CDocTextStores* stores, int32_t id) {
    CTextStore* store = nullptr;
    if (stores == nullptr || id < 0 || !stores->FindStore(static_cast<uint16_t>(id), store)) return nullptr;
    return store;
}

// Marks the fonts the text's records and attribute blocks name as used, so that a copy writes
// them.
void MarkTextFontsUsed(CTextStore& text, CFontTable& fonts) {
    constexpr int32_t kChunk = 256;
    std::array<CTextAttrRecord, kChunk> records{};
    for (int32_t pos = 0; pos < text.GetCount() - 1; pos += kChunk) {
        const int32_t n = text.GetCharAttrs(pos, std::min(kChunk, text.GetCount() - 1 - pos), records.data());
        for (int32_t i = 0; i < n; ++i) {
            if (records[i].Font != 0xFFFF) fonts.MarkFontUsed(static_cast<int16_t>(records[i].Font));
        }
    }
    // A damaged item ends the walk (a paste refuses such a text).
    static_cast<void>(
        VisitBlockFonts(text, [&fonts](std::span<int16_t, 4> ids) { static_cast<void>(fonts.MarkFontIdsUsed(ids)); }));
}

}  // namespace

CLayoutBoxDocFrame::CLayoutBoxDocFrame(int32_t textStoreId) : textStoreId_(textStoreId) {
    SetChainable(true);
    InitBoxTextLayoutStyle(boxRecord_);
}

void CLayoutBoxDocFrame::CountIn(CDocFrameTable& table, int32_t delta) { table.CountBoxFrame(kLayoutBox, delta); }

int32_t CLayoutBoxDocFrame::GetTextStoreId() const {
    const CDocFrameTable* table = GetTable();
    if (textStoreId_ != -1 || GetPrevLink() == -1 || table == nullptr) return textStoreId_;
    int32_t head = GetIndex();
    table->GoToChainHead(head);
    const CLayoutBoxDocFrame* headBox = LayoutBoxAt(*table, head);
    if (headBox != nullptr && headBox != this && headBox->GetPrevLink() == -1) textStoreId_ = headBox->textStoreId_;
    return textStoreId_;
}

void CLayoutBoxDocFrame::SetTextStoreId(int32_t id) {
    if (id == textStoreId_) return;
    static_cast<void>(RecordUndo(undo_code::kFrameTextStoreChanged));  // a failed record clears the journal
    textStoreId_ = id;
}

int32_t CLayoutBoxDocFrame::CreateTextStore() {
    CDocTextStores* stores = TextStoresOf(GetTable());
    uint16_t id = 0;
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->CreateStore(kTextStoreKind, id, store)) return 0;
    textStoreId_ = id;
    return 1;
}

int32_t CLayoutBoxDocFrame::DeleteTextStore() {
    if (textStoreId_ == -1) return 1;
    CDocTextStores* stores = TextStoresOf(GetTable());
    if (stores == nullptr || !stores->DeleteStore(static_cast<uint16_t>(textStoreId_))) return 0;
    textStoreId_ = -1;
    return 1;
}

int32_t CLayoutBoxDocFrame::CopyFrom(const CMergeFieldDocFrame& field) {
    if (CreateTextStore() == 0) return 0;
    SetKind(kLayoutBox);
    CFrameProperties props = field.GetProperties();
    const CFrameProperties& own = GetProperties();
    std::copy(std::begin(own.Name), std::end(own.Name), std::begin(props.Name));
    props.Print = own.Print;
    StoreProperties(props);
    SetIndex(field.GetIndex());
    SetZOrder(field.GetZOrder());
    StoreLayer(field.GetLayer());
    ClearStateBits(GetStateBits());
    SetStateBits(field.GetStateBits());
    CopyFrameTextFormat(boxRecord_, field.GetTextLayout());
    decoration_.CopyFrom(*field.GetDecoration());
    return 1;
}

// ---- records of the file ----

int32_t CLayoutBoxDocFrame::Save(CFrameStreamSet& streams) {
    CDocFrameTable* table = GetTable();
    if (table != nullptr) table->SetHasLayoutBoxes(1);
    if (CarriesChainText(streams) && !SaveText(streams)) return 0;
    return SaveBoxRecords(streams.GetLayoutBoxStream(), *this, boxRecord_, streams.IsCurrentFormat(), FontTableOf(table))
               ? 1
               : 0;
}

bool CLayoutBoxDocFrame::CarriesChainText(const CFrameStreamSet& streams) const {
    // A box with no store has no text: a chain read in a circle gives its boxes none, and a cut
    // of it leaves a head without one. Nothing is written; the load gives it an empty text.
    if (GetTextStoreId() == -1) return false;
    const int32_t prev = GetPrevLink();
    if (!streams.IsSavingSelection()) return prev == -1;
    // A copy of boxes: the first copied box of a chain carries the chain's text.
    if (prev == -1) return true;
    const CDocFrameTable* table = GetTable();
    const CDocFrame* previous = table != nullptr ? table->GetFrame(prev) : nullptr;
    return previous == nullptr || previous->IsMarked() == 0;
}

bool CLayoutBoxDocFrame::SaveText(CFrameStreamSet& streams) {
    if (!streams.OpenTextSegments()) return false;
    CTextStore* store = FindBoxStore(TextStoresOf(GetTable()), GetTextStoreId());
    if (store == nullptr) return false;
    CFontTable* fonts = FontTableOf(GetTable());
    if (streams.IsSavingSelection() && fonts != nullptr) MarkTextFontsUsed(*store, *fonts);
    const auto segment = static_cast<uint32_t>(GetIndex());
    if (!streams.IsCurrentFormat()) {
        // The older form: a converted copy of the text is saved, with copies of its marks.
        CDocTextStores* stores = TextStoresOf(GetTable());
        CV5TextCopy copy(*stores, GetTable()->GetV5TextDocument(), CV5TextSavePass::kModeTexts);
        CTextStore* converted = copy.Make(*store, static_cast<uint16_t>(GetTextStoreId()));
        if (converted == nullptr || !converted->SaveSegment(streams.GetTextSegments(), segment) ||
            !converted->SavePositionEntries(streams.GetPositionTableSegments(), segment,
                                            CTextPositionTable::kCopyEntriesKind)) {
            return false;
        }
        copy.EndAfterSave();
        return true;
    }
    return store->SaveSegment(streams.GetTextSegments(), segment) &&
           store->SavePositionEntries(streams.GetPositionTableSegments(), segment, kPositionLevelCurrent);
}

int32_t CLayoutBoxDocFrame::Load(CFrameStreamSet& streams) {
    CDocFrameTable* table = GetTable();
    if (table != nullptr) table->SetHasLayoutBoxes(1);
    if (!LoadBoxRecords(streams.GetLayoutBoxStream(), *this, boxRecord_)) return 0;
    // An inserted box reads the text it may carry for its chain; AfterInsertLoad gives the chain
    // its head's text.
    if (GetPrevLink() != -1 && !streams.IsInserting()) return 1;
    return LoadText(streams) ? 1 : 0;
}

bool CLayoutBoxDocFrame::LoadText(CFrameStreamSet& streams) {
    // A document whose boxes have no text may hold no segments: the text stays empty.
    const bool withText = streams.GetTextSegments().IsAttached() || !HoldsNoText(streams.GetStorage());
    if (withText && !streams.OpenTextSegments()) return false;
    textStoreId_ = -1;
    if (CreateTextStore() == 0) return false;
    if (!withText) return true;
    CTextStore* store = FindBoxStore(TextStoresOf(GetTable()), textStoreId_);
    if (store == nullptr) return false;
    const int32_t stored = streams.IsInserting() ? GetSourceIndex() : GetIndex();
    if (stored < 0) return true;
    const auto segment = static_cast<uint32_t>(stored);
    // A missing segment leaves the text empty.
    static_cast<void>(store->LoadSegment(streams.GetTextSegments(), segment));
    static_cast<void>(store->LoadPositionEntries(streams.GetPositionTableSegments(), segment));
    // The older form of the text is converted once it is in, with its marks.
    return streams.IsCurrentFormat() || ConvertLoadedV5Text(*store, GetTable()->GetV5TextDocument()) == 1;
}

int32_t CLayoutBoxDocFrame::AfterInsertLoad(CIndexMap& /*indexMap*/) {
    CDocFrameTable* table = GetTable();
    if (GetTextStoreId() == -1 && CreateTextStore() == 0) return 0;
    if (table == nullptr) return 1;
    int32_t head = GetIndex();
    table->GoToChainHead(head);
    const CLayoutBoxDocFrame* headBox = LayoutBoxAt(*table, head);
    if (GetPrevLink() != -1) {
        if (headBox == nullptr || headBox == this) return 1;
        const int32_t chainStore = headBox->textStoreId_;
        if (textStoreId_ != chainStore) {
            if (DeleteTextStore() == 0) return 0;
            textStoreId_ = chainStore;
        }
        return 1;
    }
    // The head: every following box takes its store, dropping the one it brought.
    int32_t at = GetIndex();
    for (int32_t steps = 0; steps < table->GetSlotCount() && table->StepToNextLink(at) == 1; ++steps) {
        CLayoutBoxDocFrame* box = LayoutBoxAt(*table, at);
        if (box == nullptr || box == this) break;
        if (box->textStoreId_ == textStoreId_) continue;
        if (box->DeleteTextStore() == 0) return 0;
        box->textStoreId_ = textStoreId_;
    }
    return 1;
}

int32_t CLayoutBoxDocFrame::TakeOwnChainText() {
    CDocFrameTable* table = GetTable();
    const int32_t prev = GetPrevLink();
    if (table == nullptr || prev == -1) return 1;
    int32_t head = prev;
    table->GoToChainHead(head);
    const CLayoutBoxDocFrame* headBox = LayoutBoxAt(*table, head);
    const int32_t chainStore = headBox != nullptr ? headBox->textStoreId_ : -1;
    if (textStoreId_ != -1 && textStoreId_ != chainStore) return 1;  // a text of its own already
    if (table->IsChainPredecessor(prev, GetIndex()) == 1) {
        SetTextStoreId(chainStore);
        return 1;
    }
    CDocTextStores* stores = TextStoresOf(table);
    uint16_t id = 0;
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->CreateStore(kTextStoreKind, id, store)) return 0;
    SetTextStoreId(id);
    int32_t at = GetIndex();
    for (int32_t steps = 0; steps < table->GetSlotCount() && table->StepToNextLink(at) == 1; ++steps) {
        CLayoutBoxDocFrame* box = LayoutBoxAt(*table, at);
        if (box == nullptr) break;
        if (box->textStoreId_ == chainStore) box->SetTextStoreId(-1);
    }
    return 1;
}

// ---- undo ----

int32_t CLayoutBoxDocFrame::RecordUndo(uint32_t code) {
    const bool own = code == undo_code::kFrameBoxLayoutChanged || code == undo_code::kFrameTextStoreChanged;
    CUndoJournal* journal = RecordingJournal();
    if (!own || GetIndex() == -1 || journal == nullptr) return CDocFrame::RecordUndo(code);
    bool pushed = false;
    if (code == undo_code::kFrameBoxLayoutChanged) {
        pushed = PushTextLayout(*journal, boxRecord_);
    } else {
        // A box without a store of its own goes back to none: -1 travels as the no-store id.
        const auto id = static_cast<uint16_t>(textStoreId_);
        pushed = journal->AddDataRecord(&id, sizeof id) == 1;
    }
    if (!pushed) return 0;
    if (CDocFrame::RecordUndo(code) == 1) return 1;
    journal->DropLastRecord();
    return 0;
}

int32_t CLayoutBoxDocFrame::RestoreUndo(CUndoJournal& journal, uint32_t code) {
    if (code == undo_code::kFrameBoxLayoutChanged) {
        if (RecordUndo(code) == 0) return 0;
        return PopTextLayout(journal, boxRecord_) ? 1 : 0;
    }
    if (code == undo_code::kFrameTextStoreChanged) {
        if (RecordUndo(code) == 0) return 0;
        uint16_t id = 0;
        if (!PopFrameUndoData(journal, id)) return 0;
        textStoreId_ = id == CDocTextStores::kNoStoreId ? -1 : id;
        return 1;
    }
    return CDocFrame::RestoreUndo(journal, code);
}

void CLayoutBoxDocFrame::Detach() {
    CDocFrame::Detach();
    Discard();
    CDocFrameTable* table = GetTable();
    if (table != nullptr && (GetPrevLink() != -1 || GetNextLink() != -1)) {
        // A head hands the chain's text to the box that heads the chain after it.
        CLayoutBoxDocFrame* next = GetPrevLink() == -1 ? LayoutBoxAt(*table, GetNextLink()) : nullptr;
        if (next != nullptr && next->textStoreId_ == -1) next->SetTextStoreId(textStoreId_);
        static_cast<void>(table->ReleaseLink(GetIndex()));  // an unlinked frame has nothing to release
        return;
    }
    // A box that left a chain may still show the chain's text, which is not its own to delete.
    if (table != nullptr && IsStoreSharedInTable(*table)) return;
    static_cast<void>(DeleteTextStore());  // a store that cannot be deleted stays with the document
}

bool CLayoutBoxDocFrame::IsStoreSharedInTable(const CDocFrameTable& table) const {
    if (textStoreId_ == -1) return false;
    // A box that shows a chain's store without holding it reaches it through a box that holds it.
    FrameIterator at;
    while (table.NextFrame(at, false) == 1) {
        const CLayoutBoxDocFrame* box = LayoutBoxAt(table, at.index);
        if (box != nullptr && box != this && box->textStoreId_ == textStoreId_) return true;
    }
    return false;
}

void CLayoutBoxDocFrame::Discard() {
    // A failed record clears the journal.
    static_cast<void>(RecordUndo(undo_code::kFrameBoxLayoutChanged));
    static_cast<void>(RecordUndo(undo_code::kFrameTextStoreChanged));
}

}  // namespace vlk
