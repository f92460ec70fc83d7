#pragma once
// Messages by code for the library's own message boxes: the one shared message-file object,
// made through the host's macro engine on first use with the edition's message library beside
// the host program, the lookup of a code with its placeholders, and the developer report of a
// message that could not be had.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The edition's message library file name: "KEH_QEM.TBL" (home), "KES_QEM.TBL" (school).
std::u16string_view EditionMessageFileName(int32_t edition);

// True when the shared message-file object exists or was made now.
bool EnsureErrMsgFile();
// Adds a library to the shared object (made first when needed); ADDFILE's answer, or -1 when
// the object cannot be made.
int32_t AddErrMsgFile(std::u16string_view name);
// The library object's end: the shared object is let go (the cached path stays).
void ReleaseSharedErrMsgFile();

// A placeholder argument counts only when it is an array, or a reference that resolves to one;
// null otherwise.
const kelto::CMacroValue* AsArrayArgument(const kelto::CMacroValue* argument);

// Message `code` with its placeholders filled (`placeholders`: a keyed array, or null); null when
// there is none, after the failure has been reported. A message that needs placeholders and got
// none is reported with its lines and is not given.
plat::ComPtr<kelto::CDispatchPart> GetCodedMessage(int32_t code, const kelto::CMacroValue* placeholders);
// The same message's lines (its MESSAGE), held in one value that the next call overwrites; null
// when there is no message.
const kelto::CMacroValue* GetCodedMessageText(int32_t code, const kelto::CMacroValue* placeholders);
// The developer report: the two texts and the code, through the host's "DebugMsgBox".
void ReportMessageFailure(int32_t code, std::u16string_view text1, std::u16string_view text2);

// ERRORMESSAGE(code, placeholders?): the message object, or Nothing.
void ErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
