#pragma once
// The bodies of stored items that the import turns into field data: the decorated runs (stored
// kinds 25 and 26, field kinds 65 and 66), the document-information item (stored kind 37) and
// their 8-bit names. Bodies come from files: every function reads
// only the bytes it is given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vlk {

inline constexpr size_t kDecoratedRunDataUnits = 74;
inline constexpr size_t kDecoratedRunKeptBytes = 9;
inline constexpr uint16_t kUnderDecorationField = 65;  // from stored kind 25
inline constexpr uint16_t kStrikeDecorationField = 66;  // from stored kind 26

// The field data of a decorated run of field kind 65 or 66: the name (the body without its last
// nine bytes, at most 64 units), those nine bytes, and the colours and style value the attribute
// word of the run's first character gives. nullopt for a body shorter than nine bytes.
std::optional<std::array<char16_t, kDecoratedRunDataUnits>> DecoratedRunData(uint16_t fieldKind,
                                                                              std::span<const uint8_t> body,
                                                                              uint32_t firstWord);

// Bytes of the document-information body: three blocks of 128, 128 and 66 bytes.
inline constexpr size_t kDocInfoBodySize = 128 + 128 + 66;

struct DocInfoItem {
    std::u16string name;  // the item name as the field shows it
    bool fixed = false;   // the item's value is fixed
};
// The name and the fixed flag of a document-information body (at least kDocInfoBodySize bytes).
DocInfoItem ReadDocInfoItem(std::span<const uint8_t, kDocInfoBodySize> body);

}  // namespace vlk
