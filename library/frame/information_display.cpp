/*
 * Refreshes the status bar and the toolbox by calling macro procedures by name, with all their
 * switches on and no result wanted.
 */
#include "library/frame/information_display.h"

#include "library/frame/procedure_call.h"

namespace klib {

void ShowCharInformation() {
    CallProcedure(u"DISPLAYINFORMATION_STBAR", nullptr, kelto::CMacroArgSpec().SetBool(1),
                  kelto::CMacroArgSpec().SetBool(1), kelto::CMacroArgSpec().SetBool(1));
}

void ShowInputStyleAll() {
    constexpr int kInputStyleSwitches = 16;
    const kelto::CMacroArgSpec on = kelto::CMacroArgSpec().SetBool(1);
    const kelto::CMacroArgSpec* specs[kInputStyleSwitches];
    // The list holds pointers, so one spec can serve all sixteen arguments; it has to stay alive
    // until the call returns.
    for (auto& spec : specs) spec = &on;
    CallProcedureV(kelto::CMacroString::ConstructFromWide(u"DISPLAYINFORMATION_CMBBX"), nullptr,
                   ArgSpecList(specs, kInputStyleSwitches));
}

}  // namespace klib
