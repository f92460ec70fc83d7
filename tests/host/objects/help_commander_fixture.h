/*
 * Turns each dialog operation into one line of UTF-8 text and appends it to a public list, so a
 * test can compare the operations and their order as plain strings.
 */
#pragma once
// A stand-in for the help commander: each dialog operation handed to it is noted as
// "dialog name|flag|value|text|first".

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"

namespace khost::test {

class CHelpCommanderFixture : public kelto::CAutomationObject<CHelpCommanderFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Reads five arguments by position, so a call must pass them all. A dialog named "Open" with
    // true, 3, "x" and 0 is noted as "Open|1|3|x|0".
    void OperateDialog(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        kelto::CMacroValue name;
        const auto dialog = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(args.GetItem(0)->GetObject()));
        // Without a dialog, or when its name cannot be read, the operation is still noted, from
        // the value as it then stands.
        if (dialog) static_cast<void>(klib::GetPropertyByName(*dialog, u"Name", name));
        std::u16string line = klib::TextOf(name) + u"|" + (args.GetItem(1)->ToBool() ? u"1" : u"0") + u"|" +
                              Decimal(args.GetItem(2)->ToLong()) + u"|" + klib::TextOf(*args.GetItem(3)) + u"|" +
                              Decimal(args.GetItem(4)->ToLong());
        operations.push_back(plat::Utf16ToUtf8(line));
    }

    std::vector<std::string> operations;

private:
    static std::u16string Decimal(int64_t n) { return plat::Utf8ToUtf16(std::to_string(n)); }
};

}  // namespace khost::test
