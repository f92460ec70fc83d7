#include "library/menus/toolbar_cursor.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {

ScreenPoint ToolbarCursorPosition() {
    kelto::CMacroValue toolbar;
    CallDefaultMember(*RequiredGlobal(u"ToolBars"), toolbar, kelto::CMacroArgSpec().SetLong(1));
    kelto::CMacroValue x;
    kelto::CMacroValue y;
    x.SetLong(0);
    y.SetLong(0);
    RequireMember(CallMethodByName(*RequireObject(kelto::Dereferenced(toolbar)), u"xvlGetCursorPos", nullptr,
                                   kelto::CMacroArgSpec().SetValueRef(&x), kelto::CMacroArgSpec().SetValueRef(&y)));
    return {kelto::Dereferenced(x).ToLong(), kelto::Dereferenced(y).ToLong()};
}

}  // namespace klib
