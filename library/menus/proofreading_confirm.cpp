/*
 * Keeps one number for the whole process, which callers set directly or have read again from the
 * settings through mode 1.
 */
#include "library/menus/proofreading_confirm.h"

#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_calls.h"

namespace klib {
namespace {

// Returning a reference to the static lets the getter, setter and reset share one variable.
int32_t& ConfirmValue() {
    static int32_t confirm = 1;
    return confirm;
}

}  // namespace

int32_t GetProofreadingConfirm(int32_t mode) {
    if (mode == 1) {
        kelto::CMacroValue flags;
        CallProcedure(u"READREGDATABYSPRDATA", &flags, kelto::CMacroArgSpec().SetWide(u"\\Common\\Pelmo\\Flags"),
                      kelto::CMacroArgSpec().SetWide(u"RepairPelmoFlagsRegKey"));
        const kelto::CMacroValue* confirm = ItemOfArray(kelto::Dereferenced(flags), NameKey(u"Confirm"));
        // A missing Confirm gives 0, not the initial 1, and either result replaces a value set
        // earlier.
        ConfirmValue() = confirm ? confirm->ToLong() : 0;
    }
    return ConfirmValue();
}

void SetProofreadingConfirm(int32_t value) { ConfirmValue() = value; }

void ResetProofreadingConfirm() { ConfirmValue() = 1; }

void GetPelmoConfirmProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(GetProofreadingConfirm(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
}

}  // namespace klib
