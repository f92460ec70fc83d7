/*
 * Keeps one flag that ReadFrom sets or clears and GetLoaded reports as -1 or 0.
 */
#include "host/objects/stored_macros_object.h"

#include "host/objects/host_value.h"

namespace khost {

void CStoredMacrosObject::ReadFrom(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& source = kelto::Dereferenced(*args.GetItem(0));
    if (source.GetType() == kelto::macro_type::kObject && !source.GetObject()) {
        loaded_ = false;
        return;
    }
    // Called for its type check alone; an error raised here leaves loaded_ as it was.
    static_cast<void>(ObjectArgument(args, 0));
    loaded_ = true;
}

void CStoredMacrosObject::GetLoaded(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(loaded_ ? -1 : 0); }

}  // namespace khost
