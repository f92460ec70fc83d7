/*
 * Carries out a page frame's operations on one entry of the figure manager, which is looked up
 * through the frame's table each time. Saving writes the manager's entry as a chunk of the figure
 * stream; loading turns such a chunk into a new entry and keeps its index. After an inserting
 * load, AfterInsertLoad must run once the new box indices are known, because until then the entry
 * still holds the box index of its source.
 */
#include "control/frames/figure_doc_frame.h"

#include "control/frames/chunk_buffer.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/frames/figure_record.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/frame_undo_records.h"
#include "control/frames/index_map.h"

namespace vlk {

namespace {

// The figure manager's record of an added figure (its replay removes the figure again).
constexpr uint32_t kFigureInsertedRecord = 81;

// Whether frame `index` of the table is a layout box that heads its chain.
bool IsChainHeadBox(const CDocFrameTable& table, int32_t index) {
    const CDocFrame* box = table.GetFrameOfKind(index, CDocFrame::kLayoutBox);
    // A negative previous link means that no box precedes this one; an index without a layout box
    // and a later box of a chain both answer false.
    return box != nullptr && box->GetPrevLink() < 0;
}

}  // namespace

CFigureDocFrame::CFigureDocFrame() { SetKind(kFigure); }

// The count is corrected here because a virtual call from the base destructor would no longer
// reach this class's CountIn.
CFigureDocFrame::~CFigureDocFrame() {
    if (CDocFrameTable* table = CountingTable()) table->AddToKindCount(kFigure, -1);
}

void CFigureDocFrame::CountIn(CDocFrameTable& table, int32_t delta) { table.AddToKindCount(kFigure, delta); }

CFigureManager* CFigureDocFrame::Manager() const {
    CDocFrameTable* table = GetTable();
    return table != nullptr ? table->GetFigureManager() : nullptr;
}

// RecordUndo stores the member's present value, so it must run before the assignment: when 5
// becomes 8, the journal receives 5.
void CFigureDocFrame::SetFigureNumber(int32_t number) {
    if (number == figureNumber_) return;
    static_cast<void>(RecordUndo(undo_code::kFrameFigureNumberChanged));  // a failed record clears the journal
    figureNumber_ = number;
}

// Finding an entry is not enough, since freed entries stay in the manager's list with inUse 0.
int32_t CFigureDocFrame::IsFigureValid() const {
    const CFigureManager* manager = Manager();
    const CFigureEntry* entry = manager != nullptr ? manager->GetFigureEntry(figureNumber_) : nullptr;
    return entry != nullptr && entry->inUse != 0 ? 1 : 0;
}

void CFigureDocFrame::Place(int32_t layoutKind, int32_t id, int32_t x, int32_t y) {
    CFigureManager* manager = Manager();
    const CFigureEntry* entry = manager != nullptr ? manager->GetFigureEntry(figureNumber_) : nullptr;
    if (entry == nullptr) return;
    const int32_t kind = CFigureManager::MapLayoutKind(layoutKind);
    const FigurePoint point{x, y};
    // Place has no result: a failed move leaves its reason in the manager's last error.
    if (kind == entry->destination.kind && id == entry->destination.id) {
        // The drawing control placed the figure itself: its frame follows it, not the reverse.
        if (manager->IsEditorUpdate()) return;
        static_cast<void>(manager->MoveFigure(figureNumber_, point));
    } else if (kind >= 0) {
        // MapLayoutKind answers -1 for a layout kind that has no figure destination; the figure
        // then stays where it is.
        static_cast<void>(manager->MoveFigureToDestination({figureNumber_, kind, id, -1, point}));
    }
}

void CFigureDocFrame::ApplyOrientation(int32_t orientation) {
    CFigureManager* manager = Manager();
    if (manager == nullptr || manager->RotateFigure90(figureNumber_, orientation == 0 ? 1 : 0) == 0) return;
    // Both getters are evaluated before SetSize runs, so no temporary is needed: 300 by 200
    // becomes 200 by 300.
    SetSize(GetHeight(), GetWidth());
}

int32_t CFigureDocFrame::Save(CFrameStreamSet& streams) {
    CDocFrameTable* table = GetTable();
    if (table != nullptr) table->SetHasFigures(1);
    CFigureManager* manager = Manager();
    if (manager == nullptr) return 0;
    const CFigureEntry* entry = manager->GetFigureEntry(figureNumber_);
    plat::IStream* stream = streams.GetFigureStream();
    if (entry == nullptr || stream == nullptr) return 0;
    // Works on a copy, because the selection branch rewrites destination and number for the record
    // alone; the manager's entry keeps its place.
    CFigureEntry stored = *entry;
    // The table cannot be null from here on: Manager() answers null without one, and that case has
    // already returned.
    if (streams.IsSavingSelection()) {
        // A figure that leaves with the selection, or whose box leaves without its chain head,
        // goes with the selection's own body or footnote drawing data, on page 1.
        const bool toBody = stored.transfer != 0 ||
                            (stored.destination.kind == CFigureManager::kLayoutBox && !IsChainHeadBox(*table, stored.destination.id));
        if (toBody || stored.destination.kind == CFigureManager::kFootnote) {
            const int32_t number =
                toBody ? manager->CopyToTemporary1(figureNumber_) : manager->CopyToTemporary2(figureNumber_);
            if (number < 0) return 0;
            stored.destination = FigureDestination{1, toBody ? CFigureManager::kBody : CFigureManager::kFootnote, 0, -1};
            stored.number = number;
        }
        // Must follow the rewrite above, so that the area noted is the one the record names.
        manager->NoteArea(stored.destination.kind);
    }
    CChunkBuffer chunk(CChunkBuffer::kWriterCapacity);
    AppendFigureRecord(chunk, stored, streams.IsCurrentFormat());
    return chunk.WriteChunk(stream, FrameChunkTag::kFigureRecord) != 0 ? 1 : 0;
}

int32_t CFigureDocFrame::Load(CFrameStreamSet& streams) {
    CDocFrameTable* table = GetTable();
    if (table != nullptr) table->SetHasFigures(1);
    plat::IStream* stream = streams.GetFigureStream();
    CFigureManager* manager = Manager();
    if (stream == nullptr || manager == nullptr) return 0;
    CChunkBuffer chunk;
    uint16_t tag = 0;
    CFigureEntry entry;
    if (!chunk.ReadChunk(stream, tag) || !TakeFigureRecord(chunk, entry, streams.IsCurrentFormat())) return 0;
    if (streams.IsInserting()) {
        if (entry.destination.kind == CFigureManager::kBody) entry.destination.kind = CFigureManager::kTemporary1;
        if (entry.destination.kind == CFigureManager::kFootnote) entry.destination.kind = CFigureManager::kTemporary2;
    }
    const int32_t index = manager->AddFigureEntry(entry);
    if (index < 0) return 0;
    if (streams.IsInserting()) {
        const int32_t indices[] = {index};
        CFigureUndo& undo = manager->GetUndo();
        // The entry has to exist before it can be snapshotted by index. If either step fails, the
        // entry is freed again and figureNumber_ keeps its former value, so no entry is left that
        // no frame refers to.
        if (undo.SnapshotByIndices(indices, CFigureUndo::kStartAnew) == 0 || undo.Commit(kFigureInsertedRecord) == 0) {
            undo.ClearSnapshots();
            manager->FreeFigureEntry(index);
            return 0;
        }
    }
    figureNumber_ = index;
    return 1;
}

// Only a layout-box id is a frame index that insertion changes; other kinds pass unchanged. If the
// map gives 19 for box 4, the id becomes 19, and a second run would wrongly look up 19, so call
// this once per load.
int32_t CFigureDocFrame::AfterInsertLoad(CIndexMap& indexMap) {
    CFigureManager* manager = Manager();
    CFigureEntry* entry = manager != nullptr ? manager->GetFigureEntry(figureNumber_) : nullptr;
    if (entry == nullptr) return 0;
    if (entry->inUse == 0 || entry->destination.kind != CFigureManager::kLayoutBox) return 1;
    const int32_t mapped = indexMap.Lookup(entry->destination.id);
    if (mapped < 0) return 0;
    entry->destination.id = mapped;
    return 1;
}

int32_t CFigureDocFrame::RecordUndo(uint32_t code) {
    if (code != undo_code::kFrameFigureNumberChanged) return CDocFrame::RecordUndo(code);
    // A frame without an index or a number has nothing to restore, which counts as success.
    if (GetIndex() < 0 || figureNumber_ < 0) return 1;
    CUndoJournal* journal = RecordingJournal();
    if (journal == nullptr) return CDocFrame::RecordUndo(code);
    if (journal->AddDataRecord(&figureNumber_, sizeof figureNumber_) != 1) return 0;
    if (CDocFrame::RecordUndo(code) == 1) return 1;
    // The number and the code record belong together; a number left behind alone would be popped
    // by the replay of some other record.
    journal->DropLastRecord();
    return 0;
}

int32_t CFigureDocFrame::RestoreUndo(CUndoJournal& journal, uint32_t code) {
    if (code != undo_code::kFrameFigureNumberChanged) return CDocFrame::RestoreUndo(journal, code);
    // The present number is recorded before the old one replaces it, so that the replay can itself
    // be reversed.
    if (RecordUndo(code) == 0) return 0;
    int32_t number = -1;
    if (!PopFrameUndoData(journal, number)) return 0;
    figureNumber_ = number;
    // Success is 1, as for every frame record the table replays.
    return 1;
}

void CFigureDocFrame::Detach() {
    // Fetched before the base detaches, so that the removal below does not depend on the table
    // still being reachable.
    CFigureManager* manager = Manager();
    if (manager == nullptr) return;
    CDocFrame::Detach();
    static_cast<void>(RecordUndo(undo_code::kFrameFigureNumberChanged));  // a failed record clears the journal
    // The deletion goes on whatever the figure's removal answers; its reason stays in the
    // manager's last error.
    static_cast<void>(manager->RemoveFigure(figureNumber_, true));
}

void CFigureDocFrame::Discard() {
    static_cast<void>(RecordUndo(undo_code::kFrameFigureNumberChanged));
    static_cast<void>(RecordUndo(undo_code::kFramePropertiesChanged));
}

}  // namespace vlk
