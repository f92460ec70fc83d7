#pragma once
// The fonts of a character format resolved through the font table to the variants of their
// bold and italic switches, as layout and the converters take them.

#include <cstdint>

#include "control/styles/font_table.h"
#include "control/textstore/char_format.h"

namespace vlk {

// The id of the font's variant for a bold and an italic switch (1 on, 0 off, 255 as the font
// has it); the plain id when the table cannot resolve it.
int16_t ResolveFontVariant(CFontTable& fonts, int16_t id, uint8_t bold, uint8_t italic);

// The slot's font resolved for its switches (255 leaves an emphasis as the font has it); the
// plain id when the table cannot resolve it.
int16_t ResolveSlotFont(CFontTable& fonts, const CCharFormat& format, int32_t slot);

// The head of the format with a relative base shift made absolute, and its fonts: when one
// font, one bold and one italic switch serve all slots, their variant in CommonFont and every
// ids entry; else one variant per slot and CommonFont -1.
void ResolveCharFormat(CFontTable& fonts, const CCharFormat& format, CShortCharFormat& head,
                       int16_t (&ids)[CCharFormat::kSlotCount]);

}  // namespace vlk
