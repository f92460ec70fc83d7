#include "library/file/dialog_list_entry.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

void AddItemText(kelto::CDispatchPart& control, const kelto::CMacroValue& item) {
    const std::u16string text = TextOf(kelto::Dereferenced(item));
    RequireMember(CallMethodByName(control, u"AddTail", nullptr, kelto::CMacroArgSpec().SetWide(text.c_str())));
}

}  // namespace

void EnterListItems(kelto::CDispatchPart& control, const kelto::CMacroValue& value) {
    const kelto::CMacroValue& entered = kelto::Dereferenced(value);
    if (entered.GetType() != kelto::macro_type::kArray) {
        AddItemText(control, entered);
        return;
    }
    entered.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& item) {
        AddItemText(control, item);
    });
}

void DialogListEntryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EnterListItems(*RequireObject(kelto::Dereferenced(*args.GetItem(0))), *args.GetItem(1));
}

}  // namespace klib
