#pragma once
// The 1-based arrays that the file commands take (save-as parameters, load records and the
// dialog data holding them), filled element by element.

#include <cstdint>
#include <string_view>

#include "common/macro_value.h"

namespace klib {

// The element of a dialog's data that holds its values (the save-as parameters, the load record).
inline constexpr int32_t kDialogDataValues = 3;

// array(index) = an owned copy of `value`; `array` is made an array when it holds none.
void PutRecordItem(kelto::CMacroValue& array, int32_t index, const kelto::CMacroValue& value);
void PutRecordLong(kelto::CMacroValue& array, int32_t index, int32_t value);
void PutRecordText(kelto::CMacroValue& array, int32_t index, std::u16string_view text);

}  // namespace klib
