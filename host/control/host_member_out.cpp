// What a method leaves in an argument passed by reference, for scripts, which pass values only.

#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/control/host_object.h"
#include "host/objects/host_value.h"
#include "library/frame/late_bound_call.h"

namespace khost {

// Calls the named method with a single by-reference argument and returns what the method left
// there. For a value that is no object, a null object, one without extended dispatch, or a failed
// call, the result stays as it came in.
void CHostObject::MemberOut(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& object = kelto::Dereferenced(*args.GetItem(0));
    if (object.GetType() != kelto::macro_type::kObject || object.GetObject() == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> part =
        kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
    if (!part) return;
    const std::u16string member = ArgumentText(args, 1);
    kelto::CMacroValue out;
    // Takes the method's own return value, which is not passed on.
    kelto::CMacroValue dropped;
    if (klib::CallMethodByName(*part, member.c_str(), &dropped, kelto::CMacroArgSpec().SetValueRef(&out))) {
        result.Copy(out);
    }
}

}  // namespace khost
