/*
 * Moves a body of bytes between memory and a stream, either framed by a head of tag and length or
 * raw. Appends grow the body at its end. Reads and Assign start from Clear and then fill the body,
 * and takes walk a cursor through it by way of Claim, which does the bounds check and sets the
 * failed state. That state stays until Clear runs again, so a run of takes can be checked once at
 * its end.
 */
#include "control/frames/chunk_buffer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "control/fileio/storage_calls.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

using plat::ByteOrder;

// Reads exactly count bytes into out; false on an error or a short read.
[[nodiscard]] bool ReadExactly(plat::IStream* stream, uint8_t* out, uint32_t count) {
    uint32_t read = 0;
    return plat::Succeeded(ReadStream(stream, out, count, &read)) && read == count;
}

[[nodiscard]] bool WriteExactly(plat::IStream* stream, const uint8_t* bytes, size_t count) {
    uint32_t written = 0;
    return plat::Succeeded(WriteStream(stream, bytes, static_cast<uint32_t>(count), &written)) && written == count;
}

// Bytes read at once by ReadRaw, so that the buffer grows only with what the stream gives.
constexpr size_t kRawPiece = 4096;

}  // namespace

CChunkBuffer::CChunkBuffer(size_t capacity) { data_.reserve(capacity); }

void CChunkBuffer::Clear() {
    data_.clear();
    cursor_ = 0;
    ok_ = true;
}

void CChunkBuffer::AppendByte(uint8_t value) { data_.push_back(value); }

void CChunkBuffer::AppendU16(uint16_t value) {
    std::array<uint8_t, 2> bytes{};
    plat::StoreBig(bytes.data(), value);
    AppendBytes(bytes);
}

void CChunkBuffer::AppendU32(uint32_t value) {
    std::array<uint8_t, 4> bytes{};
    plat::StoreBig(bytes.data(), value);
    AppendBytes(bytes);
}

void CChunkBuffer::AppendBytes(std::span<const uint8_t> bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

void CChunkBuffer::AppendUnits(std::span<const char16_t> units) {
    for (const char16_t unit : units) AppendU16(static_cast<uint16_t>(unit));
}

size_t CChunkBuffer::WriteChunk(plat::IStream* stream, FrameChunkTag tag) const {
    return WriteChunk(stream, ChunkTagValue(tag));
}

size_t CChunkBuffer::WriteChunk(plat::IStream* stream, uint16_t tag) const {
    // Tested before anything is written, so an oversized body leaves the stream untouched and the
    // length below fits its 16 bits.
    if (data_.size() > kMaxBody) return 0;
    std::array<uint8_t, kHeadSize> head{};
    plat::StoreBig(head.data(), tag);
    plat::StoreBig(head.data() + 2, static_cast<uint16_t>(data_.size()));
    if (!WriteExactly(stream, head.data(), head.size())) return 0;
    // An empty body is a head alone and answers 4, which keeps 0 for failure. When the body's
    // write fails, the head has already gone to the stream.
    if (!data_.empty() && !WriteExactly(stream, data_.data(), data_.size())) return 0;
    return kHeadSize + data_.size();
}

size_t CChunkBuffer::WriteRaw(plat::IStream* stream) const {
    if (data_.empty()) return 0;
    return WriteExactly(stream, data_.data(), data_.size()) ? data_.size() : 0;
}

bool CChunkBuffer::ReadChunk(plat::IStream* stream, uint16_t& tag) {
    Clear();
    std::array<uint8_t, kHeadSize> head{};
    if (!ReadExactly(stream, head.data(), static_cast<uint32_t>(head.size()))) {
        ok_ = false;
        return false;
    }
    tag = plat::LoadBig<uint16_t>(head.data());
    const uint16_t length = plat::LoadBig<uint16_t>(head.data() + 2);
    // The length is at most 65535, so the body is sized at once, unlike in ReadRaw, where count
    // has no such bound.
    data_.resize(length);
    if (length != 0 && !ReadExactly(stream, data_.data(), length)) {
        Clear();
        ok_ = false;
        return false;
    }
    return true;
}

bool CChunkBuffer::ReadRaw(plat::IStream* stream, size_t count) {
    Clear();
    while (data_.size() < count) {
        const size_t at = data_.size();
        // A count of 10000 is read as pieces of 4096, 4096 and 1808 bytes.
        const size_t piece = std::min(kRawPiece, count - at);
        data_.resize(at + piece);
        if (!ReadExactly(stream, data_.data() + at, static_cast<uint32_t>(piece))) {
            Clear();
            ok_ = false;
            return false;
        }
    }
    return true;
}

void CChunkBuffer::Assign(std::span<const uint8_t> bytes) {
    // This empties the body before the copy, so bytes must not view this buffer's own body.
    Clear();
    AppendBytes(bytes);
}

const uint8_t* CChunkBuffer::Claim(size_t count) {
    // Comparing with what remains, not adding count to the cursor, cannot overflow. A refused
    // claim leaves the cursor where it was.
    if (!ok_ || count > GetRemaining()) {
        ok_ = false;
        return nullptr;
    }
    const uint8_t* at = data_.data() + cursor_;
    cursor_ += count;
    return at;
}

uint8_t CChunkBuffer::TakeByte() {
    const uint8_t* at = Claim(1);
    return at ? *at : 0;
}

uint16_t CChunkBuffer::TakeU16() {
    const uint8_t* at = Claim(2);
    return at ? plat::LoadBig<uint16_t>(at) : 0;
}

uint32_t CChunkBuffer::TakeU32() {
    const uint8_t* at = Claim(4);
    return at ? plat::LoadBig<uint32_t>(at) : 0;
}

bool CChunkBuffer::TakeBytes(std::span<uint8_t> out) {
    const uint8_t* at = Claim(out.size());
    if (at && !out.empty()) std::memcpy(out.data(), at, out.size());
    return at != nullptr;
}

bool CChunkBuffer::TakeUnits(std::span<char16_t> out) {
    // Tested for all units before the first is taken, so a failure leaves out and the cursor
    // unchanged. Halving the rest avoids doubling out.size(), which could overflow: 7 bytes left
    // hold 3 units.
    if (!ok_ || out.size() > GetRemaining() / 2) {
        ok_ = false;
        return false;
    }
    for (char16_t& unit : out) unit = static_cast<char16_t>(TakeU16());
    return true;
}

bool CChunkBuffer::Skip(size_t count) { return Claim(count) != nullptr; }

}  // namespace vlk
