#pragma once
// Numbering styles: the 16-bit codes by which footnotes, numbering and page references name
// the way a number is written, and the format characters that stand for them in format text.

#include <cstdint>
#include <optional>

namespace vlk {

namespace number_style {
inline constexpr uint16_t kArabic = 1;            // 1 2 3
inline constexpr uint16_t kFullWidth = 2;         // １ ２ ３
inline constexpr uint16_t kKanji = 3;             // 一 十一 万二千
inline constexpr uint16_t kCircled = 4;           // ① .. ⑳
inline constexpr uint16_t kRomanCharacters = 5;   // Ⅰ .. ⅩⅩ
inline constexpr uint16_t kLowerRoman = 6;        // i .. xx
inline constexpr uint16_t kUpperRoman = 7;        // I .. XX
inline constexpr uint16_t kLowerLetter = 8;       // a .. z
inline constexpr uint16_t kUpperLetter = 9;       // A .. Z
inline constexpr uint16_t kKanaSyllabary = 10;    // half-width ｱ .. ﾝ
inline constexpr uint16_t kDaiji = 11;            // formal numerals 壱 拾 萬
inline constexpr uint16_t kKanaIroha = 12;        // half-width ｲ ﾛ ﾊ ..
inline constexpr uint16_t kKanjiSecond = 16;      // same text as kKanji
inline constexpr uint16_t kDaijiSecond = 17;      // same text as kDaiji
}  // namespace number_style

// The style (1 .. 12) that a format character names; nullopt for any other character, whose
// meaning each format parser decides for itself.
std::optional<uint16_t> NumberStyleOfFormatChar(char16_t formatChar);

// The format character of a style 1 .. 12; nullopt for any other code.
std::optional<char16_t> FormatCharOfNumberStyle(uint16_t style);

}  // namespace vlk
