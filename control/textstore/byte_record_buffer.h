#pragma once
// A whole record stream built or parsed in memory: a growable byte array with a put/get
// cursor, moved to or from a stream in one transfer. Numbers go most significant byte first.
// The link streams use it because they patch a length near the start once the body is
// written.
//
// Every operation returns true (1) for success and false (0) for failure and raises nothing;
// each fails while the buffer has no array.

#include <cstdint>
#include <memory>

#include "platform/storage/storage.h"
#include "platform/util/record_array.h"

namespace vlk {

class CByteRecordBuffer {
public:
    CByteRecordBuffer() = default;
    CByteRecordBuffer(const CByteRecordBuffer&) = delete;
    CByteRecordBuffer& operator=(const CByteRecordBuffer&) = delete;

    // Makes the empty array.
    [[nodiscard]] bool Create();
    void Free();

    uint32_t GetSize() const { return size_; }
    uint32_t GetCursor() const { return cursor_; }
    void SetCursor(uint32_t cursor) { cursor_ = cursor; }

    // Inserted at the cursor; the cursor and the size advance.
    [[nodiscard]] bool PutByte(uint8_t value);
    [[nodiscard]] bool PutU16(uint16_t value);
    [[nodiscard]] bool PutU32(uint32_t value);
    [[nodiscard]] bool PutU16s(const uint16_t* values, uint16_t n);
    [[nodiscard]] bool PutU16Pair(uint16_t a, uint16_t b) { return PutU16(a) && PutU16(b); }
    [[nodiscard]] bool PutU16U32(uint16_t a, uint32_t b) { return PutU16(a) && PutU32(b); }

    // Read at the cursor, which advances; it stays where it was when too few bytes are left.
    [[nodiscard]] bool GetByte(uint8_t& value);
    [[nodiscard]] bool GetU16(uint16_t& value);
    [[nodiscard]] bool GetU32(uint32_t& value);
    [[nodiscard]] bool GetU16s(uint16_t* values, uint32_t n);
    [[nodiscard]] bool GetU16Pair(uint16_t& a, uint16_t& b) { return GetU16(a) && GetU16(b); }
    [[nodiscard]] bool GetU16U32(uint16_t& a, uint32_t& b) { return GetU16(a) && GetU32(b); }

    // Overwrite bytes at an offset; false, with nothing changed, when they would not all lie
    // within the size. The cursor and the size stay.
    [[nodiscard]] bool PatchU16s(uint32_t offset, const uint16_t* values, uint32_t n);
    [[nodiscard]] bool PatchU32s(uint32_t offset, const uint32_t* values, uint32_t n);

    // Writes all bytes in one write; the size when every byte was written, else 0. With clear
    // set, a successful write empties the buffer.
    [[nodiscard]] uint32_t WriteToStream(plat::IStream* stream, bool clear);
    // Into a new buffer: n bytes of the stream at offset 0, the cursor at 0; n, or 0 with the
    // buffer unchanged when the stream holds fewer. The array grows only as bytes arrive.
    [[nodiscard]] uint32_t ReadFromStream(plat::IStream* stream, uint32_t n);

private:
    template <class Value>
    [[nodiscard]] bool PutValues(const Value* values, uint32_t n);
    template <class Value>
    [[nodiscard]] bool GetValues(Value* values, uint32_t n);
    template <class Value>
    [[nodiscard]] bool PatchValues(uint32_t offset, const Value* values, uint32_t n);

    std::unique_ptr<plat::ByteArray> array_;
    uint32_t size_ = 0;
    uint32_t cursor_ = 0;
};

}  // namespace vlk
