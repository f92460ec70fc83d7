/*
 * Hands the shared font objects to macros and fills a dialog's list with a font kind's style
 * names, asking the font object for them one by one through late-bound calls.
 */
#include "library/commands/font_information_objects.h"

#include <algorithm>
#include <cstdint>

#include "library/file/dialog_list_entry.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/font_information.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// A font has far fewer styles; a larger count from the component is not walked past this.
constexpr int32_t kMostFontStyles = 1024;

// The added reference belongs to the result, so the macro can release it without taking the shared
// object away from other holders.
void StoreNewReference(CMacroValue& result, kelto::CDispatchPart& object) {
    result.Clear();
    result.SetObject(&object, kelto::macro_ref::kAddRef);
}

}  // namespace

void GetFontInfObjProcedure(kelto::CMacroArgs&, CMacroValue& result) { StoreNewReference(result, AllFontsInfo()); }

void GetFontCareerObjProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    StoreNewReference(result, GetFontCareerObject());
}

void EntryFontStyleListProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const auto info = RequireObject(*args.GetItem(0));
    const int32_t kind = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    const auto list = RequireObject(*args.GetItem(2));
    CMacroValue count;
    RequireMember(CallMethodByName(*info, u"GetStyleCount", &count, CMacroArgSpec().SetLong(kind)));
    // The count comes from outside, so it is capped: 5000 would walk 1024 styles, and zero or a
    // negative count adds nothing.
    const int32_t styles = std::min(kelto::Dereferenced(count).ToLong(), kMostFontStyles);
    for (int32_t i = 1; i <= styles; ++i) {
        CMacroValue name;
        // A failing name is an error, and the names added before it stay in the list.
        RequireMember(CallMethodByName(*info, u"GetStyleName", &name, CMacroArgSpec().SetLong(kind), CMacroArgSpec().SetLong(i)));
        AddTailText(*list, TextOf(name));
    }
}

}  // namespace klib
