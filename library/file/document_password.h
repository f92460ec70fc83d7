#pragma once
// Document passwords: before a document with a password is loaded, the user is asked for it
// through the host's "Password" dialog, and the answer is checked against the file. The
// accepted password goes on to the document's load.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Outcomes of the question that are no password (a text, possibly empty, is the accepted one).
namespace password_outcome {
inline constexpr int32_t kCancelled = 1;
inline constexpr int32_t kWrongPassword = 2;
inline constexpr int32_t kOpenFailed = -1;
}  // namespace password_outcome

// Asks for the password of `document` (a document object, or a path opened with the shared
// document-information object) into `outcome`: a text, or one of the codes above. `companion`
// tells the dialog the load was started by the companion application.
void FilerManagePassword(const kelto::CMacroValue& document, kelto::CMacroValue& outcome, int32_t companion);

// FILERMANAGEPASSWORD(document object or path): the outcome.
void FilerManagePasswordProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The confirmation of a new password through the dialog "Pass確認": 0 when the user typed the
// same password, 1 when the dialog was cancelled or the user gave up after message 0x1030837
// (answer 2 asks again).
int32_t ConfirmNewPassword(const std::u16string& password);
// FILERMANAGECONFIRMPW(password) -> long.
void FilerManageConfirmPasswordProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
