/*
 * Reads a saved text out of order: the constructor jumps past the units, loads the records and
 * decodes them once as a check, then returns to the units, which ReadUnits hands out piece by
 * piece. ReadUnits continues from the segment's current position, so nothing else may move that
 * position until the last unit was read.
 */
#include "control/textstore/saved_text_elements.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "control/textstore/segment_stream.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kUnitBytes = 2;
constexpr uint32_t kUnitsPerRead = 2048;

[[noreturn]] void BrokenOff() { throw plat::CArchiveException(plat::CArchiveException::endOfFile); }

}  // namespace

CSavedTextElements::CSavedTextElements(CSegmentStream& segments, uint64_t unitsAt, uint32_t n)
    : segments_(segments), n_(n) {
    const uint64_t recordsAt = unitsAt + uint64_t{n} * kUnitBytes;
    const uint64_t size = segments.GetSegmentSize();
    // With unitsAt 8 and n 100 the records start at byte 208. The comparison with the size must
    // come first, or the subtraction would wrap.
    if (recordsAt > size || size - recordsAt > UINT32_MAX || !segments.SeekInSegment(recordsAt)) BrokenOff();
    try {
        records_.resize(static_cast<size_t>(size - recordsAt));
    } catch (const std::bad_alloc&) {
        throw plat::CMemoryException();
    }
    if (segments.Read(records_.data(), static_cast<uint32_t>(records_.size())) != records_.size()) BrokenOff();
    // Decodes all records and drops them, so that a bad item raises its exception here.
    ReadRecords([](const CTextAttrRecord&, uint32_t) {});
    if (!segments.SeekInSegment(unitsAt)) BrokenOff();
}

uint32_t CSavedTextElements::ReadUnits(char16_t* units, uint32_t capacity) {
    uint8_t bytes[kUnitsPerRead * kUnitBytes];
    const uint32_t count = std::min({capacity, kUnitsPerRead, n_ - unitsRead_});
    if (count == 0) return 0;
    if (segments_.Read(bytes, count * kUnitBytes) != count * kUnitBytes) BrokenOff();
    // The hash takes the bytes as stored, before they become units in the machine's byte order.
    unitsHash_.Add(bytes, count * kUnitBytes);
    plat::LoadInts<plat::ByteOrder::kBig>(bytes, std::span<char16_t>(units, count));
    unitsRead_ += count;
    return count;
}

uint64_t CSavedTextElements::Hash() const {
    CSegmentHash hash = unitsHash_;
    hash.Add(records_.data(), static_cast<uint32_t>(records_.size()));
    return hash.Value();
}

}  // namespace vlk
