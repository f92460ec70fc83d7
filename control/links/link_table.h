#pragma once
// The link table: numbered slots of fixed-size elements kept in one byte array, behind which
// the document-wide field tables (footnotes, numbering, references, page index, notes, named
// ranges) keep their records. A field's link id is its slot number.
//
// Array layout (little-endian): bytes 0-1 the entry count N (signed 16 bits), then N directory
// entries of 10 bytes {unit size u16, offset u32, length u32}, then the data region holding
// every slot's data in slot order without gaps. Offsets count from the start of the data
// region; a free entry has unit size 0 and length 0; the last entry is never free.
//
// Every change is recorded in the document's undo journal before the table reports it, and
// CLinkTableJournal hands the recorded codes back to the table that wrote them. Results are 1
// (or a count, or a slot) on success and 0 (-1 for slots) on failure; a failed operation
// leaves the table and the journal as they were.

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/links/link_chain_journal.h"
#include "platform/base/runtime_class.h"
#include "platform/util/record_array.h"

namespace vlk {

class CLinkTable;

// The 16 bytes that a link table journals with each of its codes. `tableId` names the table
// in its CLinkTableJournal; `position` is a byte position in the data region.
struct LinkUndoRecord {
    static constexpr uint32_t kSize = 16;

    uint32_t tableId = 0;
    int16_t slot = -1;
    uint16_t unitSize = 0;
    uint32_t position = 0;
    uint32_t count = 0;

    void Encode(uint8_t* out) const;
    static LinkUndoRecord Decode(const uint8_t* in);
};
static_assert(sizeof(LinkUndoRecord) == LinkUndoRecord::kSize);

// The owner of the link-table codes 32-38, of the chain-state codes (39, 65-67) and of the
// snapshot codes (63, 68, 89, 90, 94-96, 98) in one undo journal: the document makes one and
// attaches every link table and every chain owner to it, so that a replayed record reaches the
// table or owner that wrote it. It may go before them: those still attached then stop
// journaling.
class CLinkTableJournal final : public IUndoReplayHandler {
public:
    static constexpr uint32_t kFirstCode = undo_code::kLinkSlotFreed;
    static constexpr uint32_t kLastCode = undo_code::kLinkBytesDeleted;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, kFirstCode, kLastCode));
    // The chain-state codes: the numbering chain alone, then the numbering references, the
    // footnotes and the page-reference count.
    static constexpr uint32_t kNumberingChainCode = undo_code::kNumberingChainState;
    static constexpr uint32_t kFirstChainCode = undo_code::kNumberingReferenceChainState;
    static constexpr uint32_t kLastChainCode = undo_code::kPageReferenceCount;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, kNumberingChainCode, kNumberingChainCode));
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, kFirstChainCode, kLastChainCode));
    static bool IsChainCode(uint32_t code) {
        return code == kNumberingChainCode || (code >= kFirstChainCode && code <= kLastChainCode);
    }
    // The snapshot codes, in ranges of neighbouring codes.
    struct CodeRange {
        uint32_t first;
        uint32_t last;
    };
    static constexpr CodeRange kSnapshotCodes[] = {
        {undo_code::kNoteChanged, undo_code::kNoteChanged},
        {undo_code::kPageIndexListChange, undo_code::kPageIndexListChange},
        {undo_code::kNamedRangeChanged, undo_code::kNamedRangeAdded},
        {undo_code::kNumberingLevelSnapshot, undo_code::kPageReferenceSettingsSnapshot},
        {undo_code::kNumberingReferenceStyleSnapshot, undo_code::kNumberingReferenceStyleSnapshot},
    };
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, undo_code::kNoteChanged, undo_code::kNoteChanged));
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, undo_code::kPageIndexListChange, undo_code::kPageIndexListChange));
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, undo_code::kNamedRangeChanged, undo_code::kNamedRangeAdded));
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, undo_code::kNumberingLevelSnapshot,
                                undo_code::kPageReferenceSettingsSnapshot));
    static_assert(OwnsUndoCodes(UndoCodeOwner::kLinkTables, undo_code::kNumberingReferenceStyleSnapshot,
                                undo_code::kNumberingReferenceStyleSnapshot));
    static bool IsSnapshotCode(uint32_t code) {
        for (const CodeRange& range : kSnapshotCodes) {
            if (code >= range.first && code <= range.last) return true;
        }
        return false;
    }

    explicit CLinkTableJournal(CUndoJournal& journal);
    ~CLinkTableJournal();
    CLinkTableJournal(const CLinkTableJournal&) = delete;
    CLinkTableJournal& operator=(const CLinkTableJournal&) = delete;

    CUndoJournal& GetUndoJournal() const { return journal_; }
    // False when another owner already holds the codes; tables attached to it then record
    // nothing, since their records could not be taken back.
    bool IsRegistered() const { return registered_; }

    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;

private:
    friend class CLinkTable;
    friend class CLinkChainJournal;

    [[nodiscard]] uint32_t Enrol(CLinkTable& table);
    void Withdraw(uint32_t tableId);
    [[nodiscard]] uint32_t EnrolChainOwner(CLinkChainJournal& owner);
    void WithdrawChainOwner(uint32_t ownerId);
    [[nodiscard]] uint32_t NextId();
    void RecordChainState(uint32_t code, uint32_t ownerId, const LinkChainState& state);
    // Pops a chain-state record, journals the owner's current state for the other direction
    // and hands the popped one back; false for a short, unknown or unsound record.
    [[nodiscard]] bool ReplayChainState(CUndoJournal& journal, uint32_t code);
    // Journals the owner's id and the snapshot bytes under `code`.
    void RecordSnapshot(uint32_t code, uint32_t ownerId, std::span<const uint8_t> bytes);
    // Pops a snapshot record and hands its bytes to the owner that wrote it; false for a short
    // record, an unknown owner or bytes the owner refuses.
    [[nodiscard]] bool ReplaySnapshot(CUndoJournal& journal, uint32_t code);

    CUndoJournal& journal_;
    bool registered_;
    uint32_t lastId_ = 0;
    std::map<uint32_t, CLinkTable*> tables_;
    std::map<uint32_t, CLinkChainJournal*> chainOwners_;
};

class CLinkTable : public plat::CObject {
public:
    // Journal codes.
    static constexpr uint32_t kSlotFreed = undo_code::kLinkSlotFreed;
    static constexpr uint32_t kSlotTaken = undo_code::kLinkSlotTaken;
    static constexpr uint32_t kElementsInserted = undo_code::kLinkElementsInserted;
    static constexpr uint32_t kSlotOverwritten = undo_code::kLinkSlotOverwritten;
    static constexpr uint32_t kBytesDeleted = undo_code::kLinkBytesDeleted;

    static constexpr int16_t kNoSlot = -1;
    static constexpr int32_t kMaxEntries = 32767;
    // As an element index of FirstUsedSlot/NextUsedSlot: the whole slot; as a count: up to the
    // end of the slot.
    static constexpr int32_t kWhole = 0xFFFF;
    static constexpr uint32_t kCountSize = 2;
    static constexpr uint32_t kEntrySize = 10;

    // kind: a word for the table's owner (footnotes 2, numbering links 1, numbering
    // references 0); the table does not interpret it.
    explicit CLinkTable(int32_t kind);
    ~CLinkTable() override;

    // Binds the table to a journal (null: no journaling) and an array. A given array is
    // adopted, not owned: an empty one gets the count written, any other must hold a sound
    // directory and data region, else it is refused and 0 returned. Without an array the
    // table makes and owns an empty one. 1 on success.
    [[nodiscard]] int32_t Attach(CLinkTableJournal* journal, plat::ByteArray* array);
    // Binds the table to a journal (null: no journaling) and keeps its data.
    void BindJournal(CLinkTableJournal* journal);

    // Takes the first free entry, or appends one; the slot, or -1 for a unit size of 0, a full
    // directory or an array that refuses to grow.
    int16_t AllocSlot(uint16_t unitSize);
    // Makes `slot` a used entry of that unit size, appending free entries before it when it
    // lies past the end. A slot that holds data is only cleared and keeps its unit size.
    [[nodiscard]] int32_t SetSlot(int16_t slot, uint16_t unitSize);
    // Clears a used slot and frees its entry; a last entry goes, with the free entries that
    // then end the directory.
    [[nodiscard]] int32_t FreeSlot(int16_t slot);

    // Inserts n elements from source (which must hold them) before element elementIndex;
    // returns n.
    [[nodiscard]] int32_t InsertElements(int16_t slot, int32_t elementIndex, int32_t n, std::span<const uint8_t> source);
    // Deletes all data of a slot; 1 also for an invalid or empty slot.
    [[nodiscard]] int32_t ClearSlot(int16_t slot);
    // Deletes n elements from byteOffset (an element boundary inside the slot), clamped to the
    // end of the slot; returns the number of elements deleted.
    [[nodiscard]] int32_t DeleteElements(int16_t slot, int32_t byteOffset, int32_t n);
    // Overwrites up to n elements from elementIndex, clamped to the end of the slot; returns
    // the number written, 0 when elementIndex is at or past the end or source is short.
    [[nodiscard]] int32_t WriteElements(int16_t slot, int32_t elementIndex, int32_t n, std::span<const uint8_t> source);
    // Reads up to n elements from elementIndex, clamped to the end of the slot and to the
    // whole elements that fit destination; returns the number read.
    [[nodiscard]] int32_t ReadElements(int16_t slot, int32_t elementIndex, int32_t n, std::span<uint8_t> destination) const;

    // Byte length of a slot's data; 0 for an invalid slot.
    uint32_t GetSlotLength(int16_t slot) const;
    // Array position of a slot's data (2 + 10 N + offset); 0 for an invalid slot.
    uint32_t GetSlotDataPos(int16_t slot) const;
    // Empties the array to an empty directory; not journaled. 0 when the count cannot be
    // written.
    [[nodiscard]] int32_t Reset();
    // Entries whose unit size is not 0.
    int32_t CountUsed() const;

    // The lowest slot (FirstUsedSlot) or the lowest after the last one returned (NextUsedSlot)
    // whose length is not 0: reads it into destination as ReadElements does (elementIndex
    // kWhole: the whole slot; n kWhole: up to its end), stores it in outSlot when given and
    // returns 1; 0 when there is none.
    [[nodiscard]] int32_t FirstUsedSlot(std::span<uint8_t> destination, int32_t elementIndex, int32_t n, int16_t* outSlot);
    [[nodiscard]] int32_t NextUsedSlot(std::span<uint8_t> destination, int32_t elementIndex, int32_t n, int16_t* outSlot);

    // Takes back the change recorded under `code`, popping the bytes saved with it from the
    // journal; the record is checked against the directory and refused (0) when it does not
    // fit it.
    [[nodiscard]] int32_t ReplayUndo(uint32_t code, const LinkUndoRecord& record);

    int32_t GetKind() const { return kind_; }

private:
    friend class CLinkTableJournal;

    struct Entry {
        uint16_t unitSize = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    bool HasDirectory() const { return array_ != nullptr; }
    bool IsValidSlot(int16_t slot) const { return HasDirectory() && slot >= 0 && slot < count_; }
    static uint32_t EntryPos(int32_t slot) { return kCountSize + kEntrySize * static_cast<uint32_t>(slot); }
    uint32_t DataStart() const { return EntryPos(count_); }
    uint32_t DataLength() const;
    [[nodiscard]] bool LoadEntry(int16_t slot, Entry& entry) const;
    void StoreEntry(int16_t slot, const Entry& entry);
    void StoreCount(int16_t count);
    void ShiftLaterOffsets(int16_t slot, int64_t delta);
    static Entry DecodeEntry(const uint8_t* bytes);
    static void EncodeEntry(const Entry& entry, uint8_t* bytes);
    static bool IsSoundArray(const plat::ByteArray& array);
    void DropJournal();

    // The journal while records are to be written, else null.
    CUndoJournal* Journal() const;
    // Journals a change; with savedLength, the array's bytes from savedFrom are saved with it.
    void Record(uint32_t code, int16_t slot, uint16_t unitSize, uint32_t position, uint32_t count,
                uint32_t savedFrom = 0, uint32_t savedLength = 0);
    // Journals and deletes `bytes` bytes of a slot from byteOffset.
    void RemoveBytes(int16_t slot, Entry& entry, uint32_t byteOffset, uint32_t bytes);
    // Accounts for bytes already inserted into a slot at byteOffset and journals them.
    void CommitInsertedBytes(int16_t slot, Entry& entry, uint32_t byteOffset, uint32_t bytes);
    // The whole elements from elementIndex up to n, clamped to the slot; false when there are
    // none or the arguments do not fit the slot.
    [[nodiscard]] bool LocateElements(int16_t slot, int32_t elementIndex, int32_t n, Entry& entry, uint32_t& byteOffset,
                        uint32_t& elements) const;
    [[nodiscard]] int32_t ReadUsedSlotFrom(int32_t first, std::span<uint8_t> destination, int32_t elementIndex, int32_t n,
                             int16_t* outSlot);

    // The entry that a record names, with the record's position as a byte offset in the slot;
    // false unless unit sizes match and the position is an element boundary in or after it.
    [[nodiscard]] bool LoadRecordedEntry(const LinkUndoRecord& record, Entry& entry, uint32_t& start) const;
    // Inserts the bytes of the journal's last data record at `at`; false, with nothing
    // inserted, unless exactly `expected` bytes came.
    [[nodiscard]] bool PopSavedBytes(uint32_t at, uint32_t expected);
    [[nodiscard]] bool UndoInsert(const LinkUndoRecord& record);
    [[nodiscard]] bool UndoDelete(const LinkUndoRecord& record);
    [[nodiscard]] bool UndoOverwrite(const LinkUndoRecord& record);

    plat::ByteArray* array_ = nullptr;
    int16_t count_ = 0;
    CLinkTableJournal* journal_ = nullptr;
    uint32_t journalId_ = 0;
    int16_t cursor_ = kNoSlot;
    std::unique_ptr<plat::ByteArray> ownedArray_;
    int32_t kind_;
};

}  // namespace vlk
