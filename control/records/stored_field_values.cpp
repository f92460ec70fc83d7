/*
 * Builds the stored forms of numeral, date and time fields from their 16-bit data units, and
 * measures how much of a stored result fits a width. The format-word functions rearrange bits of
 * the units into one word, which FormatDescriptorOf lays out behind unit 2; the value-block
 * functions write the numbers as digit characters at fixed positions. StoredResultFit stands
 * apart: it walks stored bytes and returns the length of the longest run of whole characters from
 * the start that stays within the limit.
 */
#include "control/records/stored_field_values.h"

#include <algorithm>

#include "control/records/stored_chars.h"
#include "control/records/stored_item_headers.h"

namespace vlk {

namespace {

// A unit past the end reads as 0, so short data gives zero fields instead of a read outside the
// span.
uint32_t UnitAt(std::span<const char16_t> data, size_t index) { return index < data.size() ? data[index] : 0u; }

uint8_t DigitByte(uint32_t value) { return static_cast<uint8_t>('0' + value % 10); }

// The decimal digits of value written right-aligned so that the last one is bytes[end]; the
// positions from first on that it does not reach keep what they hold.
template <size_t N>
void PutDecimal(std::array<uint8_t, N>& bytes, size_t first, size_t end, uint32_t value) {
    // Fills from end down to first, with zeros on the left: 7 over positions 5-6 gives "07".
    // Higher digits that find no room are dropped. Testing before the decrement lets first be 0.
    for (size_t at = end + 1; at-- > first;) {
        bytes[at] = DigitByte(value);
        value /= 10;
    }
}

// Bits 1-2 of unit 0 must equal 2: a unit of 4 gives 1, a unit of 6 gives 0.
uint32_t CurrentValueFlag(std::span<const char16_t> data) { return ((UnitAt(data, 0) >> 1) & 3u) == 2u ? 1u : 0u; }

void PutU16(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

uint32_t NumeralFormatWord(std::span<const char16_t> data) {
    static constexpr uint32_t kBack[4] = {2, 0, 1, 3};  // the load's 0→1, 1→2, 2/3→0 undone
    const uint32_t unit3 = UnitAt(data, 3);
    const uint32_t unit4 = UnitAt(data, 4);
    // Only bits 13-14 are renumbered: a unit 3 of 0x0005 has code 0, which becomes 2, so the low
    // half of the word is 0x4005.
    const uint32_t renumbered = kBack[(unit3 >> 13) & 3u] << 13;
    return ((unit3 & ~(3u << 13)) | renumbered | ((unit4 & 0xFFu) << 16)) & 0x00FFFFFFu;
}

uint32_t DateFormatWord(std::span<const char16_t> data) {
    return UnitAt(data, 3) | ((UnitAt(data, 4) & 1u) << 16) | (CurrentValueFlag(data) << 17);
}

uint32_t TimeFormatWord(std::span<const char16_t> data) {
    const uint32_t unit3 = UnitAt(data, 3);
    // Bit 11 carries the current-value flag instead of the unit's own bit, and bits 12-14 move to
    // 16-18: 0x3005 with the flag set gives 0x30805.
    return (unit3 & 0x7FFu) | (CurrentValueFlag(data) << 11) | (((unit3 >> 12) & 7u) << 16);
}

StoredFormatDescriptor FormatDescriptorOf(std::span<const char16_t> data, uint32_t formatWord) {
    StoredFormatDescriptor bytes{};
    // Each half goes low byte first, whatever the byte order of the machine.
    PutU16(bytes.data(), UnitAt(data, 2));
    PutU16(bytes.data() + 2, formatWord & 0xFFFFu);
    PutU16(bytes.data() + 4, formatWord >> 16);
    return bytes;
}

std::array<uint8_t, kStoredNumeralBlockSize> NumeralValueBlock(std::span<const char16_t> data) {
    static constexpr size_t kIntegerEnd = 13, kFractionFirst = 15, kFractionEnd = 19;
    static constexpr size_t kIntegerUnit = 6, kFractionUnit = 19;
    std::array<uint8_t, kStoredNumeralBlockSize> bytes{};
    bytes[0] = static_cast<uint8_t>(UnitAt(data, 5));
    std::fill(bytes.begin() + 1, bytes.begin() + kIntegerEnd + 1, '0');
    std::fill(bytes.begin() + kFractionFirst, bytes.begin() + kFractionEnd + 1, '0');
    const uint32_t unit4 = UnitAt(data, 4);
    // The 4-bit counts can reach 15, so they are capped at the 13 integer and 5 fraction positions
    // of the block.
    const size_t integers = std::min<size_t>(unit4 & 0xFu, kIntegerEnd);
    const size_t fractions = std::min<size_t>((unit4 >> 4) & 0xFu, kFractionEnd - kFractionFirst + 1);
    // Units hold digit values, not characters. Three integer digits land in bytes 11-13, behind
    // the '0' filling.
    for (size_t i = 0; i < integers; ++i)
        bytes[kIntegerEnd + 1 - integers + i] = static_cast<uint8_t>(UnitAt(data, kIntegerUnit + i) + '0');
    for (size_t i = 0; i < fractions; ++i)
        bytes[kFractionEnd + 1 - fractions + i] = static_cast<uint8_t>(UnitAt(data, kFractionUnit + i) + '0');
    return bytes;
}

std::array<uint8_t, kStoredDateBlockSize> DateValueBlock(std::span<const char16_t> data) {
    std::array<uint8_t, kStoredDateBlockSize> bytes{};
    // Bytes 4 and 7 stay 0 between the numbers: 2024, 3 and 9 give "2024", 0, "03", 0, "09".
    PutDecimal(bytes, 0, 3, UnitAt(data, 5));
    PutDecimal(bytes, 5, 6, UnitAt(data, 10));
    PutDecimal(bytes, 8, 9, UnitAt(data, 13));
    return bytes;
}

std::array<uint8_t, kStoredTimeBlockSize> TimeValueBlock(std::span<const char16_t> data) {
    std::array<uint8_t, kStoredTimeBlockSize> bytes{};
    // Three six-digit numbers with a 0 byte after the first and second; 9 is written "000009".
    PutDecimal(bytes, 0, 5, UnitAt(data, 4));
    PutDecimal(bytes, 7, 12, UnitAt(data, 11));
    PutDecimal(bytes, 14, 19, UnitAt(data, 18));
    return bytes;
}

bool ShowsCurrentValue(std::span<const char16_t> data) { return CurrentValueFlag(data) != 0; }

uint32_t StoredColorIndexOf(uint32_t color) {
    static constexpr uint32_t kIndexes[8] = {0, 6, 3, 2, 5, 4, 1, 0};
    // Takes the top bits of red, green and blue from a 0x00BBGGRR value: 0x0000FF gives i = 4 and
    // index 5.
    const uint32_t i = ((color >> 7) & 1u) * 4 + ((color >> 15) & 1u) * 2 + ((color >> 23) & 1u);
    return kIndexes[i];
}

size_t StoredResultFit(std::span<const uint8_t> bytes, int32_t limit) {
    static constexpr uint8_t kPitchCode = 0x11, kSizeCode = 0x12;
    size_t at = 0;
    int32_t columns = 0;
    while (at < bytes.size()) {
        size_t start = at;  // the codes in front of the character go with it
        // Reset for each character, so a size code affects just the character it precedes, and
        // then only a two-byte one.
        int32_t doubleColumns = 2;
        while (at < bytes.size() && (bytes[at] == kPitchCode || bytes[at] == kSizeCode)) {
            if (bytes.size() - at < 3) return start;
            if (bytes[at] == kSizeCode) {
                const uint32_t size = bytes[at + 1] | (uint32_t{bytes[at + 2]} << 8);
                doubleColumns = size == 1 || size == 0x111 ? 1 : size == 2 || size == 0x22 ? 4 : 2;
            }
            at += 3;
        }
        // Codes with no character behind them are left out of the result.
        if (at >= bytes.size()) return start;
        size_t length = StoredCharLength(bytes[at]);
        int32_t width = static_cast<int32_t>(length);
        if (bytes[at] == kStoredItemLead) {
            StoredItemHeader header;
            // A length below the header size ends the walk; a length of 0 would otherwise leave
            // the position where it is.
            if (ParseItemHeader(bytes.subspan(at), header) == 0 || header.length < kStoredItemHeaderSize) return start;
            length = header.length;
            width = header.width;
        } else if (length == 2) {
            width = doubleColumns;
        }
        // With a limit of 5, three two-column characters stop at the third, as 4 + 2 exceeds 5,
        // and the result is 4 bytes.
        if (bytes.size() - at < length || columns + width > limit) return start;
        columns += width;
        at += length;
    }
    return at;
}

}  // namespace vlk
