#pragma once
// The separator field items (kind 21) that divide a page-decoration text into a left, a centre
// and a right part.

#include <array>
#include <cstdint>
#include <string>

namespace vlk {

class CTextStore;

inline constexpr uint16_t kSeparatorFieldKind = 21;
inline constexpr int32_t kDecorationPartCount = 3;
// The alignment of a split text when the text does not tell it.
inline constexpr uint8_t kUnknownAlignment = 255;

struct DecorationParts {
    std::array<std::u16string, kDecorationPartCount> parts;  // in text order
    int32_t count = 0;  // separators found + 1, at most 3; 0 for an empty text
    uint8_t alignment = kUnknownAlignment;
};

// Splits the store's text at its separator field items into up to three parts (text after a
// third part's separator joins the third part); the units of other items stay in their part.
// False when the text cannot be read or memory runs out.
[[nodiscard]] bool SplitDecorationText(CTextStore& store, DecorationParts& out);

// Inserts a separator field item at position; its length (12), or 0 when nothing was inserted.
[[nodiscard]] int32_t InsertSeparatorField(CTextStore& store, int32_t position);

}  // namespace vlk
