#pragma once
// The 64-byte stored font entry of stored documents and its font description. An entry holds a
// logical font's numbers in 16 and 8 bits, the font's stored number and its face name in code
// page 932; the description keeps the entry's stored number and its word at byte 18 in its
// further word (number low, word high), so that an entry read into a description is written
// back byte for byte (bytes 22-31 are always zero).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/text/font_description.h"
#include "platform/text/font_numbering.h"

namespace plat {

inline constexpr size_t kStoredFontEntrySize = 64;

// Bits of the flag word that an entry's conversion gives (never 0 on success).
namespace stored_font_flag {
inline constexpr uint32_t kConverted = 1u << 0;
inline constexpr uint32_t kProportional = 1u << 1;  // the font is of variable pitch
inline constexpr uint32_t kJapanese = 1u << 2;      // the font's character set is Japanese
}  // namespace stored_font_flag

// The stored number that an entry names (bytes 2-3).
uint16_t StoredFontNumberOfEntry(std::span<const uint8_t, kStoredFontEntrySize> entry);

// The description of an entry; nullopt for bad data: a stored number of 0 or a face name that
// is not code page 932 text of at most 31 characters.
std::optional<FontDescription> StoredFontEntryToDescription(std::span<const uint8_t, kStoredFontEntrySize> entry);

// The entry of a description under its stored number in numbering; the flag word, 0 when
// the description does not fit an entry (a number outside 16 bits, a face name that code page
// 932 cannot write in 31 bytes) or has no number.
[[nodiscard]] uint32_t DescriptionToStoredFontEntry(const FontDescription& description, FontNumbering& numbering,
                                                    std::span<uint8_t, kStoredFontEntrySize> entry);

}  // namespace plat
