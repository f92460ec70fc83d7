/*
 * Keeps a growable run of bytes in which numbers are stored big-endian, with one cursor shared by
 * puts and gets. Create or a successful Create-and-load must supply the array first; without it
 * the operations report failure. Puts insert at the cursor, gets read from it, and both move it
 * on; patches overwrite at a given offset and leave it alone. The whole content can be written to
 * a stream or replaced from one. size_ mirrors the length of the array and has to change with it.
 */
#include "control/textstore/byte_record_buffer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Bytes read from a stream per step while a buffer is filled.
constexpr uint32_t kReadStep = 0x10000;

template <class Value>
[[nodiscard]] bool Encode(const Value* values, uint32_t n, std::vector<uint8_t>& bytes) {
    try {
        // The count is widened before the multiplication, so the product is not computed in 32
        // bits where size_t is larger.
        bytes.resize(size_t{n} * sizeof(Value));
    } catch (const std::bad_alloc&) {
        return false;
    }
    plat::StoreInts<plat::ByteOrder::kBig>(bytes.data(), std::span<const Value>(values, n));
    return true;
}

}  // namespace

bool CByteRecordBuffer::Create() {
    try {
        // The old array is replaced only once the new one exists, so a failed allocation leaves
        // the buffer as it was.
        array_ = std::make_unique<plat::ByteArray>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_ = cursor_ = 0;
    return true;
}

void CByteRecordBuffer::Free() {
    array_.reset();
    size_ = cursor_ = 0;
}

template <class Value>
bool CByteRecordBuffer::PutValues(const Value* values, uint32_t n) {
    std::vector<uint8_t> bytes;
    if (!array_ || !Encode(values, n, bytes)) return false;
    const auto count = static_cast<uint32_t>(bytes.size());
    if (count == 0) return true;
    // Bytes behind the cursor are kept and move up; nothing is overwritten. If only part is
    // inserted, cursor and size still advance by that part and the result is false.
    const uint32_t inserted = array_->Insert(cursor_, bytes.data(), count);
    cursor_ += inserted;
    size_ += inserted;
    return inserted == count;
}

bool CByteRecordBuffer::PutByte(uint8_t value) { return PutValues(&value, 1); }
bool CByteRecordBuffer::PutU16(uint16_t value) { return PutValues(&value, 1); }
bool CByteRecordBuffer::PutU32(uint32_t value) { return PutValues(&value, 1); }
bool CByteRecordBuffer::PutU16s(const uint16_t* values, uint16_t n) { return PutValues(values, n); }

template <class Value>
bool CByteRecordBuffer::GetValues(Value* values, uint32_t n) {
    if (!array_) return false;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t{n} * sizeof(Value));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto count = static_cast<uint32_t>(bytes.size());
    // Testing the cursor against the size first keeps the subtraction from wrapping. With size 10
    // and cursor 8, a 32-bit read finds 2 bytes left, fails and leaves the cursor at 8.
    if (cursor_ > size_ || size_ - cursor_ < count || array_->Read(cursor_, bytes.data(), count) != count) {
        return false;
    }
    plat::LoadInts<plat::ByteOrder::kBig>(bytes.data(), std::span<Value>(values, n));
    cursor_ += count;
    return true;
}

bool CByteRecordBuffer::GetByte(uint8_t& value) { return GetValues(&value, 1); }
bool CByteRecordBuffer::GetU16(uint16_t& value) { return GetValues(&value, 1); }
bool CByteRecordBuffer::GetU32(uint32_t& value) { return GetValues(&value, 1); }
bool CByteRecordBuffer::GetU16s(uint16_t* values, uint32_t n) { return GetValues(values, n); }

template <class Value>
bool CByteRecordBuffer::PatchValues(uint32_t offset, const Value* values, uint32_t n) {
    std::vector<uint8_t> bytes;
    // The offset is checked here so that size_ - offset below cannot wrap. With size 10 and offset
    // 8, one 16-bit value fits and one 32-bit value does not.
    if (!array_ || offset > size_ || !Encode(values, n, bytes)) return false;
    const auto count = static_cast<uint32_t>(bytes.size());
    // A patch that would run past the size changes nothing.
    if (count > size_ - offset) return false;
    return array_->Overwrite(offset, bytes.data(), count) == count;
}

bool CByteRecordBuffer::PatchU16s(uint32_t offset, const uint16_t* values, uint32_t n) {
    return PatchValues(offset, values, n);
}

bool CByteRecordBuffer::PatchU32s(uint32_t offset, const uint32_t* values, uint32_t n) {
    return PatchValues(offset, values, n);
}

uint32_t CByteRecordBuffer::WriteToStream(plat::IStream* stream, bool clear) {
    if (!array_ || stream == nullptr) return 0;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The copy starts at byte 0 wherever the cursor stands, and the cursor does not move.
    if (array_->Read(0, bytes.data(), size_) != size_) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(bytes.data(), size_, &written)) || written != size_) return 0;
    // Clearing waits until the stream has taken every byte, so a failed write loses nothing. The
    // array itself stays, and the buffer can be filled again without Create.
    if (clear) {
        array_->Clear();
        size_ = cursor_ = 0;
    }
    return written;
}

// The result 0 stands for failure, but also for n of 0, which succeeds and replaces the old
// content with an empty array.
uint32_t CByteRecordBuffer::ReadFromStream(plat::IStream* stream, uint32_t n) {
    if (!array_ || stream == nullptr) return 0;
    // The bytes go into an array of their own, which replaces the old one only when whole.
    try {
        auto filled = std::make_unique<plat::ByteArray>();
        // Reading in steps limits the temporary memory: 150000 bytes arrive as 65536, 65536 and
        // 18928.
        std::vector<uint8_t> step(std::min(n, kReadStep));
        for (uint32_t done = 0; done < n;) {
            const uint32_t ask = std::min<uint32_t>(n - done, static_cast<uint32_t>(step.size()));
            uint32_t read = 0;
            // A short read counts as failure and the old content stays, though the stream may
            // already have moved on.
            if (plat::Failed(stream->Read(step.data(), ask, &read)) || read != ask ||
                filled->Append(step.data(), ask) != ask) {
                return 0;
            }
            done += ask;
        }
        array_ = std::move(filled);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The cursor returns to the start so that the next get reads the first loaded byte.
    cursor_ = 0;
    size_ = n;
    return n;
}

}  // namespace vlk
