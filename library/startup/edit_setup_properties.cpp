/*
 * Reads and writes the edit setup for macros. Reading hands the request to GetRegEditSetup.
 * Writing first walks the open windows and puts the value into each document's EditSetup, then
 * passes the same name and value to SetRegEditSetup. An empty name selects the whole setup in both
 * directions.
 */
#include "library/startup/edit_setup_properties.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The host receives a reference to a private copy, so a put cannot alter the value that the next
// window or the settings key still needs.
void PutSetting(CDispatchPart& editSetup, const std::u16string& name, const CMacroValue& value) {
    CMacroValue copy;
    copy.Copy(value);
    RequireMemberFound(PutPropertyByName(editSetup, name.c_str(), CMacroArgSpec().SetValueRef(&copy)));
}

void PutIntoWindow(CDispatchPart& window, const std::u16string& name, const CMacroValue& value) {
    const auto document = RequireObjectProperty(window, u"Document");
    const auto editSetup = RequireObjectProperty(*document, u"EditSetup");
    if (!name.empty()) {
        PutSetting(*editSetup, name, value);
        return;
    }
    // Without a name, only an array can say which members to set; other values change no window.
    if (value.GetType() != kelto::macro_type::kArray || !value.GetArray()) return;
    // The array's named elements; positional ones name no member.
    value.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& element) {
        // The key is either text or a position, and get_if gives null for a position, which skips
        // the element.
        if (const std::u16string* member = std::get_if<std::u16string>(&key)) PutSetting(*editSetup, *member, element);
    });
}

}  // namespace

void GetEditSetupProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    const std::u16string text(name.View());
    result.Clear();
    static_cast<void>(RunReportingHostErrors([&] {
        // An empty name is sent as a missing argument, not as empty text. The text variable must
        // outlive the call, since its characters are passed by pointer.
        const CMacroArgSpec given = text.empty() ? CMacroArgSpec().SetMissing() : CMacroArgSpec().SetWide(text.c_str());
        CallProcedure(u"GetRegEditSetup", &result, given);
    }));
}

void SetEditSetupProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const std::u16string name = kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
    // Name and value are taken before the walk and outside the error reporting, so a failed
    // conversion reaches the caller with no window changed.
    CMacroValue value;
    value.Copy(kelto::Dereferenced(*args.GetItem(1)));
    static_cast<void>(RunReportingHostErrors([&] {
        ForEachItem(*RequireGlobal(u"Windows"), [&](CDispatchPart& window) { PutIntoWindow(window, name, value); });
    }));
    CallProcedure(u"SetRegEditSetup", nullptr, CMacroArgSpec().SetWide(name.c_str()), CMacroArgSpec().SetValueRef(&value));
}

}  // namespace klib
