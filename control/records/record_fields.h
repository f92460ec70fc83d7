#pragma once
// One record body in memory, kept byte for byte in its stream form in a growable buffer of the
// caller's: u16 field count N, N 10-byte descriptors (u16 unit size, u32 data offset, u32 byte
// length; unit size 0 marks an empty placeholder) and the data area, all little-endian. Field
// data are addressed in whole units. The object never creates or frees its buffer.
//
// A body read from outside is checked before it is kept: every field lies inside the data
// area, holds whole units, and starts no earlier than the previous field ends, so that every
// later edit keeps each field inside the buffer.

#include <cstdint>
#include <span>

#include "platform/storage/storage.h"
#include "platform/util/growable_buffer.h"
#include "platform/util/local_file.h"

namespace vlk {

inline constexpr uint32_t kRecordFieldDescriptorSize = 10;
inline constexpr uint16_t kMaxRecordFieldIndex = 0x7FFF;

class CRecordFields {
public:
    CRecordFields() = default;
    CRecordFields(const CRecordFields&) = delete;
    CRecordFields& operator=(const CRecordFields&) = delete;

    // Gives back the buffer and forgets it; the field count stays as it was.
    plat::GrowableBuffer* Detach();
    // 0 for null. With readCount the count is taken from the buffer's first two bytes (0, and
    // nothing attached, when they cannot be read or the body they start is not consistent);
    // without it the count is 0 and the buffer is not touched.
    [[nodiscard]] int Attach(plat::GrowableBuffer* buffer, bool readCount);
    // Empties the buffer and writes the count 0.
    [[nodiscard]] int Reset();

    // Reads a body of length bytes from the stream: length, with *result 1, or 0 with *result
    // the failure (-2 bad data, -7 the buffer cannot grow, the mapped storage error of a failed
    // read); a failure leaves an empty buffer and count 0. result may be null.
    [[nodiscard]] uint32_t ReadBody(plat::IStream* stream, uint32_t length, int32_t* result);
    // The same from a file (a short read is -2).
    [[nodiscard]] uint32_t ReadBodyFromFile(plat::LocalFile& file, uint32_t length, int32_t* result);
    // Writes the body at the stream's position: the bytes written (2 + 10 N + data) with *result
    // 1, or 0 with -9 (no fields), -3 (inconsistent buffer) or the mapped storage error.
    [[nodiscard]] uint32_t WriteBody(plat::IStream* stream, int32_t* result) const;

    uint16_t FieldCount() const { return buffer_ != nullptr ? count_ : 0; }
    [[nodiscard]] int GetFieldCount(uint16_t* count) const;

    // Makes field i exist with the unit size and no data: fills an empty placeholder, appends
    // the field, or appends placeholders up to it first. 0 for unit size 0, i above 0x7FFF or a
    // field that has a unit size already.
    [[nodiscard]] int DefineField(uint16_t i, uint16_t unitSize);
    // 1 when i is below the count and field i has a unit size.
    int HasField(uint16_t i) const;
    // Units in field i; 0 for an index out of range or a placeholder.
    uint32_t UnitCount(uint16_t i) const;
    [[nodiscard]] int GetUnitCount(uint16_t i, uint32_t* count) const;
    // The unit size of field i; 0 for an index out of range or a placeholder.
    uint16_t UnitSize(uint16_t i) const;

    // Copies up to count units from unit first into destination (which holds count units);
    // the units copied.
    uint32_t GetField(uint16_t i, uint32_t first, uint32_t count, std::span<uint8_t> destination) const;
    // Inserts count units of source before unit at (at may be the field's unit count): count,
    // or 0 with the body unchanged.
    [[nodiscard]] uint32_t InsertUnits(uint16_t i, uint32_t at, uint32_t count, std::span<const uint8_t> source);
    // Removes up to count units from unit first; the units removed.
    uint32_t RemoveUnits(uint16_t i, uint32_t first, uint32_t count);
    // Removes every unit of field i; the units removed.
    uint32_t ClearField(uint16_t i);
    // GetField, then RemoveUnits of the units copied.
    uint32_t TakeUnits(uint16_t i, uint32_t first, uint32_t count, std::span<uint8_t> destination);
    // Removes field i's data (0 when it holds none); the last field goes with the placeholders
    // that then end the list, any other becomes an empty placeholder.
    [[nodiscard]] int RemoveField(uint16_t i);

    // The buffer attached, or null.
    const plat::GrowableBuffer* Buffer() const { return buffer_; }

private:
    struct Descriptor {
        uint16_t unitSize = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    size_t DataStart() const;
    bool ReadDescriptor(uint16_t i, Descriptor& out) const;
    bool WriteDescriptor(uint16_t i, const Descriptor& descriptor);
    bool WriteCount(uint16_t count);
    // Descriptor of a field with a unit size; false for an index out of range or a placeholder.
    bool FieldWithUnits(uint16_t i, Descriptor& out) const;
    // Adds delta (which may be negative) to the offsets of every field after i.
    bool ShiftLaterOffsets(uint16_t i, int64_t delta);
    bool AppendFields(uint16_t unitSize, uint32_t n);
    // Whether the buffer holds a consistent body of count fields.
    bool BodyIsConsistent(uint16_t count) const;
    void Fail(int32_t code, int32_t* result);

    plat::GrowableBuffer* buffer_ = nullptr;
    uint16_t count_ = 0;
};

}  // namespace vlk
