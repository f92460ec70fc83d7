/*
 * Converts between the macro runtime's values and the plain C++ types the chart code works with.
 * Arguments and put values are read through `Dereferenced`, so a variable passed by reference
 * counts as what it holds, and input outside the accepted range raises the invalid-call error. In
 * number lists NaN is the one mark for a missing value: `NumbersOf` produces it and
 * `SetResultNumbers` turns it back into an empty element.
 */
#include "chartserver/chart_values.h"

#include <cmath>
#include <limits>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

double NumberOf(const kelto::CMacroValue& element) {
    const kelto::CMacroValue& value = kelto::Dereferenced(element);
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kEmpty || type == kelto::macro_type::kObject || type == kelto::macro_type::kArray ||
        type == kelto::macro_type::kFixedArray) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    try {
        const double number = value.ToDouble();
        // An infinity is folded into NaN too, so callers meet either a finite number or the
        // missing mark.
        return std::isfinite(number) ? number : std::numeric_limits<double>::quiet_NaN();
    } catch (const kelto::CMacroException&) {
        // A text that is no number is a missing value.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace

void RaiseInvalidCall() { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); }

bool IsOmitted(const kelto::CMacroArgs& args, uint32_t index) {
    // The count is tested first because `GetItem` may only be asked for an argument that was
    // passed.
    return index >= args.GetCount() || kelto::Dereferenced(*args.GetItem(index)).GetType() == kelto::macro_type::kEmpty;
}

std::u16string ArgumentText(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroString text;
    kelto::Dereferenced(*args.GetItem(index)).ToString(text);
    return std::u16string(text.View());
}

void SetResultText(kelto::CMacroValue& result, std::u16string_view text) {
    kelto::CMacroString holder;
    holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
    result.Clear();
    result.SetString(holder);
    // `holder` is destroyed on return, so the result takes ownership of its text while the holder
    // still exists.
    result.TakeOwnership();
}

void SetResultObject(kelto::CMacroValue& result, const plat::ComPtr<kelto::CDispatchPart>& object) {
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

std::vector<double> NumbersOf(const kelto::CMacroValue& value, size_t bound) {
    const kelto::CMacroValue& source = kelto::Dereferenced(value);
    const uint32_t type = source.GetType();
    // A single value gives a list of one, and `bound` is not consulted for it.
    if (type != kelto::macro_type::kArray && type != kelto::macro_type::kFixedArray) return {NumberOf(source)};
    const kelto::MacroArray* array = source.GetArray();
    if (array == nullptr) return {};
    // The size is checked before anything is reserved or converted, so an oversized array costs no
    // work.
    if (array->Count() > bound) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    std::vector<double> numbers;
    numbers.reserve(array->Count());
    array->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) { numbers.push_back(NumberOf(element)); });
    return numbers;
}

void SetResultNumbers(kelto::CMacroValue& result, const std::vector<double>& numbers) {
    result.Clear();
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The slot is taken even for a missing value, which keeps the positions: 5, NaN, 7 gives
        // keys 1 to 3 with key 2 empty.
        kelto::CMacroValue& slot = array.Slot(static_cast<int32_t>(i + 1));
        if (std::isfinite(numbers[i])) slot.SetDouble(numbers[i]);
    }
}

std::u16string ModelText(const kelto::CMacroValue& value) {
    kelto::CMacroString text;
    kelto::Dereferenced(value).ToString(text);
    // Length is counted in UTF-16 units, and a text of exactly the bound is accepted.
    if (text.View().size() > plat::chart::kMaxTextUnits) RaiseInvalidCall();
    return std::u16string(text.View());
}

std::u16string PutModelText(const kelto::CMacroArgs& args) { return ModelText(*args.GetPutValue()); }

int32_t PutLongWithin(const kelto::CMacroArgs& args, int32_t low, int32_t high) {
    const int32_t value = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    // Both limits are themselves accepted.
    if (value < low || value > high) RaiseInvalidCall();
    return value;
}

bool PutBool(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToBool(); }

int32_t PutTextOrientation(const kelto::CMacroArgs& args) {
    const int32_t value = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    if (!plat::chart::IsTextOrientation(value)) RaiseInvalidCall();
    return value;
}

int32_t ChartTypeOf(const kelto::CMacroArgs& args) {
    const int32_t type = args.GetPutValue()->ToLong();
    if (!plat::chart::KindOfType(type)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return type;
}

}  // namespace kchart
