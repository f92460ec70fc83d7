/*
 * Typed access to the arrays that carry figure attributes, by key, by element number or by table
 * cell, together with the weight numbering and the range checks. Reads go through a shared lookup
 * that ignores a failed fetch and converts whatever value is left. The two checks raise a macro
 * error instead of correcting the value, so callers run them before they change anything that must
 * survive a refusal.
 */
#include "library/drawing/figure_attribute_records.h"

#include <cmath>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_array_access.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Indexed by weight number less one: number 3 is 0.4.
constexpr double kFixedWeights[] = {0.0, 0.2, 0.4, 0.8};

// The element's value converted; a missing element converts as the empty value.
template <class Convert>
auto KeyedValue(const CMacroValue& record, const char16_t* key, Convert convert) {
    CMacroValue value;
    static_cast<void>(GetArrayItem(kelto::Dereferenced(record), value, CMacroArgSpec().SetWide(key)));
    return convert(kelto::Dereferenced(value));
}

// The numbered counterpart of KeyedValue; both the array and the element found may be references,
// so each is followed.
template <class Convert>
auto FigureElement(const CMacroValue& figure, int32_t element, Convert convert) {
    CMacroValue value;
    static_cast<void>(GetArrayItem(kelto::Dereferenced(figure), value, CMacroArgSpec().SetLong(element)));
    return convert(kelto::Dereferenced(value));
}

constexpr auto kToLong = [](const CMacroValue& value) { return value.ToLong(); };
constexpr auto kToDouble = [](const CMacroValue& value) { return value.ToDouble(); };
constexpr auto kToBool = [](const CMacroValue& value) { return value.ToBool(); };

}  // namespace

double WeightOfNumber(int32_t weightNumber, double weight) {
    if (weightNumber >= 1 && weightNumber <= 4) return kFixedWeights[weightNumber - 1];
    // Number 5, which NumberOfWeight gives for a weight outside the table, comes through here, so
    // such a weight survives the round trip.
    return weight;
}

int32_t NumberOfWeight(double weight) {
    for (int32_t i = 0; i < 4; ++i) {
        // Exact comparison suits weights taken from this same table; one that differs by rounding
        // counts as 5.
        if (weight == kFixedWeights[i]) return i + 1;
    }
    return 5;
}

void RequireDrawableWeight(double weight) {
    // Written as a negated range because comparisons with NaN are false; testing for below 0 or
    // above the maximum would let NaN through. Both 0.0 and 10.0 pass.
    if (!(weight >= 0.0 && weight <= kMaxFigureWeight)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

int32_t KeyedLong(const CMacroValue& record, const char16_t* key) { return KeyedValue(record, key, kToLong); }

double KeyedDouble(const CMacroValue& record, const char16_t* key) { return KeyedValue(record, key, kToDouble); }

void PutKeyedLong(CMacroValue& record, const char16_t* key, int32_t value) {
    PutArrayItem(record, CMacroArgSpec().SetLong(value), CMacroArgSpec().SetWide(key));
}

void PutKeyedDouble(CMacroValue& record, const char16_t* key, double value) {
    PutArrayItem(record, CMacroArgSpec().SetDouble(value), CMacroArgSpec().SetWide(key));
}

// `record` must already be an array, since its array pointer is followed directly.
void PutKeyedValue(CMacroValue& record, const char16_t* key, CMacroValue& value) {
    kelto::CMacroString name;
    SetArrayItemByKey(*record.GetArray(), name.SetWide(key), value);
}

int32_t FigureElementLong(const CMacroValue& figure, int32_t element) { return FigureElement(figure, element, kToLong); }

double FigureElementDouble(const CMacroValue& figure, int32_t element) {
    return FigureElement(figure, element, kToDouble);
}

bool FigureElementBool(const CMacroValue& figure, int32_t element) { return FigureElement(figure, element, kToBool); }

int32_t TransitionCell(const CMacroValue& table, int32_t row, int32_t column) {
    CMacroValue value;
    static_cast<void>(
        GetArrayItem(kelto::Dereferenced(table), value, CMacroArgSpec().SetLong(row), CMacroArgSpec().SetLong(column)));
    return value.ToLong();
}

int32_t TransitionCountOf(const CMacroValue& figure) {
    const int32_t count = FigureElementLong(figure, 13);
    // Counts of 0 and 99 pass, while -1 and 100 raise. The result bounds the loops over the
    // table's columns.
    if (count < 0 || count > kMaxTransitionColours) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return count;
}

// Returns a reference to the caller's value, not a copy, so it is valid only as long as the
// argument is. The pointer must not be null.
const CMacroValue& ArrayArgument(const CMacroValue* argument) { return kelto::Dereferenced(*argument); }

}  // namespace klib
