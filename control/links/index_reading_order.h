#pragma once
// The order of index entries by reading: the first unit of each key decides by its character
// class (kana, Latin letters, symbols, digits, other) ranked by one of six class orders, then by
// its folded form (kana to hiragana, letters to lower-case ASCII, full-width digits and symbols
// to ASCII); the rest of the keys compare unit by unit until either ends.

#include <cstdint>
#include <string_view>

namespace vlk {

enum class IndexCharClass : uint8_t { kKana = 0, kLatin = 1, kSymbol = 2, kDigit = 3, kOther = 4 };

// The valid class orders.
inline constexpr int16_t kFirstClassOrder = 1;
inline constexpr int16_t kLastClassOrder = 6;

IndexCharClass IndexCharClassOf(char16_t unit);
// The folded form of a unit of its class (the unit itself for the other class).
char16_t FoldIndexChar(char16_t unit);
// What the order reads of a key, made once per key for a sort: the rank of its first unit's
// class, the folded first unit (0 for the other class, whose units all count as equal) and the
// units after the first.
struct IndexSortKey {
    uint8_t rank = 0;
    char16_t fold = 0;
    std::u16string_view rest;
};
IndexSortKey MakeIndexSortKey(std::u16string_view key, int16_t classOrder);
int32_t CompareIndexSortKeys(const IndexSortKey& a, const IndexSortKey& b);

// Positive when key a sorts after key b, negative before, 0 when equal; classOrder 1-6.
int32_t CompareIndexKeys(std::u16string_view a, std::u16string_view b, int16_t classOrder);

}  // namespace vlk
