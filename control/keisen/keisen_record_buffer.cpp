/*
 * Keeps fixed-size records in a byte buffer and leaves an undo trail for changes to them. Reads,
 * writes and deletions check their range, then work either on the batch window in memory or,
 * through the Direct helpers, on the buffer itself. Edits made in the window reach buffer and
 * journal only in Flush. Until then the record count already leaves out records deleted in the
 * window while the buffer still holds them, so code that goes to the buffer itself flushes first.
 * Create has to succeed before a batch can begin, since it makes the window.
 */
#include "control/keisen/keisen_record_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "platform/util/byte_order.h"

namespace vlk {

CKeisenRecordBuffer::~CKeisenRecordBuffer() {
    // A failed write-back cannot be reported from here; the records keep what the buffer holds.
    if (batch_) static_cast<void>(Flush());
}

int CKeisenRecordBuffer::Create(CVireonControl* document, uint32_t undoKind, uint32_t recordSize) {
    if (document == nullptr) {
        lastError_ = kErrorNoDocument;
        return 0;
    }
    if (buffer_ != nullptr && recordSize != recordSize_) {
        lastError_ = kErrorBuffer;  // the records there have another size
        return 0;
    }
    undoKind_ = undoKind;
    document_ = document;
    journal_ = document->GetUndoJournal();
    // Set before CreateBuffer and ByteLength below, which both take the record size from this
    // member.
    recordSize_ = recordSize;
    if (buffer_ == nullptr && CreateBuffer() == 0) return 0;
    try {
        window_.assign(ByteLength(kWindowRecords), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

bool CKeisenRecordBuffer::IsRange(int32_t index, int32_t n, int32_t end) const {
    // The sum is taken in 64 bits, so an index near the 32-bit maximum cannot wrap round and pass.
    // With n 0 an index equal to end passes, which is how Insert accepts an append.
    return index >= 0 && n >= 0 && int64_t{index} + n <= end;
}

int CKeisenRecordBuffer::Read(int32_t index, std::span<uint8_t> out, int32_t n) {
    if (buffer_ == nullptr || !IsRange(index, n, count_) || out.size() < ByteLength(n)) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    if (n == 0) return 1;
    if (batch_ && n <= kWindowRecords) {
        // On a miss the window is reloaded to start at index. The range check above leaves at
        // least n records from there, and n is at most ten, so the copy stays inside what was
        // loaded.
        if (!Covers(index, n) && LoadWindow(index) == 0) return 0;
        std::memcpy(out.data(), window_.data() + ByteOffset(index - windowFirst_), ByteLength(n));
        return 1;
    }
    // Too many records for the window: pending edits go to the buffer first, or the direct read
    // would return old bytes.
    if (batch_ && Flush() == 0) return 0;
    return ReadDirect(index, out, n);
}

int CKeisenRecordBuffer::Write(int32_t index, std::span<const uint8_t> in, int32_t n) {
    if (buffer_ == nullptr || !IsRange(index, n, count_) || in.size() < ByteLength(n)) {
        lastError_ = kErrorWrite;
        return 0;
    }
    if (n == 0) return 1;
    // Unlike Read, a write outside the window loads nothing. It flushes, which also drops the
    // window, and goes straight to the buffer, so no stale window can later overwrite the new
    // records.
    if (batch_ && n <= kWindowRecords && Covers(index, n)) {
        std::memcpy(window_.data() + ByteOffset(index - windowFirst_), in.data(), ByteLength(n));
        windowDirty_ = true;
        return 1;
    }
    if (batch_ && Flush() == 0) return 0;
    return WriteDirect(index, in, n);
}

int CKeisenRecordBuffer::Insert(int32_t index, std::span<const uint8_t> in, int32_t n) {
    // Pending window deletions shift indexes against byte offsets, so they must land first. With a
    // window loaded at 20 and three of its ten records deleted, index 27 is still record 30 in the
    // buffer.
    if (batch_ && Flush() == 0) return 0;
    if (buffer_ == nullptr || !IsRange(index, 0, count_) || n < 0 || in.size() < ByteLength(n) ||
        n > std::numeric_limits<int32_t>::max() - count_) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    if (n == 0) return 1;
    if (!buffer_->Insert(ByteOffset(index), in.first(ByteLength(n)))) return 0;
    count_ += n;
    RecordsMoved();
    // Journaled once the records are there, so that undo never removes records that never came.
    // A journal that cannot take the entry clears itself: there is then nothing to undo.
    static_cast<void>(Journal(kRecordsInserted, index, n));
    return 1;
}

int CKeisenRecordBuffer::Delete(int32_t index, int32_t n) {
    if (n <= 0) return 1;
    if (buffer_ == nullptr || !IsRange(index, n, count_)) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    if (batch_ && n <= kWindowRecords) {
        if (!Covers(index, n) && LoadWindow(index) == 0) return 0;
        // The window holds index..index + n - 1: LoadWindow read up to ten records from index and
        // the range lies inside the count.
        uint8_t* at = window_.data() + ByteOffset(index - windowFirst_);
        // Counts the window records behind the deleted ones. With a window of ten from 20,
        // deleting two at 23 gives 20 + 10 - 25 = 5, and records 25 to 29 move down to 23. Nothing
        // is journaled here; Flush does that.
        const int32_t after = windowFirst_ + windowCurrent_ - (index + n);
        std::memmove(at, at + ByteLength(n), ByteLength(after));
        windowCurrent_ -= n;
        windowDirty_ = true;
    } else {
        if (batch_ && Flush() == 0) return 0;
        if (DeleteDirect(index, n) == 0) return 0;
    }
    count_ -= n;
    RecordsMoved();
    return 1;
}

int CKeisenRecordBuffer::Clear() {
    // Flushing first makes the buffer hold exactly count_ records with their current bytes, which
    // is what gets journaled below.
    if (batch_ && Flush() == 0) return 0;
    if (buffer_ == nullptr) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    if (JournalOldRecords(kContentCleared, 0, count_) == 0) return 0;
    buffer_->Empty();
    count_ = 0;
    RecordsMoved();
    return 1;
}

int CKeisenRecordBuffer::BeginBatch() {
    if (window_.empty()) return 0;
    if (batch_ && Flush() == 0) return 0;
    batch_ = true;
    windowValid_ = false;
    windowFirst_ = 0;
    windowLoaded_ = 0;
    windowCurrent_ = 0;
    windowDirty_ = false;
    return 1;
}

int CKeisenRecordBuffer::EndBatch() {
    const int result = Flush();
    batch_ = false;
    return result;
}

// Mind the order: the parameters start with the operation, the stored entry with the index.
// PopJournal reads the fields back in the stored order.
int CKeisenRecordBuffer::Journal(int32_t operation, int32_t index, int32_t count) {
    if (journal_ == nullptr) return 1;
    uint8_t entry[kUndoEntrySize];
    plat::ByteWriter<plat::ByteOrder::kLittle> writer(entry);
    writer.Write(index);
    writer.Write(operation);
    writer.Write(count);
    return journal_->AddRecord(undoKind_, entry, kUndoEntrySize);
}

int CKeisenRecordBuffer::PopJournal(UndoEntry& out) {
    if (journal_ == nullptr) return 0;
    uint8_t entry[kUndoEntrySize];
    if (journal_->PopRecordData(entry, kUndoEntrySize) != kUndoEntrySize) return 0;
    plat::ByteReader<plat::ByteOrder::kLittle> reader(entry);
    out.Index = reader.I32();
    out.Operation = reader.I32();
    out.Count = reader.I32();
    return 1;
}

// The old bytes were journaled before their entry, so a replay meets the entry first. Call
// PopJournal, then this with the entry's count.
int CKeisenRecordBuffer::PopJournalRecords(int32_t n, std::vector<uint8_t>& out) {
    out.clear();
    if (journal_ == nullptr || n < 0 || recordSize_ == 0 ||
        static_cast<uint64_t>(n) * recordSize_ > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    if (n == 0) return 1;  // nothing was journaled for no records
    const auto length = static_cast<uint32_t>(ByteLength(n));
    try {
        out.resize(length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (journal_->PopRecordData(out.data(), length) != length) {
        out.clear();
        return 0;
    }
    return 1;
}

int CKeisenRecordBuffer::FreeBuffer() {
    if (buffer_ == nullptr) return 0;
    if (batch_ && Flush() == 0) return 0;
    buffer_.reset();
    count_ = 0;
    RecordsMoved();
    return 1;
}

int CKeisenRecordBuffer::CreateBuffer() {
    if (buffer_ != nullptr) return 0;
    buffer_ = plat::GrowableBuffer::Create(recordSize_);
    if (buffer_ == nullptr) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    count_ = 0;
    return 1;
}

int CKeisenRecordBuffer::ReadDirect(int32_t index, std::span<uint8_t> out, int32_t n) {
    const size_t length = ByteLength(n);
    if (buffer_->Read(ByteOffset(index), out.first(length)) != length) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    return 1;
}

int CKeisenRecordBuffer::WriteDirect(int32_t index, std::span<const uint8_t> in, int32_t n) {
    if (JournalOldRecords(kRecordsOverwritten, index, n) == 0) return 0;
    const size_t length = ByteLength(n);
    if (buffer_->Overwrite(ByteOffset(index), in.first(length)) != length) {
        lastError_ = kErrorWrite;
        return 0;
    }
    return 1;
}

int CKeisenRecordBuffer::DeleteDirect(int32_t index, int32_t n) {
    if (JournalOldRecords(kRecordsRemoved, index, n) == 0) return 0;
    const size_t length = ByteLength(n);
    if (buffer_->Remove(ByteOffset(index), length) != length) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    return 1;
}

// Must run before the change, because it reads the old bytes from the buffer and not from the
// window. For a flushed batch these are the bytes from before the window's edits, however often a
// record was rewritten there. A suspended journal skips the copying; running out of memory for it
// stops the change.
int CKeisenRecordBuffer::JournalOldRecords(int32_t operation, int32_t index, int32_t n) {
    if (journal_ == nullptr || n == 0 || journal_->GetSuspendCount() > 0) return 1;
    std::vector<uint8_t> old;
    try {
        old.resize(ByteLength(n));
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    if (ReadDirect(index, old, n) == 0) return 0;
    // The entry goes only after the old records it needs; a journal that refuses them has
    // cleared itself, and the change goes ahead with nothing to undo.
    if (journal_->AddDataRecord(old.data(), static_cast<uint32_t>(old.size())) == 0) return 1;
    static_cast<void>(Journal(operation, index, n));
    return 1;
}

int CKeisenRecordBuffer::LoadWindow(int32_t index) {
    if (Flush() == 0) return 0;
    // Taken after the flush, when count_ and the buffer agree again. With 14 records and index 8,
    // six are loaded.
    const int32_t n = std::min(kWindowRecords, count_ - index);
    if (index < 0 || n <= 0) {
        lastError_ = kErrorBuffer;
        return 0;
    }
    if (ReadDirect(index, window_, n) == 0) return 0;
    windowValid_ = true;
    windowDirty_ = false;
    windowFirst_ = index;
    windowLoaded_ = n;
    windowCurrent_ = n;
    return 1;
}

int CKeisenRecordBuffer::Flush() {
    if (!windowValid_) return 1;
    windowValid_ = false;
    if (!windowDirty_) return 1;
    windowDirty_ = false;
    // The records left are overwritten first, then the surplus behind them is removed. A window of
    // ten loaded at 20 with seven left rewrites 20 to 26 and deletes 27 to 29, giving two undo
    // entries. Taken back last first, the three return before the seven get their old bytes. A
    // window emptied by deletions needs only the removal.
    if (windowCurrent_ > 0 && WriteDirect(windowFirst_, window_, windowCurrent_) == 0) return 0;
    if (windowLoaded_ > windowCurrent_) return DeleteDirect(windowFirst_ + windowCurrent_, windowLoaded_ - windowCurrent_);
    return 1;
}

bool CKeisenRecordBuffer::Covers(int32_t index, int32_t n) const {
    // Measured against the records left, not those loaded: after three deletions a window of ten
    // from 20 covers only 20 to 26.
    return windowValid_ && windowCurrent_ > 0 && index >= windowFirst_ &&
           int64_t{index} + n <= int64_t{windowFirst_} + windowCurrent_;
}

}  // namespace vlk
