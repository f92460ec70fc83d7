/*
 * Holds one error's name, code and message for macros to read, and raises the stored message on
 * request. Raise does not use the stored name or code: its report carries the message and a fixed
 * status.
 */
#include "host/objects/engine_error_object.h"

#include "common/runtime/macro_error_report.h"
#include "host/objects/host_value.h"

namespace khost {
namespace {

// E_FAIL exceeds the positive int32_t range, so the cast stores it as the negative number
// -2147467259.
constexpr int32_t kRaisedByMacro = static_cast<int32_t>(0x80004005);

}  // namespace

void CEngineErrorObject::GetMessage(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, message_); }

void CEngineErrorObject::PutMessage(kelto::CMacroArgs& args, kelto::CMacroValue&) { message_ = ArgumentText(args, 0); }

void CEngineErrorObject::Raise(kelto::CMacroArgs&, kelto::CMacroValue&) {
    kelto::MacroErrorReport report;
    report.message = message_;
    report.status = kRaisedByMacro;
    kelto::RaiseDescribedMacroError(std::move(report));
}

void CEngineErrorObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }

void CEngineErrorObject::GetCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(code_); }

}  // namespace khost
