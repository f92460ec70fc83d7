// The ruled-line service's reads and searches over the object list, and the replay of the
// list's undo records.
#include "control/keisen/keisen_search.h"

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/keisen/keisen_list_batch.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_object_list.h"

namespace vlk {

int32_t CKeisenSearch::GetLastError() const { return manager_.GetLastError(); }

int32_t CKeisenSearch::GetObjectCount() const { return manager_.GetObjectCount(); }

// The kind is tested here so that a gesture such as kind 0 or 6 answers 1 without reaching the
// manager; kinds 1 to 5 pass through with the manager's own result.
int CKeisenSearch::RunMakeOperation(const KeisenObjectGesture& gesture) {
    constexpr int32_t kFirstMakeKind = 1;
    constexpr int32_t kLastMakeKind = 5;
    if (gesture.Kind < kFirstMakeKind || gesture.Kind > kLastMakeKind) return 1;
    return manager_.RunMakeOperation(gesture);
}

int CKeisenSearch::CheckMakePositions(const KeisenObjectGesture& gesture) {
    return manager_.CheckPositions(gesture.Kind, gesture.Mode, gesture.Start, gesture.End);
}

int CKeisenSearch::PickObject(const KeisenTextPos& pos, int32_t kindMask, int32_t& index, KeisenTextPos& otherEnd,
                              KeisenShapeBlock& shape, KeisenTextPos& tip) {
    return manager_.PickObject(pos, kindMask, index, otherEnd, shape, tip);
}

int CKeisenSearch::DeleteAtPosition(const KeisenTextPos& pos, int32_t kindMask) {
    return manager_.DeleteAtPosition(pos, kindMask);
}

int CKeisenSearch::DeleteInRegion(uint32_t textId, int32_t row1, int32_t pos1, int32_t x1, int32_t row2, int32_t pos2,
                                  int32_t x2) {
    return manager_.DeleteInRegion(textId, row1, pos1, x1, row2, pos2, x2);
}

// Keeps the text and the range in the members, because FindNext takes neither; a second FindFirst
// therefore replaces the search in progress. An empty list answers 0 before a batch is opened, so
// there is nothing to close on that path.
int CKeisenSearch::FindFirst(uint32_t textId, int32_t from, int32_t to, CKeisenObject& object, int32_t& relativeIndex) {
    if (manager_.GetObjectCount() == 0) return 0;
    searchText_ = textId;
    searchFrom_ = from;
    searchTo_ = to;
    firstIndex_ = 0;
    // Opened by hand and not through the scoped batch class, since on a hit the batch must outlive
    // this call. Deliver closes it on every other result.
    manager_.BeginBatch();
    int found = manager_.FindFirstOfText(textId, firstIndex_);
    if (found == 1) {
        // The scan starts at the text's first object and leaves firstIndex_ alone, which Deliver
        // needs as the base of the relative index.
        currentIndex_ = firstIndex_;
        found = manager_.SearchRange(textId, from, to, currentIndex_, CKeisenManager::kKindsBoth, 1);
    }
    return Deliver(found, object, relativeIndex);
}

int CKeisenSearch::FindNext(CKeisenObject& object, int32_t& relativeIndex) {
    if (manager_.GetObjectCount() == 0) return 0;
    // Steps past the object delivered last; without this the same hit would be found again.
    ++currentIndex_;
    const int found = manager_.SearchRange(searchText_, searchFrom_, searchTo_, currentIndex_, CKeisenManager::kKindsBoth, 1);
    return Deliver(found, object, relativeIndex);
}

// Shared end of FindFirst and FindNext: reads the hit at currentIndex_ and turns its place into an
// index relative to the text. With the text's first object at 12, a hit at 15 is reported as 3.
int CKeisenSearch::Deliver(int found, CKeisenObject& object, int32_t& relativeIndex) {
    if (found == 1 && manager_.GetObject(currentIndex_, object) != 0) {
        relativeIndex = currentIndex_ - firstIndex_;
        return 1;  // the batch stays open for the next hit
    }
    // a failed read ends the search as a failure, with the batch closed
    const int result = found == 1 ? -1 : found;
    static_cast<void>(manager_.EndBatch());  // the search's own result is what the caller needs
    return result;
}

// The reverse of what Deliver reports: relative index 3 in a text whose first object is at 12
// gives 15. A negative index or a failed lookup also answers 0, and absoluteIndex is then left as
// it was.
int CKeisenSearch::GetAbsoluteIndex(uint32_t textId, int32_t relativeIndex, int32_t& absoluteIndex) {
    int32_t first = 0;
    if (relativeIndex < 0 || manager_.FindFirstOfText(textId, first) != 1) return 0;
    absoluteIndex = first + relativeIndex;
    return 1;
}

int CKeisenSearch::NormalizeObject(uint32_t textId, int32_t relativeIndex) {
    int32_t index = 0;
    return GetAbsoluteIndex(textId, relativeIndex, index) != 0 ? manager_.NormalizeObjectAt(index) : 0;
}

int CKeisenSearch::ClearTip(uint32_t textId, int32_t relativeIndex) {
    int32_t index = 0;
    return GetAbsoluteIndex(textId, relativeIndex, index) != 0 ? manager_.ClearTipAt(index) : 0;
}

int CKeisenSearch::GetObject(int32_t absoluteIndex, CKeisenObject& object) { return manager_.GetObject(absoluteIndex, object); }

int CKeisenSearch::FindInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions) {
    if (manager_.GetObjectCount() == 0 || regions.empty()) return 0;
    CKeisenListBatch batch(manager_);
    int32_t index = 0;
    const int first = manager_.FindFirstOfText(textId, index);
    const int found = first == 1 ? manager_.FindInRegions(textId, regions, index, CKeisenManager::kKindsBoth) : first;
    // The answer counts only once the batch has closed: a failed close turns even a found 1 into
    // -1, unlike in Deliver, where the search result wins.
    return batch.Close() != 0 ? found : -1;
}

int CKeisenSearch::DeleteInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions, int32_t& removed) {
    return manager_.DeleteInRegions(textId, regions, CKeisenManager::kKindsBoth, removed);
}

// Pops the entry first, then for the operations that carry content the records belonging to it,
// and applies the opposite change. The records are popped before the list is touched, so a missing
// set of records leaves the content unchanged.
bool CKeisenSearch::ReplayUndo(CUndoJournal& journal) {
    CKeisenObjectList* list = manager_.GetList();
    if (list == nullptr) return false;
    list->InvalidateCache();
    CKeisenRecordBuffer::UndoEntry entry;
    if (list->PopJournal(entry) == 0 || entry.Index < 0 || entry.Count < 0) return false;
    // Each step below journals its own opposite entry.
    std::vector<uint8_t> records;
    switch (entry.Operation) {
        case CKeisenRecordBuffer::kRecordsInserted:
            // An insertion of 2 records at index 4 is taken back by deleting 2 records at index 4;
            // no records need to be popped for this.
            return list->Delete(entry.Index, entry.Count) != 0;
        case CKeisenRecordBuffer::kRecordsRemoved:
            return list->PopJournalRecords(entry.Count, records) != 0 && list->Insert(entry.Index, records, entry.Count) != 0;
        case CKeisenRecordBuffer::kRecordsOverwritten:
            // Overwritten records go back in place, so the number of objects stays the same,
            // whereas removed ones are inserted again.
            return list->PopJournalRecords(entry.Count, records) != 0 && list->Write(entry.Index, records, entry.Count) != 0;
        case CKeisenRecordBuffer::kBufferCreated:
            // The buffer must be in the state the entry left it in. The opposite entry is
            // journalled explicitly here, and only after the buffer step has succeeded.
            return list->HasBuffer() && list->FreeBuffer() != 0 && list->Journal(CKeisenRecordBuffer::kBufferFreed, 0, 0) != 0;
        case CKeisenRecordBuffer::kBufferFreed:
            return !list->HasBuffer() && list->CreateBuffer() != 0 && list->Journal(CKeisenRecordBuffer::kBufferCreated, 0, 0) != 0;
        case CKeisenRecordBuffer::kContentCleared:
            // Cleared content returns only to a buffer that exists and is still empty, which is
            // why it goes in at index 0.
            return list->HasBuffer() && list->GetCount() == 0 && list->PopJournalRecords(entry.Count, records) != 0 &&
                   list->Insert(0, records, entry.Count) != 0;
        default:
            return true;
    }
}

}  // namespace vlk
