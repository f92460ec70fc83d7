#pragma once
// The labels of the draft view's side columns: beside each line, its number in the text area or
// its line pitch in the unit the line-feed title shows. Numbers stand right-aligned in fields of
// a fixed width that keep only their lowest digits, so a label never outgrows its column.

#include <cstdint>
#include <string>

namespace vlk {

// Units of the line-pitch column (the draft block's linePitchUnit).
inline constexpr int32_t kPitchUnitMillimetre = 0;
inline constexpr int32_t kPitchUnitInch = 1;
inline constexpr int32_t kPitchUnitPoint = 2;

// The widest field a label asks for.
inline constexpr int32_t kMaxNumberField = 30;

// `value` right-aligned in `width` characters (at most kMaxNumberField), the other places spaces
// or, with `zeros`, zeros; only the `width` lowest digits show. A negative value shows as 0.
std::u16string FormatNumberField(int64_t value, int32_t width, bool zeros);

// The line-number label of line `index` (0-based) of its area: the number index + 1 in five
// places, or "~" and four spaces for a line that carries on the line before it.
std::u16string LineNumberLabel(int32_t index, bool continuation);

// The line-pitch label of a pitch of `pitch` hundredths of a millimetre in a unit: millimetres
// and points with one decimal ("  5.3"), inches with two (" 0.21").
std::u16string LinePitchLabel(int32_t pitch, int32_t unit);

}  // namespace vlk
