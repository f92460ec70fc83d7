#pragma once
// Building and reading the 1-based arrays of the file commands' tests.

#include <cstdint>
#include <string>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_array_access.h"

namespace klib::test {

inline void PutText(kelto::CMacroValue& array, int32_t index, const char16_t* text) {
    kelto::CMacroValue item;
    SetTextValue(item, text);
    SetArrayItemByIndex(*array.GetArray(), index, item);
    item.Clear();
}

inline void PutLong(kelto::CMacroValue& array, int32_t index, int32_t number) {
    kelto::CMacroValue item;
    item.SetLong(number);
    SetArrayItemByIndex(*array.GetArray(), index, item);
}

inline const kelto::CMacroValue* At(const kelto::CMacroValue& array, int32_t index) {
    return array.GetArray()->Find(kelto::MacroArray::Key{index});
}

// The element's text; "(none)" when there is no element.
inline std::u16string TextAt(const kelto::CMacroValue& array, int32_t index) {
    const kelto::CMacroValue* item = At(array, index);
    return item ? TextOf(*item) : u"(none)";
}

}  // namespace klib::test
