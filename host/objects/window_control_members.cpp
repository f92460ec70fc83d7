#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/window_object.h"
#include "library/frame/late_bound_call.h"

namespace khost {

void CWindowObject::GetPanes(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!control_ || !klib::GetPropertyByName(*control_, u"Panes", result)) result.SetObject(nullptr, 0);
}

void CWindowObject::ImeGetProperty(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t property = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (!control_ || !klib::CallMethodByName(*control_, u"xvlIMEGetPrty", &result, kelto::CMacroArgSpec().SetLong(property))) {
        result.SetLong(0);
    }
}

}  // namespace khost
