#pragma once
// Writes a stored text (bytes with one attribute word each, stored_text_buffers.h) into its
// byte and word buffers through a 128-entry pending buffer, so that the conversions appending
// byte by byte insert into the buffers one block at a time; runs longer than the pending buffer
// go in directly. The writer's end (Tell) is the buffers' insert position plus the pending
// entries; the buffers hold everything before the insert position.
//
// A write that cannot be completed raises plat::CMemoryException (the conversions catch it and
// fail). The writer does not own its buffers.

#include <array>
#include <cstdint>
#include <span>

#include "platform/util/growable_buffer.h"

namespace vlk {

class CStoredTextWriter {
public:
    static constexpr uint32_t kPendingSize = 128;

    // Binds both buffers when each is non-null and of its element size (1 and 4); insert
    // position and pending count 0 in every case. Answers whether a byte buffer is bound.
    bool Attach(plat::GrowableBuffer* bytes, plat::GrowableBuffer* words);
    // Takes over the other writer's buffers, position and pending entries.
    void Assign(const CStoredTextWriter& other);

    uint32_t Tell() const { return position_ + pending_; }
    uint32_t Position() const { return position_; }
    uint32_t Pending() const { return pending_; }

    // Appends one entry (word 0 without one); answers its index in the pending buffer.
    uint32_t PutByte(uint8_t byte, uint32_t word = 0);
    // Appends the entries (words.size() == bytes.size()); more than 128 go straight into the
    // buffers.
    void PutBytes(std::span<const uint8_t> bytes, std::span<const uint32_t> words);
    // The same with a zero word for every byte.
    void PutBytesZeroWords(std::span<const uint8_t> bytes);

    // Flushes, then inserts the entries before buffer position p; the insert position moves
    // on by their count.
    void InsertAt(uint32_t p, std::span<const uint8_t> bytes, std::span<const uint32_t> words);
    // Flushes, then removes n entries at p from both buffers; the insert position moves back.
    void DeleteAt(uint32_t p, uint32_t n);
    // Flushes, then copies from the buffers; the count copied.
    uint32_t ReadBytesAt(uint32_t p, std::span<uint8_t> out);
    uint32_t ReadWordsAt(uint32_t p, std::span<uint32_t> out);
    // Flushes, then overwrites words from p; raises unless all were written.
    void ReplaceWordsAt(uint32_t p, std::span<const uint32_t> words);

    // Inserts the pending entries at the insert position: the count flushed; 0 without a byte
    // buffer or with nothing pending.
    uint32_t Flush();
    // Inserts the entries before p into both buffers: their count, or 0 with both buffers as
    // they were when either could not take them all.
    uint32_t InsertArrays(uint32_t p, std::span<const uint8_t> bytes, std::span<const uint32_t> words);

    // Copies stored bytes from p, from the buffer before the insert position and from the
    // pending entries after it, without flushing; the count copied.
    uint32_t CopyBytes(uint32_t p, std::span<uint8_t> out) const;

private:
    // Makes room for n more pending entries; raises when a flush cannot make it.
    void MakeRoom(uint32_t n);
    void InsertDirect(std::span<const uint8_t> bytes, std::span<const uint32_t> words);

    plat::GrowableBuffer* bytes_ = nullptr;
    plat::GrowableBuffer* words_ = nullptr;
    uint32_t position_ = 0;
    uint32_t pending_ = 0;
    std::array<uint8_t, kPendingSize> pendingBytes_{};
    std::array<uint32_t, kPendingSize> pendingWords_{};
};

}  // namespace vlk
