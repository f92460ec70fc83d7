#pragma once
// A character format as an upper level hands it down: every switch unset, one font everywhere.

#include "control/textstore/char_format.h"

namespace vlk::test {

inline CCharFormat UniformCharFormat() {
    CCharFormat format{};
    format.CharSize = 20;
    format.StyleFormatId = -1;
    format.CharHRatio = 1000;
    format.CharVRatio = 1000;
    for (int32_t slot = 0; slot < 4; ++slot) {
        format.FontIds[slot] = 1;
        format.Bold[slot] = CCharFormat::kSwitchUnset;
        format.Italic[slot] = CCharFormat::kSwitchUnset;
    }
    format.CommonFont = 1;
    format.FormatFlags = CCharFormat::kOneFont | CCharFormat::kOneBold | CCharFormat::kOneItalic;
    return format;
}

}  // namespace vlk::test
