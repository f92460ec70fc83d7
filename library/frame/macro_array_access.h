#pragma once
// Elements of macro arrays (the runtime's arrays in code-19 values): store and read by a list
// of index specs, test that a nested element exists, and set or get single elements by index
// or key.

#include <concepts>
#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/frame/late_bound_call.h"

namespace klib {

// array(index 1, ..., index n) = value. Raises a type mismatch when `array` holds no array.
void PutArrayItemV(kelto::CMacroValue& array, const kelto::CMacroArgSpec& value, ArgSpecList indexes);
// `result` (cleared first) receives array(indexes); false, result untouched, when `array` holds
// no array; false, result empty, when there is no element there.
[[nodiscard]] bool GetArrayItemV(const kelto::CMacroValue& array, kelto::CMacroValue& result, ArgSpecList indexes);
// True when array(index 1) ... (index n) exists, every element on the way being an array.
bool HasArrayElementAtV(const kelto::CMacroValue& array, ArgSpecList indexes);

// The element slot at an index or key (created when absent) receives an owned copy of `value`
// (runtime::CopyOwned), which is first made owned when it is a transient view; the caller keeps
// its own value.
void SetArrayItemByIndex(kelto::MacroArray& array, int32_t index, kelto::CMacroValue& value);
void SetArrayItemByKey(kelto::MacroArray& array, const kelto::MacroBuffer* key, kelto::CMacroValue& value);
// The element of that key, or null.
kelto::CMacroValue* GetArrayItemByKey(kelto::MacroArray& array, const kelto::CMacroString& key);

template <std::same_as<kelto::CMacroArgSpec>... Specs>
void PutArrayItem(kelto::CMacroValue& array, const kelto::CMacroArgSpec& value, const Specs&... indexes) {
    const kelto::CMacroArgSpec* list[] = {&indexes..., nullptr};
    PutArrayItemV(array, value, ArgSpecList(list, sizeof...(Specs)));
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
[[nodiscard]] bool GetArrayItem(const kelto::CMacroValue& array, kelto::CMacroValue& result, const Specs&... indexes) {
    const kelto::CMacroArgSpec* list[] = {&indexes..., nullptr};
    return GetArrayItemV(array, result, ArgSpecList(list, sizeof...(Specs)));
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
bool HasArrayElementAt(const kelto::CMacroValue& array, const Specs&... indexes) {
    const kelto::CMacroArgSpec* list[] = {&indexes..., nullptr};
    return HasArrayElementAtV(array, ArgSpecList(list, sizeof...(Specs)));
}

}  // namespace klib
