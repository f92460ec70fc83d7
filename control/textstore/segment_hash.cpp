// Hashing the bytes of a segment as they are written or walked through.
#include "control/textstore/segment_hash.h"

#include "control/textstore/segment_stream.h"

namespace vlk {

void CSegmentHash::Add(const uint8_t* bytes, uint32_t n) {
    constexpr uint64_t kPrime = 0x100000001B3ull;
    for (uint32_t i = 0; i < n; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
}

uint32_t CHashingSegmentWriter::WriteToSink(const uint8_t* bytes, uint32_t n) {
    const uint32_t written = segments_ == nullptr ? 0 : segments_->Write(bytes, n);
    hash_.Add(bytes, written);
    return written;
}

bool HashSegment(CSegmentStream& segments, uint32_t id, uint64_t& hash) {
    if (!segments.OpenSegment(id)) return false;
    CSegmentHash running;
    uint8_t bytes[4096];
    for (uint32_t got = segments.Read(bytes, sizeof bytes); got > 0; got = segments.Read(bytes, sizeof bytes)) {
        running.Add(bytes, got);
    }
    segments.EndSegment();
    hash = running.Value();
    return true;
}

}  // namespace vlk
