#pragma once
// Measuring one item of a line: the character format it takes, its width and height from the
// format's size and scale factors and the font's glyph widths, control codes and spaces,
// rotated glyphs, the grid spacing, the spread share, the spaces between Japanese text and
// Latin letters or digits, and the classes and flags that line breaking reads.
//
// Every term of a measured item (width, height, spaces, squeeze, spread share) lies within
// +-2^24 layout units, whatever sizes the data gives.
//
// Character classes: 0 none, 1 proportional Latin glyph, 2 Japanese (full-width or half-width
// katakana), 3 half-width digit, 4 other half-width character.

#include <cstdint>

#include "control/layout/line_records.h"
#include "control/layout/measure_context.h"
#include "control/layout/measuring_devices.h"

namespace vlk {

// The item flags that a character format gives.
uint32_t FormatItemFlags(const CALineCharFormat& format);

// Clears the item and gives it its code, position, format and the format's flags; points the
// table's active format at the format it takes. previous is the item before it, or null. A
// table without a format record gives the item its code and position only.
void InitItemFromFormat(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices,
                        CALineItem& item, const CALineItem* previous, int32_t pos);

// The width of the code at pos in 1024ths of the character size: 1024 for break codes, 512
// for the end mark, else the run cache's current entry (measured alone while a generated text
// is laid out).
int32_t GetWidthClass(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, int32_t pos,
                      char16_t code);

// The width of one code in 1024ths of the character size, measured alone in the font that the
// active format gives it, on the device for vertical fonts when the font's record marks it
// vertical, else on the one for horizontal fonts; the cell width when no font measures.
int32_t GlyphWidthRatio(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, char16_t code);

// Width, height, spacing, class and inter-class space of the item at the fill state's index;
// returns the punctuation adjustment that the caller adds to the pen (0, with nothing measured,
// without an item or a format).
int32_t MeasureGlyph(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, int32_t pen);

// Measures the item at the fill state's position into the fill state's item (InitItemFromFormat,
// then MeasureGlyph, tabs and the field depth); returns the punctuation adjustment. 0, with
// nothing measured, when the fill state has no item or the table no format or item buffer.
int32_t MeasureFillItem(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, int32_t pen);

}  // namespace vlk
