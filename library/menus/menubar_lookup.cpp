/*
 * Asks the host's MenuBars collection for a menubar by name. MenubarNamed raises an error for a
 * missing name, so callers that can do without the menubar ask MenubarExists first or catch the
 * error.
 */
#include "library/menus/menubar_lookup.h"

#include <string>

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {

bool MenubarExists(kelto::CDispatchPart& menuBars, std::u16string_view name) {
    // A string view need not end in a null character, which SetWide's plain pointer relies on, so
    // the name is copied.
    const std::u16string text(name);
    kelto::CMacroValue exists;
    RequireMember(CallMethodByName(menuBars, u"IsExisted", &exists, kelto::CMacroArgSpec().SetWide(text.c_str())));
    return kelto::runtime::ConvertToBool(exists);
}

plat::ComPtr<kelto::CDispatchPart> MenubarNamed(kelto::CDispatchPart& menuBars, std::u16string_view name) {
    const std::u16string text(name);
    kelto::CMacroValue bar;
    RequireMember(CallMethodByName(menuBars, u"Item", &bar, kelto::CMacroArgSpec().SetWide(text.c_str())));
    return RequireObject(bar);
}

}  // namespace klib
