#pragma once
// The character flags of the text library: a byte of class bits for one UTF-16 code unit, by
// which a text picks the font slot (Japanese, kana, roman, numeric) that draws the unit.

#include <cstdint>

namespace plat {

namespace char_flag {
inline constexpr uint8_t kKana = 0x02;          // hiragana, katakana, half-width katakana
inline constexpr uint8_t kRoman = 0x04;         // printable ASCII other than the digits
inline constexpr uint8_t kDigit = 0x08;         // the ASCII digits
inline constexpr uint8_t kWesternLetter = 0x40; // Latin-1 and the Latin extensions
}  // namespace char_flag

// The flags of one code unit; 0 for every unit no flag describes (kanji, full-width forms,
// symbols, surrogates, control units).
uint8_t CharFlags(char16_t unit);

}  // namespace plat
