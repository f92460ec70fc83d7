#pragma once
// The conversion flags of a running stored-text import: which rules the character and item
// conversions follow at the moment.

#include <cstdint>

namespace vlk::import_flag {

inline constexpr uint32_t kRuledRow = 0x10;         // the paragraph is a ruled-line row
inline constexpr uint32_t kIgnoreSizeCodes = 0x20;  // size codes (0x12) are not applied
inline constexpr uint32_t kInKind8Run = 0x40;       // inside the result of a kind-8 item
inline constexpr uint32_t kRunWaitsForText = 0x80;  // a page-index or decorated item waits for its text
inline constexpr uint32_t kInKind6Item = 0x100;
inline constexpr uint32_t kHoldSpaces = 0x200;      // spaces are held back as pending spaces
inline constexpr uint32_t kCollectKey = 0x400;      // page-index key collection
inline constexpr uint32_t kFootnoteItem = 0x800;

}  // namespace vlk::import_flag
