/*
 * Tests, reads and writes text in macro values; the test and the read follow a reference first,
 * while the write replaces the target itself.
 */
#include "library/frame/macro_text_value.h"

#include "common/macro_string.h"
#include "common/runtime/macro_buffer.h"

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
    // The buffer is made before the target is cleared, so the text may be a view of the target's
    // own content.
    kelto::MacroBuffer* buffer = kelto::runtime::NewBuffer(text);
    target.Clear();
    target.WritePayload(kelto::macro_payload::kData, buffer);
    target.SetTagWord(kelto::macro_tag::kStringOwned);
}

}  // namespace klib
