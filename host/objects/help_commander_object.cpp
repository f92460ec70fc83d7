/*
 * Turns each help commander call into one line of text, its fields joined by bars, and appends it
 * to the shared help record instead of showing anything.
 */
#include "host/objects/help_commander_object.h"

#include <string>

#include "host/objects/help_record.h"
#include "host/objects/host_value.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

std::u16string Decimal(int64_t value) { return plat::Utf8ToUtf16(std::to_string(value)); }

std::u16string LongText(const kelto::CMacroArgs& args, uint32_t index) {
    return Decimal(kelto::Dereferenced(*args.GetItem(index)).ToLong());
}

// Reads the dialog's Name by a late-bound call. Without a dispatch interface or a readable Name it
// answers an empty text, so that field stays empty but the call is still recorded.
std::u16string DialogName(const kelto::CMacroValue& value) {
    const auto dialog = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    kelto::CMacroValue name;
    if (!dialog || !klib::GetPropertyByName(*dialog, u"Name", name)) return {};
    return klib::TextOf(kelto::Dereferenced(name));
}

}  // namespace

void CHelpCommanderObject::SetHwnd(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    TheHelpRecord().commander.push_back(u"SetHWND|" + LongText(args, 0) + u"|" + LongText(args, 1));
}

void CHelpCommanderObject::OperateDialog(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool flag = kelto::Dereferenced(*args.GetItem(1)).ToBool();
    // A dialog named Open with a true flag, 3, abc and 0 gives "OperateDialog|Open|1|3|abc|0".
    TheHelpRecord().commander.push_back(u"OperateDialog|" + DialogName(kelto::Dereferenced(*args.GetItem(0))) + u"|" +
                                        (flag ? u"1" : u"0") + u"|" + LongText(args, 2) + u"|" + ArgumentText(args, 3) +
                                        u"|" + LongText(args, 4));
}

}  // namespace khost
