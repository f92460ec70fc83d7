/*
 * Reaches search dialogs and their controls through the host's objects by name, and wraps the text
 * and caret calls made on them. A control is found in two steps, dialog then control, and a null
 * from the first is passed on, so callers test one result at the end. Texts are copied before a
 * call because SetWide is given a plain pointer and a string view need not end in a null.
 */
#include "library/commands/search_dialog_access.h"

#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

// The default member of `object` with a name; null when it raises (not-implemented passes).
SearchDispatch NamedItemOf(kelto::CDispatchPart& object, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue item;
    try {
        CallDefaultMember(object, item, CMacroArgSpec().SetWide(text.c_str()));
    } catch (const kelto::CMacroException& error) {
        // Only kNotImplemented reaches the caller; another macro error is reset here, so a lookup
        // that fails leaves no pending error behind and reads as null.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return nullptr;
    }
    return ObjectOf(item);
}

}  // namespace

SearchDispatch OpenSearchDialog(std::u16string_view dialogName) {
    const SearchDispatch dialogs = GetGlobalObject(u"Dialogs");
    return dialogs ? NamedItemOf(*dialogs, dialogName) : nullptr;
}

SearchDispatch ControlOfDialog(kelto::CDispatchPart& dialog, std::u16string_view controlName) {
    const SearchDispatch controls = ObjectMemberOf(dialog, u"Controls");
    return controls ? NamedItemOf(*controls, controlName) : nullptr;
}

SearchDispatch ControlOfOpenDialog(std::u16string_view dialogName, std::u16string_view controlName) {
    const SearchDispatch dialog = OpenSearchDialog(dialogName);
    return dialog ? ControlOfDialog(*dialog, controlName) : nullptr;
}

std::u16string TextArgumentAt(kelto::CMacroArgs& args, uint32_t k) {
    if (k >= args.GetCount()) return {};
    return TextOf(kelto::Dereferenced(*args.GetItemAt(k)));
}

int32_t CaretOffsetOf(kelto::CDispatchPart& control) {
    CMacroValue first;
    CMacroValue second;
    // Both values are passed by reference and start at 0, so the offset reads 0 if the call fills
    // in nothing; the first value only takes up its place in the call.
    first.SetLong(0);
    second.SetLong(0);
    static_cast<void>(CallMethodByName(control, u"GetCaretPosition", nullptr, CMacroArgSpec().SetValueRef(&first),
                                       CMacroArgSpec().SetValueRef(&second)));
    return kelto::Dereferenced(second).ToLong();
}

void PutCaret(kelto::CDispatchPart& control, int32_t offset) {
    static_cast<void>(CallMethodByName(control, u"SetCaretPosition", nullptr, CMacroArgSpec().SetLong(0),
                                       CMacroArgSpec().SetLong(offset)));
}

std::u16string UnicodeTextOf(kelto::CDispatchPart& control) {
    CMacroValue text;
    static_cast<void>(CallMethodByName(control, u"GetUnicodeText", &text));
    return TextOf(kelto::Dereferenced(text));
}

void PutUnicodeText(kelto::CDispatchPart& control, std::u16string_view text) {
    const std::u16string copy(text);
    static_cast<void>(CallMethodByName(control, u"SetUnicodeText", nullptr, CMacroArgSpec().SetWide(copy.c_str())));
}

}  // namespace klib
