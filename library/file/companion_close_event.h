#pragma once
// DIZEZ_QAMINFORMCLOSEDOCUMENT(name): tells the application that started the word processor as
// its editing tool that its document was closed, by setting the system event named after the
// document's path (in the system code page, every "\" turned into "/"). A missing event is no
// error; a name the code page cannot hold or longer than 511 bytes names no event, so nothing is
// set rather than a cut-off name that could belong to another document.

#include <optional>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The event name of a document path; none when the path cannot name one.
std::optional<std::string> CompanionCloseEventName(std::u16string_view path);

void InformCompanionCloseProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
