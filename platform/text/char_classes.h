#pragma once
// The character classes of the utility library: a class word for one UTF-16 unit, by which
// commands pick the characters they work on (digits, Latin letters, katakana, each in a
// half-width and a full-width class), the kana and symbol tests, and the conversion of one
// character between its half-width and full-width forms.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

// A unit in the range first .. last inclusive.
constexpr bool UnitWithin(char16_t unit, char16_t first, char16_t last) { return unit >= first && unit <= last; }

namespace char_class {
inline constexpr uint32_t kHalfDigit = 0x0004;       // 0-9
inline constexpr uint32_t kHalfUpper = 0x0010;       // A-Z
inline constexpr uint32_t kHalfLower = 0x0040;       // a-z
inline constexpr uint32_t kFullDigit = 0x0400;       // U+FF10-U+FF19
inline constexpr uint32_t kFullUpper = 0x1000;       // U+FF21-U+FF3A
inline constexpr uint32_t kFullLower = 0x4000;       // U+FF41-U+FF5A
inline constexpr uint32_t kKatakana = 0x20000;       // U+30A1-U+30FA, the prolonged sound and iteration marks
inline constexpr uint32_t kHalfKatakana = 0x40000;   // U+FF66-U+FF9F, the sound marks U+FF9E U+FF9F among them
inline constexpr uint32_t kDigits = kHalfDigit | kFullDigit;
inline constexpr uint32_t kHalfLatin = kHalfUpper | kHalfLower;
inline constexpr uint32_t kFullLatin = kFullUpper | kFullLower;
inline constexpr uint32_t kLatin = kHalfLatin | kFullLatin;
inline constexpr uint32_t kAnyKatakana = kKatakana | kHalfKatakana;
}  // namespace char_class

// The class word of a unit; 0 for a unit of none of the classes.
uint32_t CharClassOf(char16_t unit);

// Hiragana, katakana and half-width katakana (their sound and iteration marks included).
bool IsKana(char16_t unit);

// Punctuation and symbols: the ASCII and Latin-1 signs, general punctuation, the letterlike,
// arrow, mathematical, technical, box-drawing, shape and miscellaneous symbol blocks, the
// Japanese punctuation and brackets, and the full-width and half-width signs.
bool IsSymbol(char16_t unit);

// The two targets of ConvertWidth.
namespace width_target {
inline constexpr uint32_t kFullWidth = 4;
inline constexpr uint32_t kHalfWidth = 8;
}  // namespace width_target

// The most units one character takes in either width.
inline constexpr size_t kMaxWidthUnits = 2;

// One character (a unit, or a half-width katakana followed by its sound mark) in the target
// width, written to out: the units written. A character without a form of that width is
// written as it stands; an empty character or an unknown target writes nothing.
size_t ConvertWidth(std::u16string_view character, uint32_t target, char16_t (&out)[kMaxWidthUnits]);

// Whether the unit has a form of the other width (a full-width form of a half-width
// character, or the reverse).
bool HasOtherWidthForm(char16_t unit);

}  // namespace plat
