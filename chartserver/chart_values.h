#pragma once
// The values the chart's members take and give: texts, omitted arguments, and arrays of
// numbers (keyed from 1) for a series' values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

// The invalid-call error: an argument outside what the member accepts.
[[noreturn]] void RaiseInvalidCall();
// Whether argument `index` was left out (or passed empty).
bool IsOmitted(const kelto::CMacroArgs& args, uint32_t index);
// Argument `index` as text.
std::u16string ArgumentText(const kelto::CMacroArgs& args, uint32_t index);
void SetResultText(kelto::CMacroValue& result, std::u16string_view text);
// The object, with a reference of the result's own.
void SetResultObject(kelto::CMacroValue& result, const plat::ComPtr<kelto::CDispatchPart>& object);

// The numbers of a value: an array's elements in key order (an element that is no number a
// missing value), or one number. The invalid-call error for more than `bound` elements.
std::vector<double> NumbersOf(const kelto::CMacroValue& value, size_t bound);
// An array of the numbers keyed from 1 (a missing value an empty element).
void SetResultNumbers(kelto::CMacroValue& result, const std::vector<double>& numbers);
// The object of class T (one of this server's) that a value holds; the invalid-call error for
// any other value.
template <typename T>
const T& ObjectArgument(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& given = kelto::Dereferenced(value);
    const uint32_t type = given.GetType();
    if ((type != kelto::macro_type::kObject && type != kelto::macro_type::kUnknown) || !given.GetObject()) {
        RaiseInvalidCall();
    }
    const plat::ComPtr<kelto::CDispatchPart> part = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(given.GetObject()));
    const auto* object = part ? dynamic_cast<const T*>(part->GetOuterObject()) : nullptr;
    if (!object) RaiseInvalidCall();
    return *object;
}
// A value as a text the model keeps; the invalid-call error past the model's text bound.
std::u16string ModelText(const kelto::CMacroValue& value);
// A put's value as ModelText.
std::u16string PutModelText(const kelto::CMacroArgs& args);
// A put's value as a number within [low, high]; the invalid-call error outside.
int32_t PutLongWithin(const kelto::CMacroArgs& args, int32_t low, int32_t high);
// A put's value as a boolean.
bool PutBool(const kelto::CMacroArgs& args);

// The text orientation a put gives (plat::chart::IsTextOrientation); the invalid-call error for
// any other number.
int32_t PutTextOrientation(const kelto::CMacroArgs& args);

// The chart type number a put gives; the invalid-call error for one that names no kind.
int32_t ChartTypeOf(const kelto::CMacroArgs& args);

}  // namespace kchart
