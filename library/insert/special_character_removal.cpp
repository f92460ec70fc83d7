/*
 * Filters a text in one pass, judging an escape character by its successor, and offers the filter
 * to macros as a procedure.
 */
#include "library/insert/special_character_removal.h"

#include "library/frame/macro_text_value.h"

namespace klib {

std::u16string RemoveSpecialCharacter(std::u16string_view text) {
    constexpr char16_t kEscape = u'%';
    std::u16string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length is tested before the next character is read; "a%b" gives "ab".
        const bool escapes = text[i] == kEscape && i + 1 < text.size() && text[i + 1] != kEscape;
        if (!escapes) kept.push_back(text[i]);
    }
    return kept;
}

void RemoveSpecialCharacterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string kept = RemoveSpecialCharacter(TextOf(*args.GetItem(0)));
    result.Clear();
    SetTextValue(result, kept);
}

}  // namespace klib
