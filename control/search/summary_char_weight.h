#pragma once
// How much a character's formatting stands out from the base format of the text: the weight
// (0 to 9) the summary engine gives the sentences it lies in.

#include <cstdint>

#include "control/textstore/char_look_reader.h"

namespace vlk {

// A size part and a format part. Size: for the character size and the two ratios, when the
// character's value differs from a base value other than 0, the quotient character / base (0 to
// 3); at most 6 in all. Format, at most 3: 1 each for bold and italic the base lacks; 1 when the
// pattern (first decoration word) differs, or else its density; 1 for each of the underline,
// upper line, border, reverse and aside-dot words that differs; 1 for each paragraph value.
int32_t SummaryCharWeight(const CharLook& base, const CharLook& character);

}  // namespace vlk
