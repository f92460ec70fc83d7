/*
 * Fills record arrays one element at a time; the number and text forms wrap their argument in a
 * macro value and leave the storing to PutRecordItem.
 */
#include "library/documents/record_items.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_text_value.h"

namespace klib {

void PutRecordItem(kelto::CMacroValue& array, int32_t index, const kelto::CMacroValue& value) {
    // The first put makes the array; later ones find it and keep the elements already stored.
    if (array.GetType() != kelto::macro_type::kArray) array.MakeArray();
    kelto::CMacroValue copy;
    copy.Copy(value);
    SetArrayItemByIndex(*array.GetArray(), index, copy);
}

void PutRecordLong(kelto::CMacroValue& array, int32_t index, int32_t value) {
    kelto::CMacroValue item;
    item.SetLong(value);
    PutRecordItem(array, index, item);
}

void PutRecordText(kelto::CMacroValue& array, int32_t index, std::u16string_view text) {
    kelto::CMacroValue item;
    SetTextValue(item, text);
    PutRecordItem(array, index, item);
}

}  // namespace klib
