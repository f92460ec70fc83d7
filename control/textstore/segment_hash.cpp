// Hashing the bytes of a segment as they are written or walked through.
#include "control/textstore/segment_hash.h"

#include <algorithm>
#include <bit>

#include "control/textstore/segment_stream.h"
#include "platform/util/byte_order.h"

namespace vlk {

uint64_t CSegmentHash::Fold(uint64_t value, uint64_t word) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    value = std::rotl((value ^ word) * kMultiplier, 29);
    return value ^ (value >> 32);
}

void CSegmentHash::Add(const uint8_t* bytes, uint32_t n) {
    auto held = static_cast<uint32_t>(length_ % 8);
    length_ += n;
    // The word begun by earlier bytes is finished first.
    while (held > 0 && n > 0) {
        pending_[held++] = *bytes++;
        --n;
        if (held == 8) {
            value_ = Fold(value_, plat::LoadLittle<uint64_t>(pending_));
            held = 0;
        }
    }
    for (; n >= 8; bytes += 8, n -= 8) value_ = Fold(value_, plat::LoadLittle<uint64_t>(bytes));
    std::copy_n(bytes, n, pending_);
}

uint64_t CSegmentHash::Value() const {
    // The bytes short of a word and the length close the hash, so that trailing zero bytes count.
    uint8_t last[8] = {};
    std::copy_n(pending_, length_ % 8, last);
    return Fold(Fold(value_, plat::LoadLittle<uint64_t>(last)), length_);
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
