#include "control/records/stored_text_measure.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "control/records/stored_text_writer.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kMeasurePiece = 1024;
// The most bytes that measuring one sequence looks at (an item header's length and width).
constexpr uint32_t kLongestLook = 6;

// One sequence: its length in bytes and width; a factor code for the next sequence.
struct StoredSequence {
    uint32_t length = 0;  // 0: not a sequence that can be measured
    int32_t width = 0;
    bool keepsFactor = false;
    bool setsFactor = false;
    int32_t factor = 0;
};

constexpr uint8_t kFactorKeep = 0x11;
constexpr uint8_t kFactorCode = 0x12;
constexpr uint8_t kExternalChar = 0x1C;
constexpr uint8_t kItemHeader = 0x1E;
constexpr uint8_t kParagraphHeader = 0x1F;
constexpr uint8_t kAlternateLead = 0xFD;
// A factor code of 1 halves the next width.
constexpr int32_t kHalfFactor = 1;

// Reads the writer's bytes through a window of 1024 bytes, moved on as the walk goes.
class MeasureReader {
public:
    MeasureReader(const CStoredTextWriter& writer, uint32_t start, uint32_t count)
        : writer_(writer), start_(start), count_(count) {}

    // The bytes from offset on (at most kLongestLook); fewer at the end of the range.
    std::span<const uint8_t> At(uint32_t offset) {
        if (offset < pieceStart_ || offset + std::min(kLongestLook, count_ - offset) > pieceStart_ + fill_) {
            pieceStart_ = offset;
            const uint32_t want = std::min(kMeasurePiece, count_ - offset);
            fill_ = writer_.CopyBytes(start_ + offset, std::span(piece_.data(), want));
        }
        const uint32_t at = offset - pieceStart_;
        return std::span<const uint8_t>(piece_.data() + at, std::min(kLongestLook, fill_ - std::min(at, fill_)));
    }

private:
    const CStoredTextWriter& writer_;
    uint32_t start_;
    uint32_t count_;
    uint32_t pieceStart_ = 0;
    uint32_t fill_ = 0;
    std::array<uint8_t, kMeasurePiece> piece_{};
};

StoredSequence ClassifySequence(std::span<const uint8_t> bytes) {
    const uint8_t lead = bytes[0];
    const auto byteAt = [&](size_t i) { return i < bytes.size() ? bytes[i] : uint8_t{0}; };
    switch (lead) {
        case kFactorKeep: return {3, 0, true};
        case kFactorCode:
            return {3, 0, true, byteAt(2) < 0x80, byteAt(1) & 0x0F};
        case kExternalChar: return {3, byteAt(1) < 0x40 ? 1 : 2};
        case kItemHeader:
            if (bytes.size() < 6) return {};
            return {plat::LoadLittle<uint16_t>(bytes.data() + 2), plat::LoadLittle<uint16_t>(bytes.data() + 4)};
        case kParagraphHeader:
            if (bytes.size() < 4) return {};
            return {plat::LoadLittle<uint16_t>(bytes.data() + 2), 0};
        case kAlternateLead: return {2, byteAt(1) >= 0x80 && byteAt(1) <= 0x8F ? 2 : 1};
        default: break;
    }
    if (lead < 0x80 || (lead >= 0xA0 && lead <= 0xDF)) return {1, 1};
    return {2, 2};
}

// The walk of MeasureStoredText over count bytes that reader.At gives.
template <typename Reader>
int32_t MeasureSequences(Reader& reader, uint32_t count, int32_t* limit, uint32_t* used) {
    // Item headers may claim wide items: the total is kept wide and held at the largest int32.
    int64_t total = 0;
    int32_t factor = 0;
    uint32_t offset = 0;
    while (offset < count) {
        const std::span<const uint8_t> bytes = reader.At(offset);
        if (bytes.empty()) break;
        const StoredSequence sequence = ClassifySequence(bytes);
        // A header whose length cannot hold it would never move the walk on.
        const uint32_t headerSize = bytes[0] == kItemHeader ? 6 : bytes[0] == kParagraphHeader ? 4 : 1;
        if (sequence.length < headerSize || sequence.length > count - offset) break;
        int64_t width = sequence.width;
        if (factor == kHalfFactor) {
            width /= 2;
        } else if (factor > 0) {
            width *= factor;
        }
        if (limit != nullptr && total + width > *limit) break;
        total += width;
        offset += sequence.length;
        if (sequence.setsFactor) {
            factor = sequence.factor;
        } else if (!sequence.keepsFactor) {
            factor = 0;
        }
    }
    const auto result = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    if (limit != nullptr) *limit = result;
    if (used != nullptr) *used = offset;
    return result;
}

// Bytes in memory, looked at as MeasureReader looks at the writer's.
class SpanReader {
public:
    explicit SpanReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::span<const uint8_t> At(uint32_t offset) const {
        return bytes_.subspan(offset, std::min<size_t>(kLongestLook, bytes_.size() - offset));
    }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace

int32_t MeasureStoredText(const CStoredTextWriter& writer, uint32_t start, uint32_t count, int32_t* limit,
                          uint32_t* used) {
    MeasureReader reader(writer, start, count);
    return MeasureSequences(reader, count, limit, used);
}

int32_t MeasureStoredBytes(std::span<const uint8_t> bytes) {
    SpanReader reader(bytes);
    return MeasureSequences(reader, static_cast<uint32_t>(std::min<size_t>(bytes.size(), UINT32_MAX)), nullptr,
                            nullptr);
}

}  // namespace vlk
