#pragma once
// The kind of each position of a number format (footnotes, numbering, page references): a
// literal character, or the place of the number whose character is its number-style code.

#include <cstdint>

namespace vlk::format_kind {

inline constexpr uint16_t kLiteral = 0;
inline constexpr uint16_t kPlaceholder = 16;

// A kind read from a file or a snapshot: the placeholder stays, anything else is literal.
constexpr uint16_t FromStored(uint16_t kind) { return kind == kPlaceholder ? kPlaceholder : kLiteral; }

}  // namespace vlk::format_kind
