#pragma once
// The character classes and conversion kinds by which the host's macros convert character widths
// (XVLCONVERTSTRING): each half-width class has its full-width counterpart at the bit eight places
// higher, the half-width katakana and their sound marks have classes of their own above those,
// and the kana the class word does not tell apart have tests of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

namespace conversion_class {
inline constexpr uint32_t kHalfSpace = 0x2;             // U+0020
inline constexpr uint32_t kHalfDigit = 0x4;             // 0-9
inline constexpr uint32_t kHalfSign = 0x8;              // the ASCII punctuation and signs
inline constexpr uint32_t kHalfUpper = 0x10;            // A-Z
inline constexpr uint32_t kHalfOtherSign = 0x20;        // no character here (see below)
inline constexpr uint32_t kHalfLower = 0x40;            // a-z
inline constexpr uint32_t kHalfKanaSign = 0x80;         // U+FF61-U+FF65: ｡｢｣､･
inline constexpr uint32_t kFullSpace = 0x200;           // U+3000
inline constexpr uint32_t kFullDigit = 0x400;           // U+FF10-U+FF19
inline constexpr uint32_t kFullSign = 0x800;            // the full-width forms of the ASCII signs
inline constexpr uint32_t kFullUpper = 0x1000;          // U+FF21-U+FF3A
inline constexpr uint32_t kFullOtherSign = 0x2000;      // no character here
inline constexpr uint32_t kFullLower = 0x4000;          // U+FF41-U+FF5A
inline constexpr uint32_t kFullKanaSign = 0x8000;       // 。「」、・ and the sound marks ゛゜
inline constexpr uint32_t kHalfExtraSign = 0x10000;     // no character here
inline constexpr uint32_t kHalfKatakana = 0x20000;      // U+FF66-U+FF9D
inline constexpr uint32_t kHalfSoundMark = 0x40000;     // U+FF9E, U+FF9F
// The "other" and "extra" sign classes stand for signs that have no form of the other width
// here: no character carries them, so the rules that name them take nothing.
}  // namespace conversion_class

// The class word of a unit; 0 for a unit of no class.
uint32_t ConversionClassOf(char16_t unit);

// The kana tests: a hiragana whose katakana has a half-width form; a full-width katakana (the
// prolonged sound mark among them) that has a half-width form; a half-width digit.
bool IsHalfWidthableHiragana(char16_t unit);
bool IsHalfWidthableKatakana(char16_t unit);
bool IsHalfWidthDigit(char16_t unit);

namespace conversion_kind {
inline constexpr uint32_t kFullWidth = 4;
inline constexpr uint32_t kHalfWidth = 8;
inline constexpr uint32_t kKatakana = 16;  // hiragana to katakana
}  // namespace conversion_kind

// The text converted by the kind, unit by unit (a half-width katakana and a following sound mark
// become one full-width katakana; a voiced katakana becomes two half-width units); the text
// unchanged for an unknown kind.
std::u16string ConvertByKind(std::u16string_view text, uint32_t kind);

}  // namespace klib
