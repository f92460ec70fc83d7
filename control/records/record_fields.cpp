/*
 * Keeps a record body as one byte buffer in its stream form: a 16-bit field count, one descriptor
 * per field, then the fields' data in index order. Descriptor offsets count from the start of the
 * data, so adding or dropping descriptors leaves them valid, while a change in a field's length
 * moves the offsets of the fields behind it. A descriptor with unit size 0 is a placeholder that
 * holds an index open. The buffer is attached from outside and has to be there before fields can
 * be read or changed; count_ is the working copy of the stored count.
 */
#include "control/records/record_fields.h"

#include <algorithm>
#include <array>
#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kCountSize = 2;
constexpr uint32_t kCopyPieceSize = 256;

// Given the field count itself, this is the position just past the last descriptor, where the data
// starts; with no fields that is byte 2.
size_t DescriptorPosition(uint32_t i) { return kCountSize + size_t{kRecordFieldDescriptorSize} * i; }

int32_t ReadFromFile(plat::LocalFile& file, std::span<uint8_t> bytes) {
    size_t got = 0;
    if (file.Read(bytes, &got) != 0 || got != bytes.size()) return engine_result::kBadData;
    return engine_result::kOk;
}

}  // namespace

// Hands the buffer back without freeing it. count_ stays as it was, but the field calls test
// buffer_ before they rely on it.
plat::GrowableBuffer* CRecordFields::Detach() { return std::exchange(buffer_, nullptr); }

int CRecordFields::Attach(plat::GrowableBuffer* buffer, bool readCount) {
    if (buffer == nullptr || buffer->ElementSize() != 1) return 0;
    uint16_t count = 0;
    if (readCount) {
        std::array<uint8_t, kCountSize> bytes{};
        if (buffer->Read(0, bytes) != bytes.size()) return 0;
        count = plat::LoadLittle<uint16_t>(bytes.data());
    }
    // Set before the check because BodyIsConsistent reads descriptors through buffer_; an
    // inconsistent body clears it again.
    buffer_ = buffer;
    if (readCount && !BodyIsConsistent(count)) {
        buffer_ = nullptr;
        return 0;
    }
    count_ = count;
    return 1;
}

int CRecordFields::Reset() {
    if (buffer_ == nullptr) return 0;
    if (buffer_->Size() != 0) buffer_->Empty();
    count_ = 0;
    const std::array<uint8_t, kCountSize> zero{};
    return buffer_->Insert(0, zero) ? 1 : 0;
}

uint32_t CRecordFields::ReadBody(plat::IStream* stream, uint32_t length, int32_t* result) {
    if (stream == nullptr) {
        Fail(engine_result::kBadData, result);
        return 0;
    }
    return ReadBodyWith([stream](std::span<uint8_t> bytes) { return ReadRecordBytes(stream, bytes); }, length, result);
}

uint32_t CRecordFields::ReadBodyFromFile(plat::LocalFile& file, uint32_t length, int32_t* result) {
    return ReadBodyWith([&file](std::span<uint8_t> bytes) { return ReadFromFile(file, bytes); }, length, result);
}

// The source must fill the whole span it is given or answer an error code. The old body is emptied
// before the first read, so a failure leaves no fields and does not bring the earlier content
// back.
uint32_t CRecordFields::ReadBodyWith(const BodySource& read, uint32_t length, int32_t* result) {
    if (buffer_ == nullptr) {
        if (result != nullptr) *result = engine_result::kNoMemory;
        return 0;
    }
    buffer_->Empty();
    count_ = 0;
    if (length < kCountSize) {
        Fail(engine_result::kBadData, result);
        return 0;
    }
    std::array<uint8_t, kCopyPieceSize> piece{};
    const std::span<uint8_t> countBytes(piece.data(), kCountSize);
    if (const int32_t code = read(countBytes); code != engine_result::kOk) {
        Fail(code, result);
        return 0;
    }
    if (!buffer_->Insert(0, countBytes)) {
        Fail(engine_result::kNoMemory, result);
        return 0;
    }
    const uint16_t count = plat::LoadLittle<uint16_t>(piece.data());
    uint32_t remaining = length - kCountSize;
    for (uint32_t i = 0; i < count; ++i) {
        // Counting down from the stated length stops a field count that claims more descriptors
        // than the body has room for.
        if (remaining < kRecordFieldDescriptorSize) {
            Fail(engine_result::kBadData, result);
            return 0;
        }
        const std::span<uint8_t> descriptor(piece.data(), kRecordFieldDescriptorSize);
        if (const int32_t code = read(descriptor); code != engine_result::kOk) {
            Fail(code, result);
            return 0;
        }
        if (!buffer_->Insert(buffer_->Size(), descriptor)) {
            Fail(engine_result::kNoMemory, result);
            return 0;
        }
        remaining -= kRecordFieldDescriptorSize;
    }
    while (remaining > 0) {
        // Data goes through the one small array in pieces: 600 bytes remaining are copied as 256,
        // 256 and 88.
        const std::span<uint8_t> data(piece.data(), std::min(remaining, kCopyPieceSize));
        if (const int32_t code = read(data); code != engine_result::kOk) {
            Fail(code, result);
            return 0;
        }
        if (!buffer_->Insert(buffer_->Size(), data)) {
            Fail(engine_result::kNoMemory, result);
            return 0;
        }
        remaining -= static_cast<uint32_t>(data.size());
    }
    // count_ is still 0 here, so the count is passed in and taken over only once the descriptors
    // agree with the data.
    if (!BodyIsConsistent(count)) {
        Fail(engine_result::kBadData, result);
        return 0;
    }
    count_ = count;
    if (result != nullptr) *result = engine_result::kOk;
    return length;
}

uint32_t CRecordFields::WriteBody(plat::IStream* stream, int32_t* result) const {
    int32_t code = WriteBodyPieces(stream);
    if (result != nullptr) *result = code;
    // After a failure part of the body may already be in the stream; the 0 says that no complete
    // body was written.
    return code == engine_result::kOk ? static_cast<uint32_t>(buffer_->Size()) : 0;
}

int32_t CRecordFields::WriteBodyPieces(plat::IStream* stream) const {
    if (buffer_ == nullptr || count_ == 0) return kRecordNothingToWrite;
    if (stream == nullptr || buffer_->Size() < DataStart() || buffer_->Size() > UINT32_MAX) {
        return engine_result::kWriteFailed;
    }
    // The buffer holds the count and the descriptors in their stream form already.
    std::array<uint8_t, kCopyPieceSize> piece{};
    plat::StoreLittle<uint16_t>(piece.data(), count_);
    if (const int32_t code = WriteRecordBytes(stream, std::span(piece.data(), kCountSize)); code != engine_result::kOk) {
        return code;
    }
    for (size_t position = kCountSize; position < buffer_->Size();) {
        // Stepping one descriptor at a time from byte 2 lands exactly on DataStart(), and larger
        // pieces follow from there.
        const size_t want = position < DataStart() ? kRecordFieldDescriptorSize
                                                   : std::min<size_t>(kCopyPieceSize, buffer_->Size() - position);
        const std::span<uint8_t> bytes(piece.data(), want);
        if (buffer_->Read(position, bytes) != want) return engine_result::kWriteFailed;
        if (const int32_t code = WriteRecordBytes(stream, bytes); code != engine_result::kOk) return code;
        position += want;
    }
    return engine_result::kOk;
}

int CRecordFields::GetFieldCount(uint16_t* count) const {
    if (buffer_ == nullptr || count == nullptr) return 0;
    *count = count_;
    return 1;
}

int CRecordFields::DefineField(uint16_t i, uint16_t unitSize) {
    if (buffer_ == nullptr || unitSize == 0 || i > kMaxRecordFieldIndex) return 0;
    if (i < count_) {
        Descriptor descriptor;
        // An index below the count can be defined only where a placeholder stands; a field in use
        // is refused and left alone. The placeholder's offset is kept, since ShiftLaterOffsets has
        // moved it along with the others.
        if (!ReadDescriptor(i, descriptor) || descriptor.unitSize != 0) return 0;
        descriptor.unitSize = unitSize;
        descriptor.length = 0;
        return WriteDescriptor(i, descriptor) ? 1 : 0;
    }
    const uint16_t before = count_;
    // Placeholders fill the gap up to i: with 2 fields, defining field 5 adds placeholders 2, 3
    // and 4 and then the field itself, for a count of 6.
    if (!AppendFields(0, i - count_)) return 0;
    if (!AppendFields(unitSize, 1)) {
        DropDescriptorsFrom(before);
        return 0;
    }
    return 1;
}

int CRecordFields::HasField(uint16_t i) const {
    Descriptor descriptor;
    return FieldWithUnits(i, descriptor) ? 1 : 0;
}

uint32_t CRecordFields::UnitCount(uint16_t i) const {
    Descriptor descriptor;
    return FieldWithUnits(i, descriptor) ? descriptor.length / descriptor.unitSize : 0;
}

// Unlike UnitCount, this tells a missing field (0 returned) from one that is present but empty (1
// returned, count 0).
int CRecordFields::GetUnitCount(uint16_t i, uint32_t* count) const {
    Descriptor descriptor;
    if (count == nullptr || !FieldWithUnits(i, descriptor)) return 0;
    *count = descriptor.length / descriptor.unitSize;
    return 1;
}

uint16_t CRecordFields::UnitSize(uint16_t i) const {
    Descriptor descriptor;
    return FieldWithUnits(i, descriptor) ? descriptor.unitSize : 0;
}

uint32_t CRecordFields::GetField(uint16_t i, uint32_t first, uint32_t count, std::span<uint8_t> destination) const {
    Descriptor descriptor;
    if (count == 0 || !FieldWithUnits(i, descriptor)) return 0;
    // Worked out in 64 bits because index times unit size can exceed 32. With 2-byte units, a
    // field of 10 bytes, first 3, count 5 and a 7-byte destination, start is 6 and the least of 4,
    // 10 and 6 gives 4 bytes, or 2 units.
    const uint64_t start = uint64_t{first} * descriptor.unitSize;
    if (start >= descriptor.length) return 0;
    // Whole units only, and no more than the destination holds.
    const uint64_t bytes = std::min({uint64_t{descriptor.length} - start, uint64_t{count} * descriptor.unitSize,
                                     uint64_t{destination.size()} / descriptor.unitSize * descriptor.unitSize});
    const size_t copied = buffer_->Read(DataStart() + descriptor.offset + start, destination.first(bytes));
    return static_cast<uint32_t>(copied / descriptor.unitSize);
}

uint32_t CRecordFields::InsertUnits(uint16_t i, uint32_t at, uint32_t count, std::span<const uint8_t> source) {
    Descriptor descriptor;
    if (count == 0 || !FieldWithUnits(i, descriptor)) return 0;
    const uint64_t start = uint64_t{at} * descriptor.unitSize;
    const uint64_t bytes = uint64_t{count} * descriptor.unitSize;
    // Inserting right at the field's end appends; any position beyond is refused. The size limit
    // keeps offsets and lengths within their 32-bit descriptor entries.
    if (start > descriptor.length || bytes > source.size() || buffer_->Size() + bytes > UINT32_MAX) return 0;
    if (!buffer_->Insert(DataStart() + descriptor.offset + start, source.first(bytes))) return 0;
    descriptor.length += static_cast<uint32_t>(bytes);
    // Rewriting descriptors inside the buffer cannot fail once the insertion succeeded.
    (void)WriteDescriptor(i, descriptor);
    // Data lies in field order, so the fields behind i have moved by the inserted bytes. The
    // offset of i is unchanged because its data still starts at the same place.
    ShiftLaterOffsets(i, static_cast<int64_t>(bytes));
    return count;
}

uint32_t CRecordFields::RemoveUnits(uint16_t i, uint32_t first, uint32_t count) {
    Descriptor descriptor;
    if (count == 0 || !FieldWithUnits(i, descriptor)) return 0;
    const uint64_t start = uint64_t{first} * descriptor.unitSize;
    if (start >= descriptor.length) return 0;
    const uint32_t units = static_cast<uint32_t>(
        std::min<uint64_t>(count, (descriptor.length - start) / descriptor.unitSize));
    const uint32_t bytes = units * descriptor.unitSize;
    const size_t removed = buffer_->Remove(DataStart() + descriptor.offset + start, bytes);
    // Follows the bytes really removed and not those asked for, so the descriptor stays in step
    // with the buffer.
    descriptor.length -= static_cast<uint32_t>(removed);
    (void)WriteDescriptor(i, descriptor);
    ShiftLaterOffsets(i, -static_cast<int64_t>(removed));
    return static_cast<uint32_t>(removed / descriptor.unitSize);
}

uint32_t CRecordFields::ClearField(uint16_t i) { return RemoveUnits(i, 0, UnitCount(i)); }

uint32_t CRecordFields::TakeUnits(uint16_t i, uint32_t first, uint32_t count, std::span<uint8_t> destination) {
    // Copies first and then removes just the units that were copied, so a small destination leaves
    // the rest in the field.
    const uint32_t copied = GetField(i, first, count, destination);
    return copied == 0 ? 0 : RemoveUnits(i, first, copied);
}

int CRecordFields::RemoveField(uint16_t i) {
    if (ClearField(i) == 0) return 0;
    // A field with others behind it becomes a placeholder, since dropping its descriptor would
    // renumber them.
    if (i + 1 < count_) {
        Descriptor descriptor;
        if (!ReadDescriptor(i, descriptor)) return 0;
        descriptor.unitSize = 0;
        descriptor.length = 0;
        return WriteDescriptor(i, descriptor) ? 1 : 0;
    }
    // The last field goes with the placeholders just before it.
    uint16_t keep = i;
    Descriptor descriptor;
    while (keep > 0 && ReadDescriptor(keep - 1, descriptor) && descriptor.unitSize == 0) --keep;
    // With unit sizes 2, 0, 0 and 4, removing field 3 walks keep back to 1, which leaves field 0
    // alone.
    DropDescriptorsFrom(keep);
    return 1;
}

size_t CRecordFields::DataStart() const { return DescriptorPosition(count_); }

// The index is not compared with count_, because BodyIsConsistent reads descriptors before count_
// is set; other callers check the index themselves.
bool CRecordFields::ReadDescriptor(uint16_t i, Descriptor& out) const {
    std::array<uint8_t, kRecordFieldDescriptorSize> bytes{};
    if (buffer_ == nullptr || buffer_->Read(DescriptorPosition(i), bytes) != bytes.size()) return false;
    out.unitSize = plat::LoadLittle<uint16_t>(bytes.data());
    out.offset = plat::LoadLittle<uint32_t>(bytes.data() + 2);
    out.length = plat::LoadLittle<uint32_t>(bytes.data() + 6);
    return true;
}

bool CRecordFields::WriteDescriptor(uint16_t i, const Descriptor& descriptor) {
    const std::array<uint8_t, kRecordFieldDescriptorSize> bytes = EncodeDescriptor(descriptor);
    return buffer_->Overwrite(DescriptorPosition(i), bytes) == bytes.size();
}

// Unit size at byte 0, offset at 2 and length at 6, the same layout ReadDescriptor expects and the
// one WriteBodyPieces copies out unchanged.
std::array<uint8_t, kRecordFieldDescriptorSize> CRecordFields::EncodeDescriptor(const Descriptor& descriptor) {
    std::array<uint8_t, kRecordFieldDescriptorSize> bytes{};
    plat::StoreLittle<uint16_t>(bytes.data(), descriptor.unitSize);
    plat::StoreLittle<uint32_t>(bytes.data() + 2, descriptor.offset);
    plat::StoreLittle<uint32_t>(bytes.data() + 6, descriptor.length);
    return bytes;
}

bool CRecordFields::WriteCount(uint16_t count) {
    std::array<uint8_t, kCountSize> bytes{};
    plat::StoreLittle<uint16_t>(bytes.data(), count);
    if (buffer_->Overwrite(0, bytes) != bytes.size()) return false;
    count_ = count;
    return true;
}

bool CRecordFields::FieldWithUnits(uint16_t i, Descriptor& out) const {
    // Placeholders fail the last test, which also keeps callers from dividing by a unit size of 0.
    return buffer_ != nullptr && i < count_ && ReadDescriptor(i, out) && out.unitSize != 0;
}

void CRecordFields::ShiftLaterOffsets(uint16_t i, int64_t delta) {
    // Placeholders are shifted as well, so offsets stay in ascending order. The wider j cannot
    // wrap when i is the largest 16-bit index.
    for (uint32_t j = uint32_t{i} + 1; j < count_; ++j) {
        Descriptor descriptor;
        if (!ReadDescriptor(static_cast<uint16_t>(j), descriptor)) return;
        descriptor.offset = static_cast<uint32_t>(descriptor.offset + delta);
        (void)WriteDescriptor(static_cast<uint16_t>(j), descriptor);
    }
}

bool CRecordFields::AppendFields(uint16_t unitSize, uint32_t n) {
    if (n == 0) return true;
    // A buffer emptied by a failed read lacks even the count, so Reset writes it first. The
    // rollback mark below is taken afterwards because Reset clears count_.
    if (buffer_->Size() < kCountSize && Reset() == 0) return false;
    Descriptor last;
    const uint32_t end = count_ > 0 && ReadDescriptor(count_ - 1, last) ? last.offset + last.length : 0;
    const uint16_t before = count_;
    for (uint32_t k = 0; k < n; ++k) {
        const std::array<uint8_t, kRecordFieldDescriptorSize> bytes = EncodeDescriptor({unitSize, end, 0});
        // The descriptor goes in between the existing descriptors and the data. Raising the count
        // at once moves DataStart() on, so the next one lands behind it.
        if (!buffer_->Insert(DataStart(), bytes) || !WriteCount(count_ + 1)) {
            DropDescriptorsFrom(before);
            return false;
        }
    }
    return true;
}

void CRecordFields::DropDescriptorsFrom(uint16_t keep) {
    if (keep >= count_) return;
    // Takes out descriptors and no data, so the dropped fields must be empty. It runs before
    // WriteCount because count_ determines how many bytes go.
    buffer_->Remove(DescriptorPosition(keep), DescriptorPosition(count_) - DescriptorPosition(keep));
    (void)WriteCount(keep);
}

bool CRecordFields::BodyIsConsistent(uint16_t count) const {
    const size_t dataStart = DescriptorPosition(count);
    if (buffer_->Size() < dataStart) return false;
    const uint64_t dataSize = buffer_->Size() - dataStart;
    uint64_t previousEnd = 0;
    for (uint32_t i = 0; i < count; ++i) {
        Descriptor descriptor;
        if (!ReadDescriptor(static_cast<uint16_t>(i), descriptor)) return false;
        // Summed in 64 bits so that a large offset and length cannot wrap into range. For 20 data
        // bytes, offset 0 length 8 and offset 8 length 12 pass, while a second offset of 6
        // overlaps and fails. Gaps between fields are accepted.
        const uint64_t end = uint64_t{descriptor.offset} + descriptor.length;
        if (descriptor.offset < previousEnd || end > dataSize) return false;
        if (descriptor.unitSize != 0 && descriptor.length % descriptor.unitSize != 0) return false;
        previousEnd = end;
    }
    return true;
}

void CRecordFields::Fail(int32_t code, int32_t* result) {
    if (buffer_ != nullptr) buffer_->Empty();
    count_ = 0;
    if (result != nullptr) *result = code;
}

}  // namespace vlk
