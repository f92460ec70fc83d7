/*
 * Reads a text property by name and converts whatever value comes back to a string, so a property
 * that is not text still gives one.
 */
#include "library/menus/menu_loop_walk.h"

#include "common/macro_value.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {

kelto::CMacroString MenuText(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue value;
    if (!GetPropertyByName(object, name, value)) RaiseMissingMember();
    kelto::CMacroString text;
    value.ToString(text);
    return text;
}

}  // namespace klib
