// The application's help members: what its help would open, noted in the help record.

#include <string>

#include "host/objects/application_object.h"
#include "host/objects/help_record.h"
#include "host/objects/host_value.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "platform/win/windows.h"

namespace khost {
namespace {

// The optional third argument as text: "" when it is left out or empty, a text unchanged, anything
// else as its long value in decimal digits.
std::u16string DataText(const kelto::CMacroArgs& args) {
    if (args.GetCount() < 3) return {};
    const kelto::CMacroValue& data = kelto::Dereferenced(*args.GetItem(2));
    if (klib::IsTextValue(data)) return klib::TextOf(data);
    // This test comes before the number conversion, so an empty value is noted as "" and not as a
    // number.
    if (kelto::IsEmptyValue(data)) return {};
    return plat::Utf8ToUtf16(std::to_string(data.ToLong()));
}

}  // namespace

void CApplicationObject::Help(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t command = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    // Both bars are written even without data: file "a.hlp" with command 3 is noted as "a.hlp|3|".
    TheHelpRecord().opened.push_back(ArgumentText(args, 0) + u"|" + plat::Utf8ToUtf16(std::to_string(command)) + u"|" +
                                     DataText(args));
}

void CApplicationObject::GetLastHelp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const auto& opened = TheHelpRecord().opened;
    // Calling back() on an empty list is undefined, so the empty case must be chosen first.
    SetResultText(result, opened.empty() ? std::u16string() : opened.back());
}

void CApplicationObject::RegisterMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(plat::win::RegisterWindowMessage(ArgumentText(args, 0))));
}

void CApplicationObject::GetHwnd(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

}  // namespace khost
