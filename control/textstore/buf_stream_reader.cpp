/*
 * Turns a source of raw bytes into big-endian values through one small buffer. Reads take bytes at
 * position_ and call Refill when too few are left; Refill asks the derived class for more through
 * ReadFromSource, where 0 means that nothing more comes. Fixed-size reads go through Require and
 * throw when the source runs dry, while counted reads share ReadItems and return what they got.
 * Since bytes are fetched ahead, the source usually stands further on than the values handed out.
 */
#include "control/textstore/buf_stream_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/util/byte_order.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/wide_string.h"
#include "platform/base/exceptions.h"

namespace vlk {

// Callers here refill only when the unread bytes are fewer than one value, so there is room to ask
// for. A refill on a full buffer would ask for 0 bytes and be taken for the end of the source.
void CBufStreamBase::Refill(bool mustHave) {
    const uint32_t unread = fill_ - position_;
    // The two ranges can overlap, which memmove allows and memcpy does not.
    std::memmove(buffer_, buffer_ + position_, unread);
    position_ = 0;
    fill_ = unread;
    const uint32_t received = ReadFromSource(buffer_ + unread, kBufferSize - unread);
    if (received == 0) {
        // Leftover bytes of an incomplete value are dropped along with the rest.
        fill_ = 0;
        if (mustHave) throw plat::CArchiveException(plat::CArchiveException::genericException);
        return;
    }
    fill_ += std::min(received, kBufferSize - unread);
}

void CBufStreamBase::Require(uint32_t bytes) {
    // A source that hands out fewer bytes than asked is asked again until the value is whole.
    while (fill_ - position_ < bytes) Refill(true);
}

uint8_t CBufStreamBase::ReadByte() {
    Require(1);
    return buffer_[position_++];
}

uint16_t CBufStreamBase::ReadU16() {
    Require(2);
    const uint16_t value = plat::LoadBig<uint16_t>(buffer_ + position_);
    position_ += 2;
    return value;
}

uint32_t CBufStreamBase::ReadU32() {
    Require(4);
    const uint32_t value = plat::LoadBig<uint32_t>(buffer_ + position_);
    position_ += 4;
    return value;
}

template <class TakeFn>
uint32_t CBufStreamBase::ReadItems(uint32_t itemSize, uint32_t n, TakeFn take) {
    uint32_t done = 0;
    while (done < n) {
        // Only whole items are taken. With 7 unread bytes and 4-byte items, one item is handed
        // over and the other 3 bytes wait for Refill to move them to the front.
        uint32_t available = (fill_ - position_) / itemSize;
        if (available == 0) {
            Refill(false);
            available = (fill_ - position_) / itemSize;
            if (available == 0) break;
        }
        const uint32_t count = std::min(available, n - done);
        take(buffer_ + position_, done, count);
        position_ += count * itemSize;
        done += count;
    }
    return done;
}

uint32_t CBufStreamBase::ReadChars(char16_t* units, uint32_t n) {
    return ReadItems(2, n, [units](const uint8_t* bytes, uint32_t at, uint32_t count) {
        plat::LoadInts<plat::ByteOrder::kBig>(bytes, std::span<char16_t>(units + at, count));
    });
}

uint32_t CBufStreamBase::ReadBytes(void* buffer, uint32_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    return ReadItems(1, n, [out](const uint8_t* bytes, uint32_t at, uint32_t count) {
        std::memcpy(out + at, bytes, count);
    });
}

uint32_t CBufStreamBase::ReadU32Array(uint32_t* values, uint32_t n) {
    return ReadItems(4, n, [values](const uint8_t* bytes, uint32_t at, uint32_t count) {
        plat::LoadInts<plat::ByteOrder::kBig>(bytes, std::span<uint32_t>(values + at, count));
    });
}

void CBufStreamBase::ReadCountedString(CWString& string) {
    constexpr uint32_t kChunkUnits = 128;
    const uint32_t count = ReadU32();
    // The string is freed before the count is checked and assigned only after the last unit has
    // arrived, so an exception in between never leaves a partly read string.
    string.Free();
    if (count > static_cast<uint32_t>(CWString::kMaxCapacity)) {
        throw plat::CArchiveException(plat::CArchiveException::badSchema);
    }
    // The units gather in a buffer that grows geometrically with the units that arrive: a long
    // string takes linear time and memory only for what the source really holds.
    std::u16string units;
    char16_t chunk[kChunkUnits];
    try {
        for (uint32_t done = 0; done < count;) {
            // A count of 300 is read as 128, 128 and 44 units.
            const uint32_t ask = std::min(kChunkUnits, count - done);
            const uint32_t got = ReadChars(chunk, ask);
            if (got != ask) throw plat::CArchiveException(plat::CArchiveException::endOfFile);
            units.append(chunk, got);
            done += got;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on as the class library's own exception, like the other
        // failures of this reader.
        throw plat::CMemoryException();
    }
    string.Assign(units.data(), static_cast<int32_t>(units.size()));
}

void CBufStreamBase::ReadSz(char16_t* units, uint32_t capacity) {
    // The capacity includes the closing 0 unit, so 4 units hold at most 3 characters. On failure
    // the units read so far stay in the buffer.
    for (uint32_t at = 0; at < capacity; ++at) {
        units[at] = ReadU16();
        if (units[at] == 0) return;
    }
    throw plat::CArchiveException(plat::CArchiveException::badIndex);
}

uint32_t CBufStreamReader::ReadFromSource(uint8_t* into, uint32_t n) {
    if (stream_ == nullptr) return 0;
    uint32_t read = 0;
    // A failed read yields 0 even if the stream reported some bytes, which Refill then treats as
    // the end.
    if (plat::Failed(stream_->Read(into, n, &read))) return 0;
    return std::min(read, n);
}

uint32_t CSegmentReader::ReadFromSource(uint8_t* into, uint32_t n) {
    return segments_ == nullptr ? 0 : segments_->Read(into, n);
}

uint32_t CByteSpanReader::ReadFromSource(uint8_t* into, uint32_t n) {
    const auto count = static_cast<uint32_t>(std::min<size_t>(n, bytes_.size()));
    if (count > 0) std::memcpy(into, bytes_.data(), count);
    // The span shrinks from the front by what was handed out; once it is empty, each further call
    // returns 0.
    bytes_ = bytes_.subspan(count);
    return count;
}

}  // namespace vlk
