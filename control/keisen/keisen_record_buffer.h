#pragma once
// Fixed-size records in a growable byte buffer, read, written, inserted and deleted by index,
// with an undo entry in the document's undo journal for every change so that undo brings the
// records back together with the text. During a batch a window of up to ten consecutive
// records stays in memory: reads and writes inside it never reach the buffer, deletions inside
// it only move memory, and the window goes back to the buffer when it moves or the batch ends.
//
// Results are 1 for success and 0 for failure; GetLastError tells why (kErrorNoDocument,
// kErrorWrite, kErrorBuffer). Indexes and counts are in records.
//
// Undo entries are journaled under the buffer's undo kind as a 12-byte little-endian data
// record {first index, operation, count}. Entries of removed, overwritten and cleared records
// follow a data record with the records' old bytes; an entry is written only when the journal
// took those bytes. An insertion is journaled once it has succeeded.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/util/growable_buffer.h"

namespace vlk {

class CUndoJournal;
class CVireonControl;

class CKeisenRecordBuffer {
public:
    static constexpr int32_t kErrorNone = 0;
    static constexpr int32_t kErrorNoDocument = 1;  // Create without a document
    static constexpr int32_t kErrorWrite = 1;       // an overwrite wrote fewer bytes
    static constexpr int32_t kErrorBuffer = 3;      // no buffer, or a read or deletion fell short

    static constexpr int32_t kWindowRecords = 10;

    // Operations of an undo entry.
    static constexpr int32_t kRecordsInserted = 0;
    static constexpr int32_t kRecordsRemoved = 1;     // the old records precede the entry
    static constexpr int32_t kRecordsOverwritten = 2;  // the old records precede the entry
    static constexpr int32_t kBufferCreated = 3;  // undone by freeing the buffer
    static constexpr int32_t kBufferFreed = 4;    // undone by making an empty one
    static constexpr int32_t kContentCleared = 5;  // the old records precede the entry

    struct UndoEntry {
        int32_t Index = 0;
        int32_t Operation = 0;
        int32_t Count = 0;

        friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
    };
    static constexpr uint32_t kUndoEntrySize = 12;

    CKeisenRecordBuffer() = default;
    // Flushes a running batch's window.
    virtual ~CKeisenRecordBuffer();
    CKeisenRecordBuffer(const CKeisenRecordBuffer&) = delete;
    CKeisenRecordBuffer& operator=(const CKeisenRecordBuffer&) = delete;

    // Sets the buffer up for the document's undo journal: records of recordSize bytes journaled
    // under undoKind; the byte buffer is made (empty) when there is none yet, then the window.
    // No document: kErrorNoDocument; no buffer can be made: kErrorBuffer.
    [[nodiscard]] int Create(CVireonControl* document, uint32_t undoKind, uint32_t recordSize);

    // n records from index into out (n x record size bytes at least).
    [[nodiscard]] int Read(int32_t index, std::span<uint8_t> out, int32_t n);
    // Overwrites n records from index with in; journals {index, 2, n} after the old bytes.
    [[nodiscard]] int Write(int32_t index, std::span<const uint8_t> in, int32_t n);
    // Inserts n records before index (the count appends); journals {index, 0, n}.
    [[nodiscard]] int Insert(int32_t index, std::span<const uint8_t> in, int32_t n);
    // Removes n records from index; a negative n does nothing (1). Journals {index, 1, n}
    // after the old bytes.
    [[nodiscard]] int Delete(int32_t index, int32_t n);
    // Removes every record; journals {0, 5, count} after the old bytes.
    [[nodiscard]] int Clear();
    int32_t GetCount() const { return count_; }
    uint32_t GetRecordSize() const { return recordSize_; }

    // A batch keeps the window; a running one is flushed and restarted. 0 without a window.
    [[nodiscard]] int BeginBatch();
    // Flushes the window and ends the batch; the flush's result.
    [[nodiscard]] int EndBatch();
    bool InBatch() const { return batch_; }

    // Appends the entry {index, operation, count} to the journal under the undo kind.
    [[nodiscard]] int Journal(int32_t operation, int32_t index, int32_t count);
    // During a replay: takes the last data record of the stream being replayed as an undo entry;
    // 0 when it is not one.
    [[nodiscard]] int PopJournal(UndoEntry& out);
    // During a replay: takes the old bytes of n records that precede a removed, overwritten or
    // cleared entry; 0 when the data record is not exactly n records long.
    [[nodiscard]] int PopJournalRecords(int32_t n, std::vector<uint8_t>& out);

    // The byte buffer itself, as undo frees and remakes it: free flushes a batch's window and
    // lets the records go (0 when there is none); create makes an empty one (0 when there is
    // one, or with kErrorBuffer when none can be made).
    bool HasBuffer() const { return buffer_ != nullptr; }
    [[nodiscard]] int FreeBuffer();
    [[nodiscard]] int CreateBuffer();

    int32_t GetLastError() const { return lastError_; }
    void SetError(int32_t code) { lastError_ = code; }
    CVireonControl* GetDocument() const { return document_; }
    CUndoJournal* GetUndoJournal() const { return journal_; }

protected:
    // Called after records were inserted, deleted or cleared, or the buffer went: every index
    // taken before may now name another record.
    virtual void RecordsMoved() {}

private:
    size_t ByteOffset(int32_t index) const { return static_cast<size_t>(index) * recordSize_; }
    size_t ByteLength(int32_t n) const { return static_cast<size_t>(n) * recordSize_; }
    // Whether n records from index lie inside the records there are (end: one past them).
    bool IsRange(int32_t index, int32_t n, int32_t end) const;

    [[nodiscard]] int ReadDirect(int32_t index, std::span<uint8_t> out, int32_t n);
    [[nodiscard]] int WriteDirect(int32_t index, std::span<const uint8_t> in, int32_t n);
    [[nodiscard]] int DeleteDirect(int32_t index, int32_t n);
    // Journals the old bytes of n records from index and then the entry; 1 also when the
    // journal takes nothing.
    [[nodiscard]] int JournalOldRecords(int32_t operation, int32_t index, int32_t n);

    [[nodiscard]] int LoadWindow(int32_t index);
    [[nodiscard]] int Flush();
    bool Covers(int32_t index, int32_t n) const;

    CVireonControl* document_ = nullptr;
    int32_t lastError_ = kErrorNone;
    std::unique_ptr<plat::GrowableBuffer> buffer_;
    uint32_t recordSize_ = 0;
    int32_t count_ = 0;
    CUndoJournal* journal_ = nullptr;
    uint32_t undoKind_ = 0;

    std::vector<uint8_t> window_;  // kWindowRecords records once Create has made it
    bool batch_ = false;
    bool windowValid_ = false;
    int32_t windowFirst_ = 0;
    int32_t windowLoaded_ = 0;   // records read into the window
    int32_t windowCurrent_ = 0;  // records in it now
    bool windowDirty_ = false;
};

}  // namespace vlk
