#pragma once
// Character classes of Japanese line breaking and punctuation squeeze: which codes are
// commas and full stops, opening and closing brackets, middle-dot punctuation, break codes and
// Latin word characters. Pure functions over UTF-16 code units.

#include <cstdint>

namespace vlk {

// Ideographic and full-width comma and full stop (U+3001, U+3002, U+FF0C, U+FF0E).
bool IsIdeographicCommaOrStop(char16_t code);
// Every comma and full stop that may hang at a line end: the ideographic and full-width ones
// plus U+002C, U+002E and the half-width U+FF61, U+FF64.
bool IsHangingCommaOrStop(char16_t code);
// Opening quotation marks and brackets (U+2018, U+201C, U+3008 ... U+FF5B).
bool IsOpeningBracket(char16_t code);
// Closing quotation marks and brackets (U+2019, U+201D, U+3009 ... U+FF5D).
bool IsClosingBracket(char16_t code);
// Middle dot, full-width colon and semicolon (U+30FB, U+FF1A, U+FF1B).
bool IsMiddleDotPunctuation(char16_t code);
// Page-style kinds 11-16 use the wide hanging list: closing brackets hang and squeeze like
// full stops.
bool IsWideHangingStyleKind(int32_t styleKind);
// Codes that may hang beyond the line end: commas and full stops, and with the wide list
// closing brackets too.
bool MayHangAtLineEnd(char16_t code, bool wideList);

// Word class of a half-width proportional code for word wrap: 2 letter (a-z, A-Z, the
// apostrophe; every code in word-wrap mode 1), 3 digit, 4 comma or full stop in word-wrap mode
// 2 (they keep numbers together), 0 anything else.
int32_t WordClassOfCode(char16_t code, int32_t wordWrapMode);

// Punctuation class for squeezing: 1 comma and full stop, 2 opening bracket, 3 closing
// bracket, 4 middle-dot punctuation (only with the middle-dot switch on), 0 none.
int32_t PunctuationClassOfCode(char16_t code, bool middleDotSwitch);
// The side of the squeezable blank of a punctuation class: 1 before the glyph, 2 after it,
// 3 a quarter on each side; 0 for class 0.
int32_t SqueezeSideOfClass(int32_t punctuationClass);

}  // namespace vlk
