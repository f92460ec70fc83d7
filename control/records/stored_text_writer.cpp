/*
 * Collects appended bytes and their words in two pending arrays and inserts them into the buffers
 * as blocks. MakeRoom flushes when an append would not fit, and runs too long for the pending
 * arrays then go through InsertDirect. Flush, InsertDirect and InsertAt all rely on InsertArrays,
 * which keeps the two buffers in step but leaves position_ to its callers. Operations that take a
 * buffer position flush first, so that the buffers hold the whole text, while CopyBytes reads
 * across both places without changing anything.
 */
#include "control/records/stored_text_writer.h"

#include <algorithm>
#include <cstring>

#include "control/records/stored_text_buffers.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr std::array<uint32_t, CStoredTextWriter::kPendingSize> kZeroWords{};

}  // namespace

// Entries still pending are discarded, so a caller that wants them must Flush before attaching
// again. Existing buffer contents stay, and with the insert position at 0 new text goes in ahead
// of them.
bool CStoredTextWriter::Attach(plat::GrowableBuffer* bytes, plat::GrowableBuffer* words) {
    if (bytes != nullptr && words != nullptr && bytes->ElementSize() == 1 && words->ElementSize() == kStoredWordSize) {
        bytes_ = bytes;
        words_ = words;
    }
    position_ = 0;
    pending_ = 0;
    return bytes_ != nullptr;
}

// Both writers then share the same buffers and hold the same pending entries, so flushing both
// would insert those entries twice.
void CStoredTextWriter::Assign(const CStoredTextWriter& other) {
    bytes_ = other.bytes_;
    words_ = other.words_;
    position_ = other.position_;
    pending_ = other.pending_;
    pendingBytes_ = other.pendingBytes_;
    pendingWords_ = other.pendingWords_;
}

// With 100 pending and n = 40 the sum is 140, so a flush is needed. For n above 128 the second
// check passes only when nothing is pending, which is what a direct insert needs to keep the text
// in order.
void CStoredTextWriter::MakeRoom(uint32_t n) {
    if (pending_ + n > kPendingSize) Flush();
    // Without buffers a flush leaves the pending entries where they are.
    if (pending_ + std::min(n, kPendingSize) > kPendingSize) throw plat::CMemoryException();
}

uint32_t CStoredTextWriter::PutByte(uint8_t byte, uint32_t word) {
    MakeRoom(1);
    pendingBytes_[pending_] = byte;
    pendingWords_[pending_] = word;
    return pending_++;
}

void CStoredTextWriter::PutBytes(std::span<const uint8_t> bytes, std::span<const uint32_t> words) {
    if (words.size() != bytes.size()) throw plat::CMemoryException();
    const auto n = static_cast<uint32_t>(bytes.size());
    MakeRoom(n);
    if (n > kPendingSize) {
        InsertDirect(bytes, words);
        return;
    }
    std::copy(bytes.begin(), bytes.end(), pendingBytes_.begin() + pending_);
    std::copy(words.begin(), words.end(), pendingWords_.begin() + pending_);
    pending_ += n;
}

// The shared zero array has 128 entries, so a longer run goes in by pieces: 300 bytes become 128,
// 128 and 44. If a piece fails, the earlier ones stay in the buffers.
void CStoredTextWriter::PutBytesZeroWords(std::span<const uint8_t> bytes) {
    if (bytes.size() <= kPendingSize) {
        PutBytes(bytes, std::span(kZeroWords.data(), bytes.size()));
        return;
    }
    // Asking for one more than the capacity forces the flush whatever the pending count is.
    MakeRoom(kPendingSize + 1);
    for (size_t done = 0; done < bytes.size(); done += kPendingSize) {
        const size_t n = std::min<size_t>(kPendingSize, bytes.size() - done);
        InsertDirect(bytes.subspan(done, n), std::span(kZeroWords.data(), n));
    }
}

// The pending entries must be flushed beforehand, since they belong at position_, before these
// bytes.
void CStoredTextWriter::InsertDirect(std::span<const uint8_t> bytes, std::span<const uint32_t> words) {
    if (InsertArrays(position_, bytes, words) != bytes.size()) throw plat::CMemoryException();
    position_ += static_cast<uint32_t>(bytes.size());
}

void CStoredTextWriter::InsertAt(uint32_t p, std::span<const uint8_t> bytes, std::span<const uint32_t> words) {
    Flush();
    if (words.size() != bytes.size() || InsertArrays(p, bytes, words) != bytes.size()) {
        throw plat::CMemoryException();
    }
    position_ += static_cast<uint32_t>(bytes.size());
}

// The word buffer is addressed in bytes here: removing 3 entries at 10 takes 12 bytes at offset
// 40. The range has to lie before the insert position, because position_ drops by n wherever the
// entries were.
void CStoredTextWriter::DeleteAt(uint32_t p, uint32_t n) {
    Flush();
    if (bytes_ == nullptr || bytes_->Remove(p, n) != n || words_->Remove(size_t{p} * kStoredWordSize,
                                                                          size_t{n} * kStoredWordSize) !=
                                                              size_t{n} * kStoredWordSize) {
        throw plat::CMemoryException();
    }
    position_ -= n;
}

uint32_t CStoredTextWriter::ReadBytesAt(uint32_t p, std::span<uint8_t> out) {
    Flush();
    return bytes_ != nullptr ? static_cast<uint32_t>(bytes_->Read(p, out)) : 0;
}

uint32_t CStoredTextWriter::ReadWordsAt(uint32_t p, std::span<uint32_t> out) {
    Flush();
    return words_ != nullptr ? ReadStoredWords(*words_, p, out) : 0;
}

void CStoredTextWriter::ReplaceWordsAt(uint32_t p, std::span<const uint32_t> words) {
    Flush();
    if (words_ == nullptr || OverwriteStoredWords(*words_, p, words) != words.size()) throw plat::CMemoryException();
}

// The counts change only after the insert has succeeded, so the entries are still pending when
// this raises. Without a buffer they stay pending too, which MakeRoom checks for.
uint32_t CStoredTextWriter::Flush() {
    if (bytes_ == nullptr || pending_ == 0) return 0;
    const uint32_t n = pending_;
    if (InsertArrays(position_, std::span(pendingBytes_.data(), n), std::span(pendingWords_.data(), n)) != n) {
        throw plat::CMemoryException();
    }
    position_ += n;
    pending_ = 0;
    return n;
}

// The bytes go in first and are taken out again if the words fail, so that entry i of one buffer
// keeps matching entry i of the other.
uint32_t CStoredTextWriter::InsertArrays(uint32_t p, std::span<const uint8_t> bytes, std::span<const uint32_t> words) {
    if (bytes_ == nullptr || words.size() != bytes.size() || !bytes_->Insert(p, bytes)) return 0;
    if (!InsertStoredWords(*words_, p, words)) {
        bytes_->Remove(p, bytes.size());
        return 0;
    }
    return static_cast<uint32_t>(bytes.size());
}

// With position_ 100, 20 entries pending, p = 90 and room for 64, 10 bytes come from the buffer
// and 20 from the pending array, giving 30. A short buffer read returns at once, so the result has
// no gap.
uint32_t CStoredTextWriter::CopyBytes(uint32_t p, std::span<uint8_t> out) const {
    uint32_t done = 0;
    if (p < position_ && bytes_ != nullptr) {
        const size_t fromBuffer = std::min<size_t>(out.size(), position_ - p);
        done = static_cast<uint32_t>(bytes_->Read(p, out.first(fromBuffer)));
        if (done < fromBuffer) return done;
    }
    const uint32_t at = p + done;
    // When out was filled from the buffer alone, at is still below position_, and the subtraction
    // in the memcpy would wrap.
    if (at < position_ || at >= Tell()) return done;
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(out.size()) - done, Tell() - at);
    std::memcpy(out.data() + done, pendingBytes_.data() + (at - position_), n);
    return done + n;
}

}  // namespace vlk
