#include "library/menus/toolbox_control_setup.h"

#include <string>

#include "common/macro_args.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/element_macros.h"

namespace klib {

plat::ComPtr<kelto::CDispatchPart> SetUpToolboxControl(const kelto::CMacroValue& toolboxName,
                                                       const kelto::CMacroValue& control, const char16_t* element) {
    auto object = ObjectOf(control);
    if (!object) return nullptr;
    const std::u16string name = TextOf(kelto::Dereferenced(toolboxName));
    kelto::CMacroValue hint;
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetToolHint", &hint,
                                   kelto::CMacroArgSpec().SetWide(name.c_str())));
    PutTextProperty(*object, u"HintText", TextOf(kelto::Dereferenced(hint)));
    LoadElementMacros(*object, element);
    return object;
}

}  // namespace klib
