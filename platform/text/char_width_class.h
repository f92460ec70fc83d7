#pragma once
// Full-width and half-width characters: a full-width character fills a whole character cell
// of Japanese text, a half-width one half of it. The class belongs to the character, not to a
// font; fonts measure each glyph on top of it.

namespace plat {

// True for the characters that code page 932 writes with two bytes (kanji, kana, full-width
// forms, Greek, Cyrillic, box drawing and the symbols of the Japanese character set) and, beyond
// that code page, for the wide characters of East Asian scripts (CJK ideographs, Hangul, the
// CJK symbol and compatibility blocks, and the ideographs of planes 2 and 3). False for ASCII,
// half-width katakana, control codes, surrogate units and every other character.
bool IsFullWidthCode(char32_t code);

}  // namespace plat
