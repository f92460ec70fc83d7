#pragma once
// The figure attribute records that the figure procedures read and write: the arrow record and
// the line-style record (arrays keyed by name), the weight numbers, the figure attribute array
// (elements 1-17) with its transition-colour table (row 1 positions, row 2 colours), and the
// bounds the drawing control accepts.

#include <cstdint>
#include <optional>

#include "common/macro_value.h"

namespace klib {

// Weights the drawing control draws, in its own units; a weight outside them is refused.
inline constexpr double kMaxFigureWeight = 10.0;
// Transition colours a gradation holds at most.
inline constexpr int32_t kMaxTransitionColours = 99;

// Weight number 1-4 stands for its fixed weight; any other keeps the weight given.
double WeightOfNumber(int32_t weightNumber, double weight);
// The weight number of a weight by exact comparison: 1-4 for the fixed weights, else 5.
int32_t NumberOfWeight(double weight);
// Raises invalid-call for a weight the drawing control does not draw (NaN included).
void RequireDrawableWeight(double weight);

// Keyed elements: read as long or double (a missing key reads 0); stored as a long or double.
int32_t KeyedLong(const kelto::CMacroValue& record, const char16_t* key);
double KeyedDouble(const kelto::CMacroValue& record, const char16_t* key);
void PutKeyedLong(kelto::CMacroValue& record, const char16_t* key, int32_t value);
void PutKeyedDouble(kelto::CMacroValue& record, const char16_t* key, double value);
// A copy of `value` as it stands, of whatever type.
void PutKeyedValue(kelto::CMacroValue& record, const char16_t* key, kelto::CMacroValue& value);

// Elements of the figure attribute array (1-17) and of the transition-colour table (row,
// column); a missing element reads 0.
int32_t FigureElementLong(const kelto::CMacroValue& figure, int32_t element);
double FigureElementDouble(const kelto::CMacroValue& figure, int32_t element);
bool FigureElementBool(const kelto::CMacroValue& figure, int32_t element);
int32_t TransitionCell(const kelto::CMacroValue& table, int32_t row, int32_t column);
// Element 13: the transition colours the array brings; raises invalid-call outside
// 0-kMaxTransitionColours.
int32_t TransitionCountOf(const kelto::CMacroValue& figure);

// A procedure's array argument (a reference followed).
const kelto::CMacroValue& ArrayArgument(const kelto::CMacroValue* argument);

}  // namespace klib
