/*
 * Decides whether an error code has a message to show and passes it to the coded message box; the
 * macro procedures and the LastError path both go through ErrorMsgBoxEx.
 */
#include "library/commands/error_messages.h"

#include "library/commands/host_calls.h"
#include "library/errors/coded_message_lookup.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

constexpr uint32_t kHighestPlainCode = 0xFFFF;

}  // namespace

int32_t ErrorMsgBoxEx(int32_t code, const kelto::CMacroValue* placeholders) {
    // The unsigned comparison lets negative codes through: -1 becomes 0xFFFFFFFF and is shown,
    // while 5 or 0xFFFF returns 0.
    if (static_cast<uint32_t>(code) <= kHighestPlainCode) return 0;
    return ShowCodedMessage(code, placeholders, kConfirmButtonSet, 0);
}

void ErrorMsgBoxExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The placeholders are optional, so the argument count is checked before the second one is
    // fetched.
    const kelto::CMacroValue* placeholders = AsArrayArgument(args.GetCount() > 1 ? args.GetItem(1) : nullptr);
    result.SetLong(ErrorMsgBoxEx(kelto::Dereferenced(*args.GetItem(0)).ToLong(), placeholders));
}

int32_t ShowLastWindowError() {
    const int32_t error = LongOnGlobal(u"Window", u"LastError");
    return error == 0 ? 0 : ErrorMsgBoxEx(error, nullptr);
}

void ErrorMsgBoxExceptionProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(ShowLastWindowError()); }

}  // namespace klib
