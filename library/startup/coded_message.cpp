/*
 * Hands the code and button kind to the host's MESSAGEBYCODE and returns its answer as a number.
 */
#include "library/startup/coded_message.h"

#include "library/frame/procedure_call.h"
#include "library/startup/help_commands.h"

namespace klib {

int32_t ShowCodedMessage(int32_t code, int32_t buttonKind) {
    kelto::CMacroValue answer;
    // A named local, so that it lives until after the call.
    const CodedMessageShowing showing;
    CallProcedure(u"MESSAGEBYCODE", &answer, kelto::CMacroArgSpec().SetLong(code), kelto::CMacroArgSpec(),
                  kelto::CMacroArgSpec().SetLong(buttonKind));
    return kelto::Dereferenced(answer).ToLong();
}

}  // namespace klib
