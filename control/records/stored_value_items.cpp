/*
 * Decodes the fixed-size pieces of stored value items into plain structures and translates item
 * flag bits. Each decoder of a byte layout answers the size it consumed, or 0 with its output
 * untouched when the span is too short, so a caller can step through consecutive pieces. No state
 * is kept between calls. Values are taken as found, without range checks.
 */
#include "control/records/stored_value_items.h"

#include <algorithm>

#include "control/records/stored_text_measure.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Layout is a little-endian u16 followed by a u32 at offset 2. Bits outside the mask are dropped
// silently: 0xAB123456 under 0x00FFFFFF gives 0x123456.
size_t DecodeFormat(std::span<const uint8_t> bytes, uint32_t mask, StoredFormat& out) {
    if (bytes.size() < stored_value::kFormatSize) return 0;
    out.word = plat::LoadLittle<uint16_t>(bytes.data());
    out.format = plat::LoadLittle<uint32_t>(bytes.data() + 2) & mask;
    return stored_value::kFormatSize;
}

// An empty span answers true.
bool AllBytesAre(std::span<const uint8_t> bytes, uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](uint8_t byte) { return byte == value; });
}

}  // namespace

// Bits 10 to 13 form the slot, doubled so that it is always even. For 0x0C01, bit 0 adds 0x400 and
// the slot is 3 << 1 = 6. Other bits without a table entry are ignored.
SplitFlags SplitItemFlags(uint32_t itemFlags) {
    struct Move {
        uint32_t from;
        uint32_t to;
    };
    static constexpr Move kMoves[] = {{1u << 0, 0x400},   {1u << 1, 0x800}, {1u << 3, 0x10000}, {1u << 8, 0x200},
                                      {1u << 9, 0x8},     {1u << 16, 0x40}, {1u << 17, 0x200000}};
    SplitFlags split;
    for (const Move& move : kMoves) {
        if ((itemFlags & move.from) != 0) split.flags |= move.to;
    }
    split.slot = static_cast<uint16_t>(((itemFlags >> 10) & 0xF) << 1);
    return split;
}

// Gives the slot of SplitItemFlags with bit 0 set, except that 0x1000 wins over 0x2000 and 0x400
// over 0x800 when both are present. For 0x1400 that is 9 | 2 = 11; for 0x0C00 it is 3, though the
// slot is 6.
uint16_t FirstSlotValue(uint32_t itemFlags) {
    uint16_t value = (itemFlags & 0x1000) != 0 ? 9 : (itemFlags & 0x2000) != 0 ? 17 : 1;
    if ((itemFlags & 0x400) != 0) {
        value |= 2;
    } else if ((itemFlags & 0x800) != 0) {
        value |= 4;
    }
    return value;
}

size_t DecodeNumeralFormat(std::span<const uint8_t> bytes, StoredFormat& out) {
    return DecodeFormat(bytes, 0x00FFFFFF, out);
}

size_t DecodeDateFormat(std::span<const uint8_t> bytes, StoredFormat& out) {
    return DecodeFormat(bytes, 0x0003FFFF, out);
}

size_t DecodeTimeFormat(std::span<const uint8_t> bytes, StoredFormat& out) {
    return DecodeFormat(bytes, 0x00070FFF, out);
}

// Only a first byte of exactly 1 means negative. The digits are copied unconverted.
size_t ParseNumeralValue(std::span<const uint8_t> bytes, StoredNumeralValue& out) {
    if (bytes.size() < stored_value::kNumeralSize) return 0;
    out.negative = bytes[0] == 1;
    std::copy_n(bytes.begin() + 1, out.integers.size(), out.integers.begin());
    std::copy_n(bytes.begin() + 15, out.fractions.size(), out.fractions.begin());
    return stored_value::kNumeralSize;
}

// A byte that is not a digit counts as 0 but keeps its decimal place, so "1 2" gives 102. The
// callers here pass at most six digits, which fits easily.
uint32_t DigitsToNumber(std::span<const uint8_t> digits) {
    uint32_t number = 0;
    for (const uint8_t byte : digits) number = number * 10 + (byte >= '0' && byte <= '9' ? byte - '0' : 0);
    return number;
}

// The separators at offsets 4 and 7 are skipped unchecked: "2024-03-05" gives 2024, 3 and 5.
size_t ParseDateValue(std::span<const uint8_t> bytes, StoredDateValue& out) {
    if (bytes.size() < stored_value::kDateSize) return 0;
    out.year = DigitsToNumber(bytes.subspan(0, 4));
    out.month = DigitsToNumber(bytes.subspan(5, 2));
    out.day = DigitsToNumber(bytes.subspan(8, 2));
    return stored_value::kDateSize;
}

// Three six-digit groups start at 0, 7 and 14, with one skipped byte between them.
size_t ParseTimeValue(std::span<const uint8_t> bytes, StoredTimeValue& out) {
    if (bytes.size() < stored_value::kTimeSize) return 0;
    out.hour = DigitsToNumber(bytes.subspan(0, 6));
    out.minute = DigitsToNumber(bytes.subspan(7, 6));
    out.second = DigitsToNumber(bytes.subspan(14, 6));
    return stored_value::kTimeSize;
}

bool IsAllEquals(std::span<const uint8_t> bytes) { return AllBytesAre(bytes, '='); }
bool IsAllPercent(std::span<const uint8_t> bytes) { return AllBytesAre(bytes, '%'); }

// The match is exact: two ASCII letters and one two-column character measure 4 and fill only a
// width of 4. Measuring stops at a malformed sequence, so only the columns before it count.
bool ResultFillsWidth(std::span<const uint8_t> result, uint16_t width) {
    return !IsPlaceholderResult(result) && MeasureStoredBytes(result) == width;
}

}  // namespace vlk
