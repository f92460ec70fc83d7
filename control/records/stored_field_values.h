#pragma once
// The bodies of the stored numeral, date and time items as the save writes them from a field's
// data units: a 6-byte format descriptor (u16 unit 2, u32 format word) and a value block of
// ASCII digits. Also the 3-bit colour index of decorated runs and borders, and the column cut
// of a stored result text. The data units come from the document: a missing unit reads as 0
// and every digit is taken modulo 10, so no input gives a byte outside the block's digits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vlk {

inline constexpr size_t kStoredFormatDescriptorSize = 6;
inline constexpr size_t kStoredNumeralBlockSize = 22;
inline constexpr size_t kStoredDateBlockSize = 12;
inline constexpr size_t kStoredTimeBlockSize = 22;

using StoredFormatDescriptor = std::array<uint8_t, kStoredFormatDescriptorSize>;

// Format words: the numeral's bits 13-14 renumbered back and its digit counts from unit 4
// (bits 0-23); the date's unit 3 with unit 4 bit 0 and the current-date bit 17 (bits 0-17);
// the time's unit 3 bits 0-10, bits 12-14 moved to 16-18 and the current-time bit 11.
uint32_t NumeralFormatWord(std::span<const char16_t> data);
uint32_t DateFormatWord(std::span<const char16_t> data);
uint32_t TimeFormatWord(std::span<const char16_t> data);
// Unit 2, then the format word.
StoredFormatDescriptor FormatDescriptorOf(std::span<const char16_t> data, uint32_t formatWord);

// The sign byte, the integer digits right-aligned to byte 13 and the fraction digits
// right-aligned to byte 19 (where the load takes them from), "0" elsewhere in both runs.
std::array<uint8_t, kStoredNumeralBlockSize> NumeralValueBlock(std::span<const char16_t> data);
// Year (4 digits), month and day (2 digits each), NUL-separated.
std::array<uint8_t, kStoredDateBlockSize> DateValueBlock(std::span<const char16_t> data);
// Hour, minute and second as six digit positions each, ending at bytes 5, 12 and 19.
std::array<uint8_t, kStoredTimeBlockSize> TimeValueBlock(std::span<const char16_t> data);

// Whether a date or time field (its data unit 0) shows the current value.
bool ShowsCurrentValue(std::span<const char16_t> data);

// The 3-bit index of a colour by the top bits of its three channels.
uint32_t StoredColorIndexOf(uint32_t color);

// The bytes of a stored result that fit in limit columns: 0x11 and 0x12 codes are passed over
// (a 0x12 size code 1 or 0x111 makes the next double byte count 1 column, 2 or 0x22 count 4),
// every other character counts its bytes, an item counts its width. The cut falls before the
// first character that passes the limit, with the codes in front of it; a sequence running
// past the bytes ends the walk there.
size_t StoredResultFit(std::span<const uint8_t> bytes, int32_t limit);

}  // namespace vlk
