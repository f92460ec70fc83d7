#pragma once
// In-text items written out as units, for the transfer tests.

#include <cstdint>
#include <string>

#include "control/textstore/text_item_codes.h"
#include "platform/util/word_packing.h"

namespace vlk::test {

inline std::u16string Field(char16_t kind, uint32_t value, const std::u16string& data) {
    const auto length = static_cast<char16_t>(12 + data.size());
    std::u16string units{0x1C, 0, length, 0, kind, 0, plat::LowHalf(value), plat::HighHalf(value)};
    return units + data + std::u16string{length, 0, 0, 0x1F};
}
// A parameter of key 0; shown (flag bit 0) unless told otherwise.
inline std::u16string Param(const std::u16string& text, char16_t flags = 1) {
    return std::u16string{0x1C, 1, 7, 0, 0, flags, 0x1D} + text + std::u16string{0x1E, 5, 0, 1, 0x1F};
}
inline std::u16string Section(char16_t subKind) { return {0x1C, 32, 12, 0, subKind, 0, 0, 0, 12, 0, 32, 0x1F}; }
inline std::u16string FootnoteAnchor(char16_t id) { return Field(15, 0x300D87, {id}); }
inline std::u16string FootnoteReference(char16_t id) { return Field(14, 0, {id}); }

}  // namespace vlk::test
