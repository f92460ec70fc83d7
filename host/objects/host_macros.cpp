#include "host/objects/host_macros.h"

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace khost {

void ShowGuidance(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The member call has converted the argument to a string.
    const kelto::CMacroArgSpec value = kelto::CMacroArgSpec().SetWide(args.GetItem(0)->GetStringBuffer()->Chars());
    // The guidance is shown where a status object takes it; one without the property shows nothing.
    if (auto status = klib::GetGlobalObject(u"KeltoStatus")) {
        static_cast<void>(klib::PutPropertyByName(*status, u"Guidance", value));
    }
    if (auto statusBar = klib::GetGlobalObject(u"StatusBar")) {
        static_cast<void>(klib::PutPropertyByName(*statusBar, u"Caption", value));
    }
}

void CountWindows(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto windows = klib::GetGlobalObject(u"Windows");
    // Without a Windows object or its Count the result stays empty.
    if (windows) static_cast<void>(klib::GetPropertyByName(*windows, u"Count", result));
}

}  // namespace khost
