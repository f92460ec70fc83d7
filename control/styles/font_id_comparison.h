#pragma once
// Comparison of the font-id quadruples (Japanese, kana, roman, numeric) of two formats: two
// ids are equal when both name table fonts whose font records are byte-equal, or when both are
// the same value outside the table (bit 15 set: -1 none, -2 and -3 another slot's font).

#include <array>
#include <cstdint>
#include <span>

namespace vlk {

// The 104-byte font record of a font id (the logical-font part of its description).
using FontRecord = std::array<uint8_t, 104>;

// Where the comparisons read font records: the document font table, which answers every id
// (ids it does not hold with its default record).
class IFontRecordSource {
public:
    virtual void GetFontRecord(uint16_t id, FontRecord& record) const = 0;

protected:
    ~IFontRecordSource() = default;
};

using FontIdSlots = std::span<const int16_t, 4>;

bool EqualFontIds(FontIdSlots a, FontIdSlots b, const IFontRecordSource& fonts);

}  // namespace vlk
