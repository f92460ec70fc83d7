/*
 * Inserts fields whose parameters carry text, through a CTextFieldAccess opened on the store for
 * one call. Each insertion returns the units it added and 0 stands for failure, so the counts both
 * signal success and add up to the length returned to the caller or deleted in a rollback.
 */
#include "control/html/html_kept_fields.h"

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// A text's units; never null, so that an empty text still makes its parameter.
const char16_t* UnitsOf(std::u16string_view text) { return text.empty() ? u"" : text.data(); }

int32_t InsertFieldWithText(CTextFieldAccess& fields, int32_t pos, uint16_t kind, uint32_t flags, std::u16string_view text) {
    // The length is passed on as an int32_t, so a text above INT32_MAX / 2 units is refused before
    // the cast.
    if (text.size() > static_cast<size_t>(INT32_MAX / 2)) return 0;
    return fields.InsertField(pos, kind, flags, 0, nullptr, 0, 0, 0, static_cast<int32_t>(text.size()), UnitsOf(text),
                              nullptr, nullptr);
}

int32_t InsertParamWithText(CTextFieldAccess& fields, int32_t pos, uint16_t key, std::u16string_view text) {
    if (text.size() > static_cast<size_t>(INT32_MAX / 2)) return 0;
    return fields.InsertParam(pos, key, 0, static_cast<int32_t>(text.size()), UnitsOf(text), nullptr, nullptr);
}

}  // namespace

int32_t InsertKeptElementField(CTextStore& store, int32_t pos, std::u16string_view text, uint16_t kind) {
    if (kind != kKeptHeadElementKind && kind != kKeptBodyElementKind) return 0;
    CTextFieldAccess fields(&store, nullptr);
    return InsertFieldWithText(fields, pos, kind, kKeptElementFlags, text);
}

int32_t InsertScriptField(CTextStore& store, int32_t pos, std::u16string_view name, std::u16string_view text1,
                          std::u16string_view text2) {
    CTextFieldAccess fields(&store, nullptr);
    const int32_t field = InsertFieldWithText(fields, pos, kScriptFieldKind, kScriptFieldFlags, name);
    if (field == 0) return 0;
    const int32_t first = InsertParamWithText(fields, pos, 1, text1);
    const int32_t second = first != 0 ? InsertParamWithText(fields, pos, 2, text2) : 0;
    if (second == 0) {
        // When the first parameter failed, first is 0 and the second was not tried, so the count
        // covers the units of the field alone; otherwise it covers the field and its first
        // parameter.
        static_cast<void>(store.DeleteChars(pos, field + first));  // rollback of the field just inserted
        return 0;
    }
    return field + first + second;
}

}  // namespace vlk
