#include "library/frame/macro_text_value.h"

#include "common/macro_string.h"

namespace klib {

bool IsTextValue(const kelto::CMacroValue& value) {
    return Dereferenced(value).GetType() == kelto::macro_type::kString;
}

std::u16string TextOf(const kelto::CMacroValue& value) {
    kelto::CMacroString text;
    Dereferenced(value).ToString(text);
    return std::u16string(text.View());
}

void SetTextValue(kelto::CMacroValue& target, std::u16string_view text) {
    kelto::CMacroString holder;
    holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
    target.Clear();
    target.SetString(holder);
    target.TakeOwnership();
}

}  // namespace klib
