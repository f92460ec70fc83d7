/*
 * Converts date and time formats to and from packed 16-bit words. Tables give each member's place,
 * and the same table drives both Unpack and Pack, so the two directions cannot drift apart.
 * Changing a shift or width changes the meaning of words already stored.
 */
#include "control/fields/field_format_words.h"

#include <array>

namespace vlk {
namespace {

// One member of a format kept in a bit field of a word.
template <typename Format>
struct BitField {
    uint16_t Format::*member;
    uint16_t shift;
    uint16_t width;
};

// A width of 3 gives the mask 7.
template <typename Format>
uint16_t FieldMask(const BitField<Format>& field) {
    return static_cast<uint16_t>((1u << field.width) - 1);
}

// Sets just the members its table names, so a date needs one pass for each of its two words.
template <typename Format, size_t N>
void Unpack(uint16_t word, const std::array<BitField<Format>, N>& fields, Format& format) {
    for (const BitField<Format>& field : fields) {
        format.*field.member = static_cast<uint16_t>((word >> field.shift) & FieldMask(field));
    }
}

template <typename Format, size_t N>
uint16_t Pack(const Format& format, const std::array<BitField<Format>, N>& fields) {
    uint32_t word = 0;
    // Masking before the shift keeps a wide value out of its neighbours: a Format of 17 is stored
    // as 1.
    for (const BitField<Format>& field : fields) word |= (format.*field.member & FieldMask(field)) << field.shift;
    return static_cast<uint16_t>(word);
}

// The widths add up to 16, which leaves NumeralSize to the size word. 0x2090 reads as YearType 1,
// MonthType 1 and NumeralType 1.
constexpr std::array<BitField<DateFormat>, 7> kDateFormatWord = {{
    {&DateFormat::Format, 0, 4},
    {&DateFormat::YearType, 4, 2},
    {&DateFormat::WaRekiType, 6, 1},
    {&DateFormat::MonthType, 7, 2},
    {&DateFormat::PunctualMarkType, 9, 3},
    {&DateFormat::PunctualMarkSize, 12, 1},
    {&DateFormat::NumeralType, 13, 3},
}};
constexpr std::array<BitField<DateFormat>, 1> kDateSizeWord = {{{&DateFormat::NumeralSize, 0, 1}}};

// Bits 11 and 15 belong to no member: they are ignored on reading and written as 0.
constexpr std::array<BitField<TimeFormat>, 6> kTimeFormatWord = {{
    {&TimeFormat::Format, 0, 3},
    {&TimeFormat::PunctualMarkType, 3, 3},
    {&TimeFormat::PunctualMarkSize, 6, 1},
    {&TimeFormat::NumeralType, 7, 3},
    {&TimeFormat::NumeralSize, 10, 1},
    {&TimeFormat::MaxDigit, 12, 3},
}};

}  // namespace

DateFormat DateFormatFromWords(const DateFormatWords& words) {
    DateFormat format;
    Unpack(words.format, kDateFormatWord, format);
    Unpack(words.size, kDateSizeWord, format);
    return format;
}

DateFormatWords DateFormatToWords(const DateFormat& format) {
    return {Pack(format, kDateFormatWord), Pack(format, kDateSizeWord)};
}

TimeFormat TimeFormatFromWord(uint16_t word) {
    TimeFormat format;
    Unpack(word, kTimeFormatWord, format);
    return format;
}

uint16_t TimeFormatToWord(const TimeFormat& format) {
    return Pack(format, kTimeFormatWord);
}

}  // namespace vlk
