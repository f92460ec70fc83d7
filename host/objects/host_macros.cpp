#include "host/objects/host_macros.h"

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace khost {

void ShowGuidance(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The member call has converted the argument to a string.
    const kelto::CMacroArgSpec value = kelto::CMacroArgSpec().SetWide(args.GetItem(0)->GetStringBuffer()->Chars());
    if (auto status = klib::GetGlobalObject(u"KeltoStatus")) klib::PutPropertyByName(*status, u"Guidance", value);
    if (auto statusBar = klib::GetGlobalObject(u"StatusBar")) klib::PutPropertyByName(*statusBar, u"Caption", value);
}

void CountWindows(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto windows = klib::GetGlobalObject(u"Windows");
    if (windows) klib::GetPropertyByName(*windows, u"Count", result);
}

}  // namespace khost
