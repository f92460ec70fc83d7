/*
 * Adds values to a list control as text through late-bound calls of its AddTail method. Array
 * elements and single values both go through AddTailText, so a failed call ends the entry with an
 * error, and the items added before it stay in the control.
 */
#include "library/file/dialog_list_entry.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {

void AddTailText(kelto::CDispatchPart& control, std::u16string_view text) {
    // A view need not end in a zero, while SetWide gets a bare pointer, so the text is copied.
    const std::u16string held(text);
    RequireMember(CallMethodByName(control, u"AddTail", nullptr, kelto::CMacroArgSpec().SetWide(held.c_str())));
}

void EnterListItems(kelto::CDispatchPart& control, const kelto::CMacroValue& value) {
    const kelto::CMacroValue& entered = kelto::Dereferenced(value);
    if (entered.GetType() != kelto::macro_type::kArray) {
        AddTailText(control, TextOf(entered));
        return;
    }
    entered.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& item) {
        AddTailText(control, TextOf(kelto::Dereferenced(item)));
    });
}

void DialogListEntryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EnterListItems(*RequireObject(kelto::Dereferenced(*args.GetItem(0))), *args.GetItem(1));
}

}  // namespace klib
