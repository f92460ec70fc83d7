#include "library/commands/error_messages.h"

#include "library/commands/host_calls.h"
#include "library/file/load_services.h"

namespace klib {
namespace {

constexpr uint32_t kHighestPlainCode = 0xFFFF;
constexpr int32_t kErrorMessageButtons = 100;

}  // namespace

int32_t ErrorMsgBoxEx(int32_t code, kelto::CMacroValue* placeholders) {
    if (static_cast<uint32_t>(code) <= kHighestPlainCode) return 0;
    return ShowErrorByCode(code, placeholders, kErrorMessageButtons);
}

void ErrorMsgBoxExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue placeholders;
    if (args.GetCount() > 1) placeholders.Copy(kelto::Dereferenced(*args.GetItem(1)));
    result.SetLong(ErrorMsgBoxEx(kelto::Dereferenced(*args.GetItem(0)).ToLong(), &placeholders));
}

int32_t ShowLastWindowError() {
    const int32_t error = LongOnGlobal(u"Window", u"LastError");
    return error == 0 ? 0 : ErrorMsgBoxEx(error, nullptr);
}

void ErrorMsgBoxExceptionProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(ShowLastWindowError()); }

}  // namespace klib
