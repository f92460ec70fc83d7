#pragma once
// The pieces of stored items that carry values, decoded for the load: the split of an item's
// flag word, the first slot value of typed items, the 6-byte format descriptor and the value
// blocks of numeral, date and time items, and the placeholder results ("=" or "%" only) that ask
// for the displayed text to be made anew. Bytes come from files: every function reads only the
// bytes it is given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vlk {

namespace stored_value {
inline constexpr size_t kFormatSize = 6;   // the format descriptor
inline constexpr size_t kNumeralSize = 22;  // the value blocks
inline constexpr size_t kDateSize = 12;
inline constexpr size_t kTimeSize = 22;
}  // namespace stored_value

// The two values an item's flag word gives a twin-result item: flags (bit 0 -> 0x400, 1 ->
// 0x800, 3 -> 0x10000, 8 -> 0x200, 9 -> 0x8, 16 -> 0x40, 17 -> 0x200000) and the slot value
// (bits 10-13 moved to bits 1-4).
struct SplitFlags {
    uint32_t flags = 0;
    uint16_t slot = 0;
};
SplitFlags SplitItemFlags(uint32_t itemFlags);

// The value of slot 0's parameter item of typed items (character, numeral, date, time): 9 with
// bit 0x1000, else 17 with bit 0x2000, else 1; or 2 with bit 0x400, else 4 with bit 0x800.
uint16_t FirstSlotValue(uint32_t itemFlags);

// A format descriptor: a word the load does not use and the format word, limited to the bits
// its kind keeps (numeral 0-23, date 0-17, time 0-11 and 16-18).
struct StoredFormat {
    uint16_t word = 0;
    uint32_t format = 0;
};
[[nodiscard]] size_t DecodeNumeralFormat(std::span<const uint8_t> bytes, StoredFormat& out);
[[nodiscard]] size_t DecodeDateFormat(std::span<const uint8_t> bytes, StoredFormat& out);
[[nodiscard]] size_t DecodeTimeFormat(std::span<const uint8_t> bytes, StoredFormat& out);

namespace stored_format {
inline constexpr uint32_t kCurrentDate = 1u << 17;  // date: show the current date
inline constexpr uint32_t kCurrentTime = 1u << 11;  // time: show the current time
}  // namespace stored_format

// The numeral value block: sign byte 0; integer digits right-aligned so that the last is byte
// 13, fraction digits right-aligned so that the last is byte 19 (as the save writes them).
struct StoredNumeralValue {
    bool negative = false;
    std::array<uint8_t, 13> integers{};   // bytes 1-13
    std::array<uint8_t, 5> fractions{};   // bytes 15-19
};
[[nodiscard]] size_t ParseNumeralValue(std::span<const uint8_t> bytes, StoredNumeralValue& out);

// The number that decimal digits give; a byte that is no digit counts as 0.
uint32_t DigitsToNumber(std::span<const uint8_t> digits);

// The date block (year in bytes 0-3, month 5-6, day 8-9) and the time block (hour, minute and
// second in six digit positions from bytes 0, 7 and 14).
struct StoredDateValue {
    uint32_t year = 0, month = 0, day = 0;
};
struct StoredTimeValue {
    uint32_t hour = 0, minute = 0, second = 0;
};
[[nodiscard]] size_t ParseDateValue(std::span<const uint8_t> bytes, StoredDateValue& out);
[[nodiscard]] size_t ParseTimeValue(std::span<const uint8_t> bytes, StoredTimeValue& out);

// Whether every byte is "=" (respectively "%"); true for no bytes.
bool IsAllEquals(std::span<const uint8_t> bytes);
bool IsAllPercent(std::span<const uint8_t> bytes);
// A result text that only holds the place of the value: all "=" or all "%".
inline bool IsPlaceholderResult(std::span<const uint8_t> bytes) { return IsAllEquals(bytes) || IsAllPercent(bytes); }
// Whether a result text that is no placeholder is exactly as wide as its item (width in
// half-width columns): the width the save gives a field that is as wide as its text.
bool ResultFillsWidth(std::span<const uint8_t> result, uint16_t width);

}  // namespace vlk
