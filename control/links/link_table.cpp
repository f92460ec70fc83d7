/*
 * Keeps numbered slots of equal-sized elements in one byte array, laid out as a count, a directory
 * of entries and a packed data region, and journals slot and element changes for undo and redo. An
 * operation loads the slot's entry, changes the data, stores the entry and shifts the offsets of
 * later slots, so the data stays contiguous in slot order. Records carry an id handed out by
 * CLinkTableJournal, which on replay finds the table or chain owner by that id. Table replay
 * journals its own opposite as it goes, and Attach must succeed before a table is used.
 */
#include "control/links/link_table.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Directory entries are read and rewritten this many at a time.
constexpr int32_t kEntriesPerChunk = 128;

}  // namespace

// ---- undo record ----

void LinkUndoRecord::Encode(uint8_t* out) const {
    // The layout takes 16 bytes: id at 0, slot at 4, unit size at 6, position at 8, count at 12.
    // Decode reads the same offsets, so the two must change together.
    plat::StoreLittle<uint32_t>(out, tableId);
    plat::StoreLittle<uint16_t>(out + 4, static_cast<uint16_t>(slot));
    plat::StoreLittle<uint16_t>(out + 6, unitSize);
    plat::StoreLittle<uint32_t>(out + 8, position);
    plat::StoreLittle<uint32_t>(out + 12, count);
}

LinkUndoRecord LinkUndoRecord::Decode(const uint8_t* in) {
    LinkUndoRecord record;
    record.tableId = plat::LoadLittle<uint32_t>(in);
    record.slot = plat::LoadLittle<int16_t>(in + 4);
    record.unitSize = plat::LoadLittle<uint16_t>(in + 6);
    record.position = plat::LoadLittle<uint32_t>(in + 8);
    record.count = plat::LoadLittle<uint32_t>(in + 12);
    return record;
}

// ---- the journal's owner of link-table codes ----

CLinkTableJournal::CLinkTableJournal(CUndoJournal& journal)
    : journal_(journal), registered_(journal.RegisterReplayHandler(kFirstCode, kLastCode, *this)) {
    // The chain codes go with the record codes: a table whose chain state could not be taken
    // back journals nothing.
    if (registered_ && !(journal.RegisterReplayHandler(kNumberingChainCode, kNumberingChainCode, *this) &&
                         journal.RegisterReplayHandler(kFirstChainCode, kLastChainCode, *this))) {
        // A refused range withdraws the handler as a whole, and with registered_ false the record
        // methods write nothing.
        journal.UnregisterReplayHandler(*this);
        registered_ = false;
    }
    for (const CodeRange& range : kSnapshotCodes) {
        if (!registered_) break;
        if (!journal.RegisterReplayHandler(range.first, range.last, *this)) {
            journal.UnregisterReplayHandler(*this);
            registered_ = false;
        }
    }
}

CLinkTableJournal::~CLinkTableJournal() {
    if (registered_) journal_.UnregisterReplayHandler(*this);
    // Tables and owners may outlive the journal, so they are unhooked here. The fields are cleared
    // directly, because DropJournal or Bind would erase from the maps during the loop.
    for (auto& [id, table] : tables_) {
        table->journal_ = nullptr;
        table->journalId_ = 0;
    }
    for (auto& [id, owner] : chainOwners_) {
        owner->journal_ = nullptr;
        owner->ownerId_ = 0;
    }
}

uint32_t CLinkTableJournal::NextId() {
    // Ids are not reused while the journal may still hold records of an earlier table or owner.
    do {
        // Tables and chain owners draw from one sequence. 0 is skipped because it marks an unbound
        // table or owner.
        ++lastId_;
    } while (lastId_ == 0 || tables_.count(lastId_) != 0 || chainOwners_.count(lastId_) != 0);
    return lastId_;
}

uint32_t CLinkTableJournal::Enrol(CLinkTable& table) {
    const uint32_t id = NextId();
    tables_[id] = &table;
    return id;
}

void CLinkTableJournal::Withdraw(uint32_t tableId) {
    tables_.erase(tableId);
}

uint32_t CLinkTableJournal::EnrolChainOwner(CLinkChainJournal& owner) {
    const uint32_t id = NextId();
    chainOwners_[id] = &owner;
    return id;
}

void CLinkTableJournal::WithdrawChainOwner(uint32_t ownerId) {
    chainOwners_.erase(ownerId);
}

// Ten bytes: the owner id at 0, then first, last and count at 4, 6 and 8; an end of -1 is stored
// as 0xFFFF.
void CLinkTableJournal::RecordChainState(uint32_t code, uint32_t ownerId, const LinkChainState& state) {
    if (!registered_) return;
    uint8_t bytes[LinkChainState::kSize];
    plat::StoreLittle<uint32_t>(bytes, ownerId);
    plat::StoreLittle<uint16_t>(bytes + 4, static_cast<uint16_t>(state.first));
    plat::StoreLittle<uint16_t>(bytes + 6, static_cast<uint16_t>(state.last));
    plat::StoreLittle<uint16_t>(bytes + 8, static_cast<uint16_t>(state.count));
    // a failed write clears the journal, which is all the owner can do
    static_cast<void>(journal_.AddRecord(code, bytes, LinkChainState::kSize));
}

bool CLinkTableJournal::ReplayChainState(CUndoJournal& journal, uint32_t code) {
    uint8_t bytes[LinkChainState::kSize];
    if (journal.PopRecordData(bytes, sizeof bytes) != LinkChainState::kSize) return false;
    const uint32_t ownerId = plat::LoadLittle<uint32_t>(bytes);
    LinkChainState state;
    state.first = plat::LoadLittle<int16_t>(bytes + 4);
    state.last = plat::LoadLittle<int16_t>(bytes + 6);
    state.count = plat::LoadLittle<int16_t>(bytes + 8);
    const auto found = chainOwners_.find(ownerId);
    if (found == chainOwners_.end() || found->second->owner_ == nullptr || !state.IsSound()) return false;
    ILinkChainOwner& owner = *found->second->owner_;
    // The current state is journaled before the restore replaces it; this is the record that the
    // opposite direction will replay.
    RecordChainState(code, ownerId, owner.CurrentChainState(code));
    return owner.RestoreChainState(code, state);
}

void CLinkTableJournal::RecordSnapshot(uint32_t code, uint32_t ownerId, std::span<const uint8_t> bytes) {
    if (!registered_) return;
    std::vector<uint8_t> record(sizeof ownerId + bytes.size());
    plat::StoreLittle<uint32_t>(record.data(), ownerId);
    std::copy(bytes.begin(), bytes.end(), record.begin() + sizeof ownerId);
    // a failed write clears the journal, which is all the owner can do
    static_cast<void>(journal_.AddRecord(code, record.data(), static_cast<uint32_t>(record.size())));
}

bool CLinkTableJournal::ReplaySnapshot(CUndoJournal& journal, uint32_t code) {
    plat::ByteArray popped;
    const uint32_t length = journal.PopRecordToArray(popped, 0);
    // (the array holds nothing when no record was popped)
    if (length < sizeof(uint32_t) || popped.Count() != length) return false;
    std::vector<uint8_t> record(length);
    if (popped.Read(0, record.data(), length) != length) return false;
    const auto found = chainOwners_.find(plat::LoadLittle<uint32_t>(record.data()));
    if (found == chainOwners_.end() || found->second->owner_ == nullptr) return false;
    // Unlike a chain state, the opposite record is left to the owner, which journals its current
    // snapshot itself. A record of just 4 bytes gives an empty span.
    return found->second->owner_->ReplaySnapshot(code, std::span<const uint8_t>(record).subspan(sizeof(uint32_t)));
}

// The code is sorted first because the three record kinds differ in size and layout; what is
// neither a chain nor a snapshot code is popped as a table record.
bool CLinkTableJournal::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    if (IsChainCode(code)) return ReplayChainState(journal, code);
    if (IsSnapshotCode(code)) return ReplaySnapshot(journal, code);
    uint8_t bytes[LinkUndoRecord::kSize];
    if (journal.PopRecordData(bytes, sizeof bytes) != LinkUndoRecord::kSize) return false;
    const LinkUndoRecord record = LinkUndoRecord::Decode(bytes);
    const auto found = tables_.find(record.tableId);
    return found != tables_.end() && found->second->ReplayUndo(code, record) == 1;
}

// ---- the table ----

CLinkTable::CLinkTable(int32_t kind) : kind_(kind) {}

CLinkTable::~CLinkTable() {
    DropJournal();
}

void CLinkTable::DropJournal() {
    if (journal_ != nullptr) journal_->Withdraw(journalId_);
    journal_ = nullptr;
    journalId_ = 0;
}

void CLinkTable::BindJournal(CLinkTableJournal* journal) {
    DropJournal();
    if (journal != nullptr) {
        journal_ = journal;
        journalId_ = journal->Enrol(*this);
    }
}

// Starts the table over on the given array, or on one of its own when array is null. A given array
// is only pointed to, so it must outlive its use here. An empty array receives a zero count, a
// filled one must pass IsSoundArray; on failure array_ stays null and 0 is returned, though the
// journal stays bound.
int32_t CLinkTable::Attach(CLinkTableJournal* journal, plat::ByteArray* array) {
    BindJournal(journal);
    array_ = nullptr;
    ownedArray_.reset();
    count_ = 0;
    cursor_ = kNoSlot;

    plat::ByteArray* target = array;
    if (target == nullptr) {
        ownedArray_ = std::make_unique<plat::ByteArray>();
        target = ownedArray_.get();
    }
    if (target->Count() == 0) {
        uint8_t countBytes[kCountSize] = {};
        if (target->Insert(0, countBytes, kCountSize) != kCountSize) {
            ownedArray_.reset();
            return 0;
        }
    } else if (!IsSoundArray(*target)) {
        return 0;
    }
    uint8_t countBytes[kCountSize];
    static_cast<void>(target->Read(0, countBytes, kCountSize));  // a sound array holds the count
    array_ = target;
    count_ = plat::LoadLittle<int16_t>(countBytes);
    return 1;
}

bool CLinkTable::IsSoundArray(const plat::ByteArray& array) {
    // An adopted array is checked whole once, so that every later operation can rely on the
    // count, the directory and the data region matching.
    uint8_t countBytes[kCountSize];
    if (array.Read(0, countBytes, kCountSize) != kCountSize) return false;
    const auto count = plat::LoadLittle<int16_t>(countBytes);
    if (count < 0) return false;
    const uint64_t dataStart = kCountSize + uint64_t{kEntrySize} * static_cast<uint32_t>(count);
    if (array.Count() < dataStart) return false;
    uint64_t expectedOffset = 0;
    uint16_t lastUnitSize = 1;
    uint8_t bytes[kEntrySize];
    for (int32_t slot = 0; slot < count; ++slot) {
        static_cast<void>(array.Read(EntryPos(slot), bytes, kEntrySize));  // the directory fits: checked above
        const Entry entry = DecodeEntry(bytes);
        // Offsets must run on without gap or overlap: lengths 4, 6 and 2 require offsets 0, 4 and
        // 10. ShiftLaterOffsets depends on this order.
        if (entry.offset != expectedOffset) return false;
        // A free entry has unit size 0 and must be empty; a used one holds a whole number of
        // elements, which may be none.
        if (entry.unitSize == 0 ? entry.length != 0 : entry.length % entry.unitSize != 0) return false;
        expectedOffset += entry.length;
        lastUnitSize = entry.unitSize;
    }
    // The last entry must be used, because FreeSlot trims free entries off the end; the initial 1
    // lets an empty directory pass. Bytes left over behind the data are refused too.
    return lastUnitSize != 0 && dataStart + expectedOffset == array.Count();
}

// An entry is the unit size at 0, the offset from the start of the data region at 2 and the length
// in bytes at 6.
CLinkTable::Entry CLinkTable::DecodeEntry(const uint8_t* bytes) {
    return {plat::LoadLittle<uint16_t>(bytes), plat::LoadLittle<uint32_t>(bytes + 2),
            plat::LoadLittle<uint32_t>(bytes + 6)};
}

uint32_t CLinkTable::DataLength() const {
    const uint32_t size = array_->Count();
    return size > DataStart() ? size - DataStart() : 0;
}

bool CLinkTable::LoadEntry(int16_t slot, Entry& entry) const {
    if (!IsValidSlot(slot)) return false;
    uint8_t bytes[kEntrySize];
    if (array_->Read(EntryPos(slot), bytes, kEntrySize) != kEntrySize) return false;
    entry = DecodeEntry(bytes);
    // The sum is taken in 64 bits, so a large offset plus length cannot wrap and pass as lying
    // inside the data.
    return uint64_t{entry.offset} + entry.length <= DataLength();
}

void CLinkTable::EncodeEntry(const Entry& entry, uint8_t* bytes) {
    plat::StoreLittle<uint16_t>(bytes, entry.unitSize);
    plat::StoreLittle<uint32_t>(bytes + 2, entry.offset);
    plat::StoreLittle<uint32_t>(bytes + 6, entry.length);
}

void CLinkTable::StoreEntry(int16_t slot, const Entry& entry) {
    uint8_t bytes[kEntrySize];
    EncodeEntry(entry, bytes);
    array_->Overwrite(EntryPos(slot), bytes, kEntrySize);
}

void CLinkTable::StoreCount(int16_t count) {
    uint8_t bytes[kCountSize];
    plat::StoreLittle<uint16_t>(bytes, static_cast<uint16_t>(count));
    array_->Overwrite(0, bytes, kCountSize);
    count_ = count;
}

// Moves the offsets of the slots behind `slot` after its data grew or shrank: with offsets 0, 4
// and 10, removing 4 bytes from slot 1 moves slot 2 to 6. Free entries are shifted too, as
// IsSoundArray expects their offsets to fit.
void CLinkTable::ShiftLaterOffsets(int16_t slot, int64_t delta) {
    uint8_t chunk[kEntriesPerChunk * kEntrySize];
    for (int32_t first = slot + 1; first < count_; first += kEntriesPerChunk) {
        const auto entries = static_cast<uint32_t>(std::min(kEntriesPerChunk, count_ - first));
        const uint32_t at = EntryPos(first);
        static_cast<void>(array_->Read(at, chunk, entries * kEntrySize));  // the entries lie in the directory
        for (uint32_t i = 0; i < entries; ++i) {
            uint8_t* offset = chunk + i * kEntrySize + 2;
            plat::StoreLittle<uint32_t>(offset, static_cast<uint32_t>(plat::LoadLittle<uint32_t>(offset) + delta));
        }
        array_->Overwrite(at, chunk, entries * kEntrySize);
    }
}

// ---- journaling ----

CUndoJournal* CLinkTable::Journal() const {
    return journal_ != nullptr && journal_->IsRegistered() ? &journal_->GetUndoJournal() : nullptr;
}

// Writes up to two journal records: the saved bytes, if any, and then the description. Replay
// meets the newest first, so it reads the description and finds the bytes under it, where
// PopSavedBytes expects them.
void CLinkTable::Record(uint32_t code, int16_t slot, uint16_t unitSize, uint32_t position, uint32_t count,
                        uint32_t savedFrom, uint32_t savedLength) {
    CUndoJournal* journal = Journal();
    if (journal == nullptr) return;
    // a failed write clears the journal, which is all the table can do
    if (savedLength != 0) static_cast<void>(journal->AddArrayRecord(*array_, savedFrom, savedLength));
    const LinkUndoRecord record{journalId_, slot, unitSize, position, count};
    uint8_t bytes[LinkUndoRecord::kSize];
    record.Encode(bytes);
    // a failed write clears the journal, which is all the table can do
    static_cast<void>(journal->AddRecord(code, bytes, LinkUndoRecord::kSize));
}

void CLinkTable::RemoveBytes(int16_t slot, Entry& entry, uint32_t byteOffset, uint32_t bytes) {
    // Recorded positions count from the start of the data region, not from the slot or the array,
    // so directory growth does not shift them.
    const uint32_t position = entry.offset + byteOffset;
    // Recording must precede the delete, since the bytes are copied from the array.
    Record(kBytesDeleted, slot, entry.unitSize, position, bytes, DataStart() + position, bytes);
    array_->Delete(DataStart() + position, bytes);
    entry.length -= bytes;
    StoreEntry(slot, entry);
    ShiftLaterOffsets(slot, -int64_t{bytes});
}

// Expects the bytes to be in the array already and brings the directory in line. The record counts
// elements, while kBytesDeleted counts bytes: 12 bytes at unit size 4 are recorded as 3.
void CLinkTable::CommitInsertedBytes(int16_t slot, Entry& entry, uint32_t byteOffset, uint32_t bytes) {
    entry.length += bytes;
    StoreEntry(slot, entry);
    ShiftLaterOffsets(slot, bytes);
    Record(kElementsInserted, slot, entry.unitSize, entry.offset + byteOffset, bytes / entry.unitSize);
}

// ---- slots ----

int16_t CLinkTable::AllocSlot(uint16_t unitSize) {
    if (unitSize == 0 || !HasDirectory()) return kNoSlot;
    Entry entry;
    // The lowest free entry is reused first. Its offset is still right, because ShiftLaterOffsets
    // keeps free entries up to date.
    for (int16_t slot = 0; slot < count_; ++slot) {
        if (!LoadEntry(slot, entry)) return kNoSlot;
        if (entry.unitSize != 0) continue;
        entry.unitSize = unitSize;
        entry.length = 0;
        StoreEntry(slot, entry);
        Record(kSlotTaken, slot, unitSize, 0, 0);
        return slot;
    }
    if (count_ >= kMaxEntries) return kNoSlot;
    const int16_t slot = count_;
    entry = {unitSize, DataLength(), 0};
    uint8_t bytes[kEntrySize] = {};
    // The entry goes in between the directory and the data; stored offsets are relative to the
    // data, so none of them change.
    if (array_->Insert(DataStart(), bytes, kEntrySize) != kEntrySize) return kNoSlot;
    StoreCount(static_cast<int16_t>(count_ + 1));
    StoreEntry(slot, entry);
    Record(kSlotTaken, slot, unitSize, 0, 0);
    return slot;
}

int32_t CLinkTable::SetSlot(int16_t slot, uint16_t unitSize) {
    if (unitSize == 0 || slot < 0 || !HasDirectory()) return 0;
    if (slot < count_) {
        Entry entry;
        if (!LoadEntry(slot, entry)) return 0;
        // A slot that holds data is emptied and keeps its unit size; unitSize takes effect only
        // where there is no data.
        if (entry.length != 0) return ClearSlot(slot);
        const uint16_t oldUnitSize = entry.unitSize;
        if (oldUnitSize == unitSize) return 1;
        entry.unitSize = unitSize;
        StoreEntry(slot, entry);
        // A used entry that changes its unit size is journaled as freed and taken again, so
        // that undo gives it back its old unit size instead of freeing it.
        if (oldUnitSize != 0) Record(kSlotFreed, slot, oldUnitSize, 0, 0);
        Record(kSlotTaken, slot, unitSize, 0, 0);
        return 1;
    }
    // Entries count_ .. slot are appended together; only `slot` is used, so it alone is
    // journaled: freeing it on undo also removes the free entries before it.
    const int32_t added = slot - count_ + 1;
    if (count_ + added > kMaxEntries) return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(added) * kEntrySize);
    const Entry freeEntry{0, DataLength(), 0};
    for (int32_t i = 0; i < added - 1; ++i) EncodeEntry(freeEntry, bytes.data() + i * kEntrySize);
    EncodeEntry({unitSize, freeEntry.offset, 0}, bytes.data() + (added - 1) * kEntrySize);
    const auto size = static_cast<uint32_t>(bytes.size());
    if (array_->Insert(DataStart(), bytes.data(), size) != size) return 0;
    StoreCount(static_cast<int16_t>(slot + 1));
    Record(kSlotTaken, slot, unitSize, 0, 0);
    return 1;
}

// Empties the slot, then marks it free or, for the last slot, shortens the directory. The bytes
// are journaled by ClearSlot before kSlotFreed, so undo first takes the slot again and then
// refills it.
int32_t CLinkTable::FreeSlot(int16_t slot) {
    Entry entry;
    if (!LoadEntry(slot, entry) || entry.unitSize == 0) return 0;
    const uint16_t unitSize = entry.unitSize;
    static_cast<void>(ClearSlot(slot));  // the slot was just found used and valid
    if (slot < count_ - 1) {
        // ClearSlot changed the stored entry, so the local copy is stale; storing it would bring
        // the old length back.
        static_cast<void>(LoadEntry(slot, entry));  // the slot was just loaded and is below the count
        entry.unitSize = 0;
        StoreEntry(slot, entry);
    } else {
        int16_t newCount = slot;
        // Free entries before the last one go with it: with 5 entries where 2 and 3 are free,
        // freeing 4 leaves a count of 2.
        while (newCount > 0 && LoadEntry(static_cast<int16_t>(newCount - 1), entry) && entry.unitSize == 0) {
            --newCount;
        }
        const uint32_t removed = kEntrySize * static_cast<uint32_t>(count_ - newCount);
        array_->Delete(EntryPos(newCount), removed);
        StoreCount(newCount);
    }
    Record(kSlotFreed, slot, unitSize, 0, 0);
    return 1;
}

// ---- elements ----

int32_t CLinkTable::InsertElements(int16_t slot, int32_t elementIndex, int32_t n,
                                   std::span<const uint8_t> source) {
    Entry entry;
    if (!LoadEntry(slot, entry) || entry.unitSize == 0 || n <= 0 || elementIndex < 0) return 0;
    const uint64_t byteOffset = uint64_t{entry.unitSize} * static_cast<uint32_t>(elementIndex);
    const uint64_t bytes = uint64_t{entry.unitSize} * static_cast<uint32_t>(n);
    // An index equal to the element count appends: at unit size 4 and length 12, index 3 is
    // accepted and 4 refused. n is not cut to the source; a source that is too short refuses the
    // call.
    if (byteOffset > entry.length || bytes > source.size() ||
        bytes > plat::RecordArray::kMaxCount - array_->Count()) {
        return 0;
    }
    // The bytes go in first and are journaled once they are in, so that a refused insert
    // leaves nothing to take back.
    const uint32_t at = DataStart() + entry.offset + static_cast<uint32_t>(byteOffset);
    if (array_->Insert(at, source.data(), static_cast<uint32_t>(bytes)) != bytes) return 0;
    CommitInsertedBytes(slot, entry, static_cast<uint32_t>(byteOffset), static_cast<uint32_t>(bytes));
    return n;
}

// Finds where the elements start and how many of n exist, for WriteElements and ReadElements: at
// unit size 4 and length 20, index 3 with n 10 gives byte offset 12 and 2 elements. An index at or
// behind the end fails, so a true result holds at least one element.
bool CLinkTable::LocateElements(int16_t slot, int32_t elementIndex, int32_t n, Entry& entry,
                                uint32_t& byteOffset, uint32_t& elements) const {
    if (!LoadEntry(slot, entry) || entry.unitSize == 0 || n <= 0 || elementIndex < 0) return false;
    const uint64_t start = uint64_t{entry.unitSize} * static_cast<uint32_t>(elementIndex);
    if (start >= entry.length) return false;
    byteOffset = static_cast<uint32_t>(start);
    elements = std::min<uint32_t>(static_cast<uint32_t>(n), (entry.length - byteOffset) / entry.unitSize);
    return true;
}

int32_t CLinkTable::ClearSlot(int16_t slot) {
    Entry entry;
    if (!IsValidSlot(slot)) return 1;
    if (!LoadEntry(slot, entry)) return 0;
    if (entry.length != 0) RemoveBytes(slot, entry, 0, entry.length);
    return 1;
}

// The start is a byte offset here, not an element index as in the other element methods; n counts
// elements and is cut at the slot's end. At unit size 4 and length 20, offset 12 with n 5 deletes
// 8 bytes and returns 2.
int32_t CLinkTable::DeleteElements(int16_t slot, int32_t byteOffset, int32_t n) {
    Entry entry;
    if (!LoadEntry(slot, entry) || entry.unitSize == 0 || n <= 0 || byteOffset < 0) return 0;
    const auto start = static_cast<uint32_t>(byteOffset);
    // Deleting from an element boundary keeps every slot a whole number of elements.
    if (start >= entry.length || start % entry.unitSize != 0) return 0;
    const uint64_t requested = uint64_t{entry.unitSize} * static_cast<uint32_t>(n);
    const uint64_t bytes = std::min<uint64_t>(requested, entry.length - start);
    RemoveBytes(slot, entry, start, static_cast<uint32_t>(bytes));
    return static_cast<int32_t>(bytes / entry.unitSize);
}

int32_t CLinkTable::WriteElements(int16_t slot, int32_t elementIndex, int32_t n,
                                  std::span<const uint8_t> source) {
    Entry entry;
    uint32_t byteOffset = 0;
    uint32_t elements = 0;
    if (!LocateElements(slot, elementIndex, n, entry, byteOffset, elements)) return 0;
    const uint32_t bytes = elements * entry.unitSize;
    // n may be cut to the slot's end, but the source must cover what is left; the check comes
    // before the journal is touched.
    if (bytes > source.size()) return 0;
    const uint32_t data = DataStart() + entry.offset;
    // The whole slot is saved even when one element changes, because UndoOverwrite accepts only a
    // record of the full slot.
    Record(kSlotOverwritten, slot, entry.unitSize, entry.offset, entry.length, data, entry.length);
    array_->Overwrite(data + byteOffset, source.data(), bytes);
    return static_cast<int32_t>(elements);
}

int32_t CLinkTable::ReadElements(int16_t slot, int32_t elementIndex, int32_t n,
                                 std::span<uint8_t> destination) const {
    Entry entry;
    uint32_t byteOffset = 0;
    uint32_t elements = 0;
    if (!LocateElements(slot, elementIndex, n, entry, byteOffset, elements)) return 0;
    elements = std::min<uint32_t>(elements, static_cast<uint32_t>(destination.size() / entry.unitSize));
    if (elements == 0) return 0;
    // LocateElements kept the range inside the slot's data.
    static_cast<void>(array_->Read(DataStart() + entry.offset + byteOffset, destination.data(), elements * entry.unitSize));
    return static_cast<int32_t>(elements);
}

// ---- queries ----

uint32_t CLinkTable::GetSlotLength(int16_t slot) const {
    Entry entry;
    return LoadEntry(slot, entry) ? entry.length : 0;
}

uint32_t CLinkTable::GetSlotDataPos(int16_t slot) const {
    Entry entry;
    // 0 means no position, as the array begins with the count. A result holds only until the array
    // next changes size.
    return LoadEntry(slot, entry) ? DataStart() + entry.offset : 0;
}

int32_t CLinkTable::Reset() {
    if (!HasDirectory()) return 0;
    // The contents go without a journal record.
    array_->Clear();
    count_ = 0;
    cursor_ = kNoSlot;
    const uint8_t countBytes[kCountSize] = {};
    if (array_->Insert(0, countBytes, kCountSize) == kCountSize) return 1;
    // Without its count the array cannot serve as a directory.
    array_ = nullptr;
    ownedArray_.reset();
    return 0;
}

int32_t CLinkTable::CountUsed() const {
    int32_t used = 0;
    Entry entry;
    for (int16_t slot = 0; IsValidSlot(slot); ++slot) {
        // Entries in use count even when they hold no data, unlike in the walk of
        // ReadUsedSlotFrom.
        if (LoadEntry(slot, entry) && entry.unitSize != 0) ++used;
    }
    return used;
}

int32_t CLinkTable::FirstUsedSlot(std::span<uint8_t> destination, int32_t elementIndex, int32_t n,
                                  int16_t* outSlot) {
    return ReadUsedSlotFrom(0, destination, elementIndex, n, outSlot);
}

int32_t CLinkTable::NextUsedSlot(std::span<uint8_t> destination, int32_t elementIndex, int32_t n,
                                 int16_t* outSlot) {
    return ReadUsedSlotFrom(cursor_ + 1, destination, elementIndex, n, outSlot);
}

int32_t CLinkTable::ReadUsedSlotFrom(int32_t first, std::span<uint8_t> destination, int32_t elementIndex,
                                     int32_t n, int16_t* outSlot) {
    Entry entry;
    for (int32_t slot = std::max(first, 0); slot < count_; ++slot) {
        const auto found = static_cast<int16_t>(slot);
        // Entries without data are passed over, whether free or taken: with lengths 0, 8, 0 and 4
        // the walk meets slots 1 and 3. When nothing is left, cursor_ and outSlot keep their
        // values.
        if (!LoadEntry(found, entry) || entry.length == 0) continue;
        constexpr int32_t kToEnd = std::numeric_limits<int32_t>::max();
        if (elementIndex == kWhole) {
            // the destination keeps what fits; the slot is found either way
            static_cast<void>(ReadElements(found, 0, kToEnd, destination));
        } else {
            // the destination keeps what fits; the slot is found either way
            static_cast<void>(ReadElements(found, elementIndex, n == kWhole ? kToEnd : n, destination));
        }
        cursor_ = found;
        if (outSlot != nullptr) *outSlot = found;
        return 1;
    }
    return 0;
}

// ---- undo ----

int32_t CLinkTable::ReplayUndo(uint32_t code, const LinkUndoRecord& record) {
    if (!HasDirectory() || record.slot < 0) return 0;
    Entry entry;
    const bool exists = LoadEntry(record.slot, entry);
    // Each case undoes a change through a method that journals it in turn, so redo needs no code
    // of its own. The record is checked against the slot's present state first, and a mismatch
    // returns 0.
    switch (code) {
        case kSlotTaken:
            // A slot just taken must be empty again by now, since later insertions are undone
            // first.
            return exists && entry.unitSize != 0 && entry.length == 0 ? FreeSlot(record.slot) : 0;
        case kSlotFreed:
            if (exists && entry.unitSize != 0) return 0;
            return SetSlot(record.slot, record.unitSize);
        case kElementsInserted:
            return UndoInsert(record) ? 1 : 0;
        case kBytesDeleted:
            return UndoDelete(record) ? 1 : 0;
        case kSlotOverwritten:
            return UndoOverwrite(record) ? 1 : 0;
        default:
            return 0;
    }
}

// A record fits only a used slot with the recorded unit size. `start` becomes the position within
// the slot: position 18 with offset 10 gives 8, which unit size 4 divides and 3 does not.
bool CLinkTable::LoadRecordedEntry(const LinkUndoRecord& record, Entry& entry, uint32_t& start) const {
    if (!LoadEntry(record.slot, entry) || entry.unitSize == 0 || entry.unitSize != record.unitSize ||
        record.position < entry.offset || record.count == 0) {
        return false;
    }
    start = record.position - entry.offset;
    return start % entry.unitSize == 0;
}

bool CLinkTable::PopSavedBytes(uint32_t at, uint32_t expected) {
    if (journal_ == nullptr) return false;
    const uint32_t before = array_->Count();
    static_cast<void>(journal_->GetUndoJournal().PopRecordToArray(*array_, at));  // the count inserted is checked below
    // The growth of the array tells how many bytes came out of the journal; on a wrong number they
    // are removed again, so the array is as before.
    const uint32_t inserted = array_->Count() - before;
    if (inserted == expected) return true;
    array_->Delete(at, inserted);
    return false;
}

bool CLinkTable::UndoInsert(const LinkUndoRecord& record) {
    Entry entry;
    uint32_t start = 0;
    if (!LoadRecordedEntry(record, entry, start) || start >= entry.length) return false;
    // The count is in elements; the 64-bit product keeps a huge recorded count from wrapping past
    // the check.
    if (uint64_t{record.count} * entry.unitSize > entry.length - start) return false;
    const auto count = static_cast<int32_t>(record.count);  // bounded by the slot's length
    return DeleteElements(record.slot, static_cast<int32_t>(start), count) == count;
}

bool CLinkTable::UndoDelete(const LinkUndoRecord& record) {
    Entry entry;
    uint32_t start = 0;
    // start may equal the length here, since the deleted bytes may have been the slot's tail;
    // UndoInsert needs existing bytes and so refuses that.
    if (!LoadRecordedEntry(record, entry, start) || start > entry.length) return false;
    if (record.count % entry.unitSize != 0) return false;
    if (!PopSavedBytes(DataStart() + record.position, record.count)) return false;
    CommitInsertedBytes(record.slot, entry, start, record.count);
    return true;
}

bool CLinkTable::UndoOverwrite(const LinkUndoRecord& record) {
    Entry entry;
    uint32_t start = 0;
    // An overwrite never changes the entry: the saved data must match it exactly.
    if (!LoadRecordedEntry(record, entry, start) || start != 0 || entry.length != record.count) return false;
    // The saved bytes go in behind the current ones first; only when all of them are in are
    // the current bytes journaled and removed.
    const uint32_t current = DataStart() + entry.offset;
    if (!PopSavedBytes(current + entry.length, entry.length)) return false;
    Record(kSlotOverwritten, record.slot, entry.unitSize, entry.offset, entry.length, current, entry.length);
    // Deleting the current bytes slides the saved ones into their place. The total length is as
    // before, so neither the entry nor later offsets change.
    array_->Delete(current, entry.length);
    return true;
}

}  // namespace vlk
