#pragma once
// Length units of the format dialogs: 0 millimetre, 1 inch, 2 point, 3 ha (0.25 mm), 4 the
// relative unit of the item's value kind ("%", "C" or "L"). The value kind (chosen by the
// dialog's macro code for each item) decides the relative unit, its decimals and the units that
// the unit label cycles through. The document control takes lengths in millimetres.

#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

inline constexpr int32_t kUnitMillimetre = 0;
inline constexpr int32_t kUnitInch = 1;
inline constexpr int32_t kUnitPoint = 2;
inline constexpr int32_t kUnitHa = 3;
inline constexpr int32_t kUnitRelative = 4;

// `value` in unit `from` converted into unit `to`; the relative unit and equal units leave it
// as it is, a code outside 0 to 3 counts as millimetres.
double ConvertUnit(int32_t from, double value, int32_t to);
// The decimals a value of `kind` shows in `unit`; -1 for an unknown unit or a kind without a
// relative unit in unit 4.
int32_t UnitDigits(int32_t unit, int32_t kind);
// True for the kinds that carry relative values (1, 2, 3, 4 and 7).
bool HasRelativeValues(int32_t kind);
// The unit's caption: "mm", "in", "P", "H", the relative unit's caption, or "ERR".
std::u16string UnitCaption(int32_t unit, int32_t kind);
// The unit a label's caption names; -1 for an unknown caption.
int32_t UnitFromCaption(std::u16string_view caption);
// The caption that follows `unit` in the unit cycle of `kind`.
std::u16string NextUnitCaption(int32_t unit, int32_t kind);
// The value times 10 once per decimal (none for digits of 0 or less).
double ScaleByDigits(double value, int32_t digits);
// The conversion scaled to a numeric edit control's integer form: times 10 once per decimal of
// `to` (not for kind 8).
double ConvertUnitScaled(int32_t from, double value, int32_t to, int32_t kind);
// The conversion as the dialog shows it: rounded by the engine's "Round" to the unit's decimals,
// written with ten significant digits and padded with "0" to the decimals.
std::u16string ConvertUnitText(int32_t from, double value, int32_t to, int32_t kind);
// A number written with ten significant digits, then padded to `digits` decimals (digits above 0).
std::u16string NumberText(double value, int32_t digits);

}  // namespace klib
