#pragma once
// The text of one area of the document (the body, the footnote text, a header or footer, a
// page-number display text, a layout box's text, or a temporary text), addressed by a 16-bit
// identifier: 0 the body, 1 the footnote text, 2-0x7FFF the other texts of the document, bit 15
// set for temporary texts.
//
// A text is a sequence of elements, each one UTF-16 code unit with one CTextAttrRecord. The last
// element is always the end-of-text unit 0xFFFF with the blank record: it is never deleted or
// overwritten, reads may include it, and an empty text is that unit alone.
//
// Short texts live in two plain arrays that grow by doubling (while the text needs at most 102
// elements) and shrink when less than half is used; long texts move to two record arrays (the
// record array keeps each distinct record once) and are read through the process-wide access
// cache. Every change of a document-bound store is
// journaled for undo before it is made, marks the document modified, and is reported to the
// tables that keep positions in texts. Operations report failure by 0 or false and leave the
// store unchanged; a bad position never raises an error.
//
// A store belongs to one document and is used by one thread at a time; it takes no lock of its
// own (the shared access cache locks itself).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/textstore/shared_access_cache.h"
#include "control/textstore/text_attr_record.h"

namespace plat {
class InternedRecordArray;
class RecordArray;
}

namespace vlk {

class CDocTextStores;
class CSegmentStream;
class CSavedTextElements;
class CUndoJournal;

class CTextStore {
public:
    // Bits of the store flags.
    static constexpr uint16_t kHugeStorage = 0x0001;    // elements are in the record arrays
    static constexpr uint16_t kModified = 0x0010;       // changed since the last save or load
    static constexpr uint16_t kDocumentBound = 0x0100;  // changes are journaled and mark the document

    static constexpr char16_t kEndOfText = 0xFFFF;
    static constexpr int32_t kMaxCount = 0x7FFFFFFF;
    // Memory arrays grow only while the text needs at most this many elements.
    static constexpr int32_t kMemoryGrowLimit = 102;
    // A huge store returns to memory storage at this many elements or fewer.
    static constexpr int32_t kMemoryReturnLimit = 50;
    // Elements per journal data chunk and per default-record insert.
    static constexpr int32_t kChunk = 128;
    // Bytes of one stored text unit.
    static constexpr uint32_t kUnitBytes = 2;
    // Elements per chunk when appending from a store in huge storage.
    static constexpr int32_t kAppendChunk = 64;

    // Kinds of a journaled change.
    enum ChangeKind : int32_t {
        kChangeInsert = 0,
        kChangeDelete = 1,
        kChangeUnitsAndRecords = 2,
        kChangeUnits = 3,
        kChangeRecords = 4,
    };
    // Journal codes of the text changes (replayed through the store table).
    static constexpr uint32_t kCodeDeleted = undo_code::kTextDeleted;
    static constexpr uint32_t kCodeInserted = undo_code::kTextInserted;
    static constexpr uint32_t kCodeUnitsAndRecordsOverwritten = undo_code::kTextUnitsAndRecordsOverwritten;
    static constexpr uint32_t kCodeUnitsOverwritten = undo_code::kTextUnitsOverwritten;
    static constexpr uint32_t kCodeRecordsOverwritten = undo_code::kTextRecordsOverwritten;

    // The 16-byte header that follows the data chunks of a journaled change.
    struct ChangeHeader {
        static constexpr uint32_t kSize = 16;
        uint16_t storeId = 0;
        uint16_t modified = 0;  // the store's Modified state before the change, 0 or 1
        int32_t position = 0;
        int32_t count = 0;
        int32_t chunks = 0;  // number of data chunks before the header

        void Encode(uint8_t (&bytes)[kSize]) const;
        static ChangeHeader Decode(const uint8_t (&bytes)[kSize]);
    };

    // The constructor starts the store empty in memory storage; constructing store 0 switches
    // the shared access cache on.
    CTextStore(CVireonControl* document, uint16_t id, bool documentBound);
    // Resets the dependents, tells the store table that the store is gone (which journals the
    // removal of a document store) and frees the storage.
    virtual ~CTextStore();
    CTextStore(const CTextStore&) = delete;
    CTextStore& operator=(const CTextStore&) = delete;

    CVireonControl* GetDocument() const { return document_; }
    // The store table detaches a store before it destroys it, and gives a store made apart
    // (the footnote text) its document once it is entered.
    void SetDocument(CVireonControl* document) { document_ = document; }
    // The store table that made the store (set by the table). While that table is the
    // document's, the store reports its removal and its changes to it.
    void SetTable(CDocTextStores* table) { table_ = table; }
    uint16_t GetId() const { return id_; }
    uint16_t GetStoreFlags() const { return storeFlags_; }
    bool IsHugeStorage() const { return (storeFlags_ & kHugeStorage) != 0; }
    bool IsModified() const { return (storeFlags_ & kModified) != 0; }
    bool IsDocumentBound() const { return (storeFlags_ & kDocumentBound) != 0; }
    // Number of elements, the end-of-text unit included; never below 1.
    int32_t GetCount() const { return count_; }
    // Elements that the memory arrays hold; 0 in huge storage.
    int32_t GetCapacity() const { return capacity_; }

    // Sets Modified and, for a document-bound store with a document, marks the document
    // modified.
    void MarkModified();
    // After a successful save or load.
    void ClearModified() { storeFlags_ &= static_cast<uint16_t>(~kModified); }

    // ---- Virtual operations (a piece-table store overrides several of them) ----

    // Deletes every element but the end-of-text unit without journaling or reporting it,
    // empties the access cache for this store, resets the dependents and clears Modified.
    virtual void Clear();
    // Switches between memory (false) and huge (true) storage; a store goes back to memory
    // storage only at 50 elements or fewer. A request for the mode in force succeeds.
    [[nodiscard]] virtual bool SetStorageMode(bool huge);
    // False when pos is outside the store or n <= 0; else n := min(n, Count - pos).
    [[nodiscard]] virtual bool ClampRead(int32_t pos, int32_t& n);
    virtual bool IsValidIndex(int32_t index);
    // Room for inserting n elements at pos (0 .. Count - 1). False for a bad position or
    // count, and when Count + n would pass kMaxCount.
    [[nodiscard]] virtual bool EnsureCapacity(int32_t pos, int32_t n);
    // False when pos is outside the store or n <= 0; else n := min(n, Count - pos - 1), true
    // when that is above 0 (the end-of-text unit is never included).
    [[nodiscard]] virtual bool ClampDelete(int32_t pos, int32_t& n);
    [[nodiscard]] virtual bool ClampOverwrite(int32_t pos, int32_t& n);
    // ClampDelete (pos, nOld), then room for the growth when nNew exceeds nOld.
    [[nodiscard]] virtual bool PrepareReplace(int32_t pos, int32_t& nOld, int32_t nNew);
    // After a change, and after a replayed change (which restores Modified from `modified`).
    virtual void OnInserted(int32_t pos, int32_t n);
    virtual void OnInsertReplayed(int32_t pos, int32_t n, bool modified);
    virtual void OnDeleted(int32_t pos, int32_t n);
    virtual void OnDeleteReplayed(int32_t pos, int32_t n, bool modified);
    virtual void OnOverwritten(int32_t pos, int32_t n);
    virtual void OnOverwriteReplayed(int32_t pos, int32_t n, bool modified);
    virtual void OnReplaced(int32_t pos, int32_t nOld, int32_t nNew);
    // Huge storage: reads straight from the record arrays, for the part of a read that the
    // access cache does not hold (`force` is set on that path). Either buffer may be null in
    // FetchCharsAndAttrs. Returns the number of elements read.
    [[nodiscard]] virtual int32_t FetchCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records,
                                       bool force);
    [[nodiscard]] virtual int32_t FetchChars(int32_t pos, int32_t n, char16_t* units, bool force);
    [[nodiscard]] virtual int32_t FetchAttrs(int32_t pos, int32_t n, CTextAttrRecord* records, bool force);
    // Replaces the store's content by a text segment of a segment stream (defined with the
    // text persistence).
    [[nodiscard]] virtual bool LoadSegment(CSegmentStream& stream, uint32_t segmentId);

    // ---- Reading (element positions; nothing is changed) ----

    // The code unit at index, or 0 outside the store.
    char16_t GetChar(int32_t index);
    // Copies the record at index; outside the store the blank record and false.
    [[nodiscard]] bool GetCharAttr(int32_t index, CTextAttrRecord& record);
    [[nodiscard]] bool GetCharAndAttr(int32_t index, char16_t& unit, CTextAttrRecord& record);
    // ClampRead, then copy; the number copied, 0 when the clamp fails.
    [[nodiscard]] int32_t GetChars(int32_t pos, int32_t n, char16_t* units);
    [[nodiscard]] int32_t GetCharAttrs(int32_t pos, int32_t n, CTextAttrRecord* records);
    [[nodiscard]] int32_t GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records);
    // Long reads from a text's start to its end (a save), straight from the storage and past
    // the shared read cache, which would copy out every element's record as well: ClampRead,
    // then the units of [pos, pos + n); the number copied.
    [[nodiscard]] int32_t ReadUnitsInBulk(int32_t pos, int32_t n, char16_t* units);
    // ClampRead, then the records of [pos, pos + n) as runs of equal records, each handed to
    // emitRun(record, count) in order; the number of elements handed out.
    using RecordRunFn = std::function<void(const CTextAttrRecord& record, int32_t count)>;
    int32_t ReadRecordRuns(int32_t pos, int32_t n, const RecordRunFn& emitRun);
    // Elements read through the operations above since the store was made: how much of the
    // text a reader went through (a walk's cost, whatever the storage).
    uint64_t GetElementsRead() const { return elementsRead_.load(std::memory_order_relaxed); }
    // Counts the changes of the elements (units, records, count or storage) since the store was
    // made: what a reader copied out stays good while the count is the same.
    uint64_t GetChangeCount() const { return changes_; }

    // ---- Changing (the number of elements affected, 0 on failure) ----

    [[nodiscard]] int32_t InsertCharsWithAttrs(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records);
    // Inserts with blank records, in chunks of 128.
    [[nodiscard]] int32_t InsertChars(int32_t pos, int32_t n, const char16_t* units);
    [[nodiscard]] int32_t DeleteChars(int32_t pos, int32_t n);
    // Overwrites the units; the records stay.
    [[nodiscard]] int32_t SetChars(int32_t pos, int32_t n, const char16_t* units);
    [[nodiscard]] int32_t SetCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records);
    [[nodiscard]] int32_t SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records);
    // Replaces nOld elements at pos (at least one, clamped like a delete) by nNew given
    // elements; diff := nNew - nOld.
    [[nodiscard]] bool ReplaceChars(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                      const CTextAttrRecord* records, int32_t& diff);
    // The same with blank records.
    [[nodiscard]] bool ReplaceCharsDefault(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units, int32_t& diff);
    // Appends every element of another store but its end-of-text unit before this store's
    // end-of-text unit; the other store's marks and ranges move here.
    [[nodiscard]] bool AppendStore(CTextStore& other);
    // Undo or redo of one journaled change (codes 19-23) whose header the store table popped.
    [[nodiscard]] bool ReplayChange(CUndoJournal& journal, uint32_t code, const ChangeHeader& header);

    // ---- Persistence (defined with the text persistence and the mark table) ----

    // Writes the store into segment id of a segment stream (the "Text" form).
    [[nodiscard]] bool SaveSegment(CSegmentStream& stream, uint32_t segmentId);
    // The position segment of the store (marks and ruled-line anchors).
    [[nodiscard]] bool SavePositionEntries(CSegmentStream& stream, uint32_t segmentId, int32_t kind);
    [[nodiscard]] bool LoadPositionEntries(CSegmentStream& stream, uint32_t segmentId);

protected:
    // ---- Raw operations: no journal, no notification; they keep the access cache coherent ----

    // Inserts n elements at pos (0 .. Count - 1) and adds n to Count; records may be null for
    // blank records. False (nothing changed) when the storage refuses.
    [[nodiscard]] bool RawInsert(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records);
    // Deletes n elements at pos and subtracts n from Count.
    void RawDelete(int32_t pos, int32_t n);
    // Overwrites n elements at pos: the units, the records or both (a null buffer is left out).
    // False when the record storage could not take a new distinct record; the elements before
    // the one refused are written.
    [[nodiscard]] bool RawOverwrite(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records);

    // Writes the records of a loaded text over its elements from pos, which went in with blank
    // records: runs of the blank record are passed over. Raises the class library's memory
    // exception when the storage refuses a record (the records before it are written).
    void OverwriteLoadedRecords(int32_t pos, const CSavedTextElements& text);

    // Huge storage only: inserts into the record arrays without changing Count (for loaders
    // that set Count themselves); false and nothing inserted when an array refuses.
    [[nodiscard]] bool InsertIntoArrays(int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records);
    // Huge storage only: deletes from the record arrays without changing Count.
    void RemoveFromArrays(int32_t pos, int32_t n);
    void SetCount(int32_t count) {
        count_ = count;
        ++changes_;
    }
    void InvalidateAccessCache();

    // A change about to be journaled: the journal that takes it (null: the change is not
    // journaled) and the content the change destroys.
    struct JournalEntry {
        CUndoJournal* journal = nullptr;
        std::vector<char16_t> units;
        std::vector<CTextAttrRecord> records;
    };
    // Before a change of kind at (pos, n): picks the journal (the given one, or the document's
    // when null; only for document-bound stores and while the journal records) and, for a
    // delete or an overwrite, reads the content it destroys (`contentOffset` elements further
    // on). False when that content cannot be read: the change must not be made, since it
    // could not be undone.
    [[nodiscard]] bool PrepareJournal(ChangeKind kind, int32_t pos, int32_t n, JournalEntry& entry,
                                      CUndoJournal* journal = nullptr, int32_t contentOffset = 0);
    // Records the prepared change: before a delete or an overwrite, after an insert. A journal
    // that cannot take the records clears itself, and then holds nothing to undo.
    void JournalChange(ChangeKind kind, int32_t pos, int32_t n, const JournalEntry& entry);
    // PrepareJournal and JournalChange of an insert, which destroys nothing.
    void JournalInsert(int32_t pos, int32_t n, CUndoJournal* journal = nullptr);
    // Tries memory storage again after a deletion, or gives back unused memory slots.
    void ShrinkAfterDelete();

    // The store table that hears from this store: its table while that is the document's and
    // the store has its document; else null.
    CDocTextStores* DocumentTable() const;
    // Reports to the tables that keep positions in texts: the dependents of the document's
    // store table.
    void NotifyInserted(int32_t pos, int32_t n);
    void NotifyDeleted(int32_t pos, int32_t n);
    void NotifyReplaced(int32_t pos, int32_t nOld, int32_t nNew);
    void ResetDependents();

private:
    CUndoJournal* DocumentJournal() const;
    void SetModifiedState(bool modified);

    bool IsSharedEnd() const;
    void FreeMemoryArrays();
    void FreeStorage();
    [[nodiscard]] bool SwitchToHuge();
    [[nodiscard]] bool SwitchToMemory();
    [[nodiscard]] bool GrowMemory(int32_t needed);
    // Overwrites units with blank records, in chunks of 128; false as RawOverwrite.
    [[nodiscard]] bool RawOverwriteBlank(int32_t pos, int32_t n, const char16_t* units);

    CSharedAccessCache::Source CacheSource() const;
    // Huge storage: reads straight from the arrays (either buffer may be null).
    [[nodiscard]] int32_t ReadArrays(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) const;
    [[nodiscard]] bool ReadOne(int32_t index, char16_t* unit, CTextAttrRecord* record);
    [[nodiscard]] int32_t ReadRun(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records);

    [[nodiscard]] int32_t Overwrite(ChangeKind kind, int32_t pos, int32_t n, const char16_t* units, const CTextAttrRecord* records);
    // ReplaceChars with given records, or blank records when null.
    [[nodiscard]] bool Replace(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units, const CTextAttrRecord* records,
                 int32_t& diff);
    [[nodiscard]] bool AppendFromHuge(CTextStore& other, int32_t offset, int32_t total);

    // The other store's marks and ranges now lie in this store after offset.
    void NotifyAppended(uint16_t otherId, int32_t offset);
    // A replayed change (the marks replay their own journal records and skip these).
    void NotifyInsertReplayed(int32_t pos, int32_t n);
    void NotifyDeleteReplayed(int32_t pos, int32_t n);
    void NotifyOverwriteReplayed(int32_t pos, int32_t n);
    // Before a deletion is journaled and made.
    void NotifyDeleting(int32_t pos, int32_t n);
    // Undo or redo of a deletion (re-inserts the popped chunks), of an insertion (deletes it)
    // and of an overwrite (writes the popped chunks back).
    [[nodiscard]] bool ReplayDeletion(CUndoJournal& journal, const ChangeHeader& header);
    [[nodiscard]] bool ReplayInsertion(CUndoJournal& journal, const ChangeHeader& header);
    [[nodiscard]] bool ReplayOverwrite(CUndoJournal& journal, uint32_t code, const ChangeHeader& header);

    CVireonControl* document_;
    CDocTextStores* table_ = nullptr;
    uint16_t id_;
    uint16_t storeFlags_;
    // Memory storage: Capacity elements, or the shared end-of-text constants at Capacity 1.
    char16_t* units_;
    CTextAttrRecord* records_;
    // Huge storage: the unit array (2-byte elements) and the record array (40-byte elements,
    // each distinct record kept once).
    std::unique_ptr<plat::RecordArray> unitArray_;
    std::unique_ptr<plat::InternedRecordArray> recordArray_;
    int32_t capacity_ = 1;
    int32_t count_ = 1;
    std::atomic<uint64_t> elementsRead_{0};
    uint64_t changes_ = 0;
};

}  // namespace vlk
