// The frame table's slots: lookup, registration, deletion, walks and live counts.
#include "control/frames/doc_frame_table.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "control/frames/frame_layout.h"
#include "control/frames/frame_undo_records.h"

namespace vlk {

static_assert(OwnsUndoCodes(UndoCodeOwner::kFrameTable, undo_code::kFrameDeleted, undo_code::kFrameOrderStart));
static_assert(OwnsUndoCodes(UndoCodeOwner::kFrameTable, undo_code::kFrameHyperlinkChanged, undo_code::kFrameSourceChanged));

// registered_ becomes true only if the journal accepts both code ranges; a refused first range
// means the second is not tried.
CDocFrameTable::CDocFrameTable(CVireonControl* control) : control_(control) {
    // the frame codes belong to this table alone
    if (CUndoJournal* journal = GetJournal()) {
        registered_ = journal->RegisterReplayHandler(undo_code::kFrameDeleted, undo_code::kFrameOrderStart, *this) &&
                      journal->RegisterReplayHandler(undo_code::kFrameHyperlinkChanged, undo_code::kFrameSourceChanged, *this);
    }
}

// Frames go first, while the counters that TakeFrame updates still exist. Unregistering then keeps
// the journal from calling a destroyed table.
CDocFrameTable::~CDocFrameTable() {
    DeleteAllFrames();
    if (CUndoJournal* journal = GetJournal()) journal->UnregisterReplayHandler(*this);
}

CUndoJournal* CDocFrameTable::GetJournal() const { return control_ != nullptr ? control_->GetUndoJournal() : nullptr; }

// The top bit is masked off, so 0x80000003 finds slot 3 just as 3 does. ValidFrame refuses such
// negative indices instead.
CDocFrame* CDocFrameTable::GetFrame(int32_t index) const {
    const uint32_t slot = static_cast<uint32_t>(index) & 0x7FFFFFFFu;
    return slot < frames_.size() ? frames_[slot].get() : nullptr;
}

bool CDocFrameTable::IsValidIndex(int32_t index) const { return ValidFrame(index) != nullptr; }

CDocFrame* CDocFrameTable::ValidFrame(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < frames_.size() ? frames_[static_cast<size_t>(index)].get() : nullptr;
}

CDocFrame* CDocFrameTable::GetFrameOfKind(int32_t index, uint16_t kind) const {
    CDocFrame* frame = GetFrame(index);
    return frame != nullptr && frame->GetKind() == kind ? frame : nullptr;
}

// Must run once with 1 when a frame enters a slot and once with -1 when it leaves, or the totals
// drift.
void CDocFrameTable::Count(CDocFrame& frame, int32_t delta) {
    liveFrames_ += delta;
    frame.CountIn(*this, delta);
}

int32_t CDocFrameTable::GetKindCount(uint16_t kind) const {
    if (kind == CDocFrame::kLayoutBox) return layoutBoxes_;
    return kind >= 1 && kind <= 4 ? kindCounts_[kind] : 0;
}

// Layout boxes and kinds outside 1 to 4 are ignored here; the range check also guards the array
// access.
void CDocFrameTable::AddToKindCount(uint16_t kind, int32_t delta) {
    if (kind >= 1 && kind <= 4 && kind != CDocFrame::kLayoutBox) kindCounts_[kind] += delta;
}

// Takes the pointer by reference and moves from it only on success, so after a refusal the caller
// still owns the frame. A negative index, an occupied slot or failed growth is refused.
bool CDocFrameTable::PutIntoSlot(int32_t index, std::unique_ptr<CDocFrame>& frame) {
    if (index < 0) return false;
    const auto slot = static_cast<size_t>(index);
    try {
        if (slot >= frames_.size()) frames_.resize(slot + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (frames_[slot] != nullptr) return false;
    frame->SetIndex(index);
    frame->table_ = this;
    // Has to come before the move below, which leaves the pointer null.
    Count(*frame, 1);
    frames_[slot] = std::move(frame);
    return true;
}

// Fills the first empty slot, or appends when there is none or reuse is off. With slots A, empty,
// B the index is 1, or 3 without reuse. On failure the frame is destroyed along with the
// parameter.
int32_t CDocFrameTable::RegisterFrame(std::unique_ptr<CDocFrame> frame) {
    if (frame == nullptr) return -1;
    auto slot = noSlotReuse_ ? frames_.end() : std::find(frames_.begin(), frames_.end(), nullptr);
    const size_t index = static_cast<size_t>(slot - frames_.begin());
    if (index > static_cast<size_t>(INT32_MAX) || !PutIntoSlot(static_cast<int32_t>(index), frame)) return -1;
    CDocFrame& registered = *frames_[index];
    // The live count already includes this frame, so the third live frame gets 3.
    registered.SetZOrder(liveFrames_);
    static_cast<void>(registered.RecordUndo(undo_code::kFrameCreated));  // a failed record clears the journal
    return static_cast<int32_t>(index);
}

// Unlike RegisterFrame, it takes the slot the caller names and records no undo step.
int32_t CDocFrameTable::PlaceLoadedFrame(int32_t index, std::unique_ptr<CDocFrame> frame) {
    if (frame == nullptr || !PutIntoSlot(index, frame)) return -1;
    frames_[static_cast<size_t>(index)]->SetZOrder(liveFrames_);
    return index;
}

int32_t CDocFrameTable::CreateFromDescriptor(std::unique_ptr<CDocFrame> frame, CFrameDescriptor& descriptor) {
    if (frame == nullptr) return 0;
    // The reference survives the move because the table's slot then owns the same object. After a
    // failed registration it dangles, so the early return must come before any use.
    CDocFrame& created = *frame;
    const int32_t index = RegisterFrame(std::move(frame));
    if (index < 0) return 0;
    {
        // Holds back the setters' own undo records. The block ends before the single properties
        // record is made, which would otherwise be suspended too.
        CUndoSuspension suspension(GetJournal());
        created.SetKind(descriptor.Kind);
        created.SetName(descriptor.Name);
        created.SetType(descriptor.Type);
        created.SetPageFrameBase(descriptor.PageFrameBasePosition);
        created.SetAlignment(descriptor.HAlign, descriptor.VAlign);
        created.SetOffset(descriptor.HOffset, descriptor.VOffset);
        created.SetSize(descriptor.Width, descriptor.Height);
        created.SetTextAlign(descriptor.TextAlign);
        created.SetTextMargin(descriptor.TextMargin);
    }
    static_cast<void>(created.RecordUndo(undo_code::kFramePropertiesChanged));  // a failed record clears the journal
    descriptor.FrameIndex = index;
    return 1;
}

// Empties the slot without erasing it, so the indices of other frames stay valid. Ownership passes
// to the caller, and null comes back for a negative, out-of-range or empty index.
std::unique_ptr<CDocFrame> CDocFrameTable::TakeFrame(int32_t index) {
    CDocFrame* frame = ValidFrame(index);
    if (frame == nullptr) return nullptr;
    if (frame->marked_) NoteMarkChange(false);
    std::unique_ptr<CDocFrame> taken = std::move(frames_[static_cast<size_t>(index)]);
    // A frame out of the table counts no more, and outlives the table safely.
    Count(*taken, -1);
    taken->table_ = nullptr;
    return taken;
}

int32_t CDocFrameTable::DeleteWithRecord(CDocFrame& frame, bool detach) {
    const int32_t index = frame.GetIndex();
    // Copied now because the links, layer and kind are gone once the frame is destroyed below.
    const FrameDeletionRecord record{index, static_cast<int16_t>(frame.GetKind()), frame.GetLayer(), frame.GetPrevLink(),
                                frame.GetNextLink()};
    MoveToFrontOrBack(index, true);
    if (detach) {
        frame.Detach();
    } else {
        frame.Discard();
    }
    // Destroys the frame, so the reference passed in must not be used after this.
    TakeFrame(index).reset();
    CUndoJournal* journal = GetJournal();
    // Added last, so an undo working backwards meets the deletion before anything pushed during
    // the steps above. Without a journal the result is 1.
    return journal != nullptr ? journal->AddRecord(undo_code::kFrameDeleted, &record, sizeof record) : 1;
}

int32_t CDocFrameTable::DeleteFrame(int32_t index) {
    CDocFrame* frame = GetFrame(index);
    if (frame == nullptr) return 0;
    // The frame is gone whatever the journal answered; the caller must forget it.
    static_cast<void>(DeleteWithRecord(*frame, true));
    return 1;
}

// Differs from DeleteFrame in discarding the frame instead of detaching it, and in reporting
// nothing; the deletion is recorded either way.
void CDocFrameTable::RemoveFrame(int32_t index) {
    if (CDocFrame* frame = GetFrame(index)) static_cast<void>(DeleteWithRecord(*frame, false));
}

void CDocFrameTable::DeletePendingFrames() {
    // Walking by index is sound because a deletion leaves an empty slot and shifts nothing.
    for (size_t slot = 0; slot < frames_.size(); ++slot) {
        const CDocFrame* frame = frames_[slot].get();
        if (frame != nullptr && (frame->GetStateBits() & CDocFrame::kInsertedState) != 0) {
            static_cast<void>(DeleteFrame(static_cast<int32_t>(slot)));
        }
    }
}

void CDocFrameTable::DeleteAllFrames(bool withUndo) {
    for (size_t slot = 0; slot < frames_.size(); ++slot) {
        if (frames_[slot] == nullptr) continue;
        if (withUndo) {
            static_cast<void>(DeleteFrame(static_cast<int32_t>(slot)));
        } else {
            // Goes straight to TakeFrame, bypassing the reordering, detaching and undo record of
            // DeleteFrame.
            TakeFrame(static_cast<int32_t>(slot)).reset();
        }
    }
    // The undo of a deletion puts the frame back into its own slot, so the slots stay.
    if (!withUndo) frames_.clear();
}

// ---- walks ----

int32_t CDocFrameTable::NextFrameWithState(FrameIterator& iterator, uint32_t mask) const {
    // An index below -1 starts the walk over; one past the table ends it.
    const size_t count = frames_.size();
    // Index -1 starts at slot 0 and index 4 resumes at slot 5. Widening before the addition keeps
    // INT32_MAX from overflowing.
    size_t slot = iterator.index < 0 ? 0 : std::min(static_cast<size_t>(iterator.index) + 1, count);
    for (; slot < count; ++slot) {
        CDocFrame* frame = frames_[slot].get();
        // A zero mask accepts every frame; otherwise one shared bit is enough.
        if (frame != nullptr && (mask == 0 || (frame->GetStateBits() & mask) != 0)) {
            iterator = {static_cast<int32_t>(slot), frame};
            return 1;
        }
    }
    // Parks the iterator past the end: with three slots it holds 3, and calling again returns 0
    // again.
    iterator = {static_cast<int32_t>(std::min<size_t>(count, INT32_MAX)), nullptr};
    return 0;
}

int32_t CDocFrameTable::NextMarkedFrame(FrameIterator& iterator) const {
    // Each pass moves the iterator on, so unmarked frames are skipped and a finished walk leaves a
    // null frame.
    while (NextFrameWithState(iterator, 0) == 1) {
        if (iterator.frame->IsMarked() != 0) return 1;
    }
    return 0;
}

int32_t CDocFrameTable::NextFrame(FrameIterator& iterator, bool markedOnly) const {
    return markedOnly ? NextMarkedFrame(iterator) : NextFrameWithState(iterator, 0);
}

void CDocFrameTable::ClearFrameFlags(uint32_t bits) {
    for (const auto& frame : frames_) {
        if (frame != nullptr) frame->ClearStateBits(bits);
    }
}

// Maps source index to table index for frames in the inserted state. If an entry cannot be added,
// it returns 0 and leaves the map partly filled and unsorted, so callers must check the result.
int32_t CDocFrameTable::ListFrameIds(CIndexMap& map) const {
    map.Clear();
    for (const auto& frame : frames_) {
        if (frame == nullptr || (frame->GetStateBits() & CDocFrame::kInsertedState) == 0) continue;
        if (!map.Add(frame->GetSourceIndex(), frame->GetIndex())) return 0;
    }
    map.Sort();
    return 1;
}

}  // namespace vlk
