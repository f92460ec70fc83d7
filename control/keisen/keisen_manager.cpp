// The ruled-line manager's life, attachment, object-list access and change bookkeeping.
#include "control/keisen/keisen_manager.h"

#include <algorithm>
#include <limits>
#include <new>
#include <span>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/keisen/keisen_object_list.h"
#include "control/keisen/keisen_search.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

// First and last code are the same because the manager registers and replays a single record code.
static_assert(OwnsUndoCodes(UndoCodeOwner::kKeisenObjects, undo_code::kKeisenObjectRecords, undo_code::kKeisenObjectRecords));

CKeisenManager::CKeisenManager() = default;

// Unregister reaches the journal through control_, so a control that is still set has to be alive
// when the manager is destroyed.
CKeisenManager::~CKeisenManager() { Unregister(); }

CUndoJournal* CKeisenManager::GetJournal() const { return control_ != nullptr ? control_->GetUndoJournal() : nullptr; }

void CKeisenManager::Unregister() {
    CUndoJournal* journal = GetJournal();
    // Only a registration that succeeded is withdrawn; registered_ holds the result of
    // RegisterReplayHandler.
    if (registered_ && journal != nullptr) journal->UnregisterReplayHandler(*this);
    registered_ = false;
}

int CKeisenManager::Init(CVireonControl* control) {
    // This has to come before control_ changes, since the journal to leave is found through the
    // old control. The list goes as well, because it was created for that control; EnsureList
    // makes a new one on demand.
    Unregister();
    Detach();
    list_.reset();
    control_ = control;
    if (CUndoJournal* journal = GetJournal()) {
        registered_ = journal->RegisterReplayHandler(undo_code::kKeisenObjectRecords, undo_code::kKeisenObjectRecords, *this);
    }
    return 1;
}

bool CKeisenManager::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    // Another code gives false before a search object is built.
    return code == undo_code::kKeisenObjectRecords && CKeisenSearch(*this).ReplayUndo(journal);
}

// ---- attachment ----

int CKeisenManager::Attach(const KeisenLayoutKey& key, int32_t page, int32_t para) {
    // The old cursor goes first, so a failed attach leaves the manager detached rather than on its
    // former layout. Without a site, cursor_ stays null and the check below reports
    // kErrorCannotAttach.
    Detach();
    try {
        if (site_ != nullptr) cursor_ = site_->MakeCursor();
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    } catch (const plat::CMemoryException&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    // The null test has to stay first, and the seek comes before the area check, which asks the
    // cursor about the layout it was placed on. page_ is written only once all three have passed.
    if (cursor_ == nullptr || !cursor_->SeekLayoutKey(key, page) || !cursor_->HasAreaLayout(para)) {
        Detach();
        lastError_ = kErrorCannotAttach;
        return 0;
    }
    page_ = page;
    return 1;
}

int CKeisenManager::AttachAt(const KeisenTextPos& pos) {
    KeisenLayoutKey key;
    int32_t page = 0;
    // A failure here returns before Attach, so an earlier attachment stays in place.
    if (site_ == nullptr || !site_->GetLayoutKey(pos, key, page)) {
        lastError_ = kErrorCannotAttach;
        return 0;
    }
    return Attach(key, page, pos.Para);
}

void CKeisenManager::Detach() { cursor_.reset(); }

bool CKeisenManager::ParaRange(int32_t para, int32_t& start, int32_t& end) {
    // The lookup moves the shared cursor to the paragraph, and a failure leaves lastError_
    // unchanged.
    if (cursor_ == nullptr || cursor_->SeekPara(para) < 0) return false;
    start = cursor_->GetParaStart();
    if (start < 0) return false;
    // The end is inclusive, and an empty paragraph counts as one position: start 100 gives
    // 100..104 for length 5 and 100..100 for length 0.
    end = start + std::max(cursor_->GetParaLength(), 1) - 1;
    return true;
}

// ---- object list ----

int CKeisenManager::ListFailed() {
    // Copies the list's error into the manager's, so it has to run before another list call could
    // replace that error. The fixed 0 lets callers return the result directly.
    lastError_ = list_ != nullptr ? list_->GetLastError() : kErrorNoList;
    return 0;
}

int CKeisenManager::GetObject(int32_t index, CKeisenObject& out) {
    if (list_ == nullptr) return ListFailed();
    return list_->ReadObject(index, out) != 0 ? 1 : ListFailed();
}

namespace {

// Gives a copy whose start is not after its end, so SetObject and InsertObject hand the list
// ordered positions. The swap reads from the untouched argument, because the copy's start is
// already overwritten when its end is set.
CKeisenObject WithPositionsInOrder(const CKeisenObject& object) {
    CKeisenObject stored = object;
    if (stored.GetEndPos() < stored.GetStartPos()) {
        stored.SetStartPos(object.GetEndPos());
        stored.SetEndPos(object.GetStartPos());
    }
    return stored;
}

}  // namespace

int CKeisenManager::SetObject(int32_t index, const CKeisenObject& object) {
    if (list_ == nullptr) return ListFailed();
    return list_->WriteObject(index, WithPositionsInOrder(object)) != 0 ? 1 : ListFailed();
}

int CKeisenManager::InsertObject(int32_t index, const CKeisenObject& object) {
    if (list_ == nullptr) return ListFailed();
    const CKeisenObject stored = WithPositionsInOrder(object);
    return list_->InsertAt(index, std::span<const CKeisenObject>(&stored, 1)) != 0 ? 1 : ListFailed();
}

int CKeisenManager::RemoveObject(int32_t index) {
    if (list_ == nullptr) return ListFailed();
    return list_->DeleteAt(index, 1) != 0 ? 1 : ListFailed();
}

// The result has three cases: negative for a failure, 0 when the text has no object, positive when
// index holds its first one. That is why a missing list gives -1 here and not the 0 of the other
// methods.
int CKeisenManager::FindFirstOfText(uint32_t textId, int32_t& index) {
    index = 0;
    if (list_ == nullptr) {
        static_cast<void>(ListFailed());
        return -1;
    }
    const int found = list_->FindFirstOfText(textId, index);
    if (found < 0) static_cast<void>(ListFailed());
    return found;
}

int CKeisenManager::FindInsertIndex(const CKeisenObject& object, int32_t& index) {
    if (list_ == nullptr) return ListFailed();
    return list_->FindInsertIndex(object, index) != 0 ? 1 : ListFailed();
}

int CKeisenManager::NormalizeObjectAt(int32_t index) {
    if (list_ == nullptr) return ListFailed();
    return list_->Normalize(index) != 0 ? 1 : ListFailed();
}

int CKeisenManager::ClearTipAt(int32_t index) {
    if (list_ == nullptr) return ListFailed();
    return list_->ClearMarkAt(index) != 0 ? 1 : ListFailed();
}

void CKeisenManager::BeginBatch() {
    // without a window the walk reads the list directly, which is only slower
    if (list_ != nullptr) static_cast<void>(list_->BeginBatch());
}

int CKeisenManager::EndBatch() {
    // Without a list BeginBatch opened nothing, so closing succeeds; CKeisenListBatch calls both
    // whether or not a list exists.
    if (list_ == nullptr) return 1;
    return list_->EndBatch() != 0 ? 1 : ListFailed();
}

int CKeisenManager::EnsureList() {
    if (list_ != nullptr) return 1;
    try {
        list_ = std::make_unique<CKeisenObjectList>();
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    if (list_->Create(control_) == 0) {
        // The error has to be read before the reset destroys the list that holds it. After the
        // reset, a non-null list_ again means one that was created successfully.
        lastError_ = list_->GetLastError();
        list_.reset();
        return 0;
    }
    return 1;
}

int32_t CKeisenManager::GetObjectCount() const { return list_ != nullptr ? list_->GetCount() : 0; }

int CKeisenManager::RemoveTextObjects(uint32_t textId) {
    // This test also guards the dereference below, so HasObjects must be false while list_ is
    // null.
    if (!HasObjects()) return 1;
    return list_->RemoveText(textId) != 0 ? 1 : ListFailed();
}

// ---- change bookkeeping ----

void CKeisenManager::MarkModified(bool changed) {
    if (changed && control_ != nullptr) control_->SetModified();
}

// ---- the store table's notices ----

void CKeisenManager::OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) {
    static_cast<void>(ShiftForInsert(store.GetId(), pos, n));  // a failure stays in the last error
}

void CKeisenManager::OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) {
    // The count is passed as it is, unlike in the grid model, whose deletion takes the last
    // position, Count - 1.
    static_cast<void>(ShiftForDelete(store.GetId(), pos, n, store.GetCount()));  // as above
}

void CKeisenManager::OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) {
    static_cast<void>(TextChanged(store.GetId(), pos, nOld, nNew, store.GetCount()));  // as above
}

void CKeisenManager::OnStoreCleared(CTextStore& store) {
    // The text went without a journal: so do its objects, or an undo would bring them back alone.
    CUndoSuspension suspension(GetJournal());
    static_cast<void>(RemoveTextObjects(store.GetId()));  // as above
}

void CKeisenManager::OnStoreAppended(CTextStore& store, uint16_t sourceId, int32_t offset) {
    static_cast<void>(MoveTextObjects(sourceId, store.GetId(), offset));  // as above
}

// Works in two phases: all objects are read and changed in a local vector first, so a failed read
// or lack of memory returns with the list still unedited. Only then is the run deleted and
// inserted again under the new text id.
int CKeisenManager::MoveTextObjects(uint32_t fromText, uint32_t toText, int32_t offset) {
    if (!HasObjects() || fromText == toText) return 1;
    int32_t first = 0;
    const int found = FindFirstOfText(fromText, first);
    if (found <= 0) return found == 0 ? 1 : 0;
    // The text's objects leave the list as one run and come back under the other text, in its
    // order: the ones that go before the same record go in together.
    std::vector<CKeisenObject> moved;
    try {
        // Nothing is deleted during this loop, so the next object is at first plus the number
        // already collected. The loop ends at the first object of another text and so relies on a
        // text's objects being adjacent. The sum is formed in 64 bits so that it cannot overflow.
        for (CKeisenObject object; first + static_cast<int64_t>(moved.size()) < GetObjectCount();) {
            if (GetObject(first + static_cast<int32_t>(moved.size()), object) == 0) return 0;
            if (object.GetTextId() != fromText) break;
            object.SetTextId(toText);
            object.SetStartPos(MovedTextPosition(object.GetStartPos(), offset));
            object.SetEndPos(MovedTextPosition(object.GetEndPos(), offset));
            moved.push_back(object);
        }
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    if (list_->DeleteAt(first, static_cast<int32_t>(moved.size())) == 0) return ListFailed();
    // Each pass inserts at least one object, so the loop ends. If the target text has starts 10
    // and 40 and the moved ones are 20, 30 and 50, the first pass finds the record at 40 and
    // inserts 20 and 30 together; the second inserts 50.
    for (size_t done = 0; done < moved.size();) {
        int32_t index = 0;
        if (FindInsertIndex(moved[done], index) == 0) return 0;
        CKeisenObject next;
        // At the end of the list there is no following record, so next stays unread and all
        // remaining objects go in at once. Otherwise a moved object whose start equals that of
        // next ends the run, and FindInsertIndex places it in the next pass.
        const bool atEnd = index >= GetObjectCount();
        if (!atEnd && GetObject(index, next) == 0) return 0;
        // moved is in start order: the later ones go here too while the record here follows them
        size_t end = done + 1;
        while (end < moved.size() && (atEnd || next.GetTextId() > toText || next.GetStartPos() > moved[end].GetStartPos())) ++end;
        if (list_->InsertAt(index, std::span<const CKeisenObject>(moved).subspan(done, end - done)) == 0) return ListFailed();
        done = end;
    }
    return 1;
}

}  // namespace vlk
