#include "library/menus/toolbox_control_setup.h"

#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/element_macros.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

DispatchPtr SetUpControl(kelto::CMacroArgs& args) {
    const DispatchPtr control = ObjectOf(*args.GetItem(1));
    if (control) PutToolHint(*control, TextOf(kelto::Dereferenced(*args.GetItem(0))));
    return control;
}

void SetUpCombo(kelto::CMacroArgs& args, const char16_t* element) {
    if (const DispatchPtr control = SetUpControl(args)) LoadElementMacros(*control, element);
}

}  // namespace

void PutToolHint(kelto::CDispatchPart& control, std::u16string_view toolboxName) {
    const std::u16string name(toolboxName);
    CMacroValue hint;
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetToolHint", &hint,
                                   CMacroArgSpec().SetWide(name.c_str())));
    PutTextProperty(control, u"HintText", TextOf(kelto::Dereferenced(hint)));
}

void AddToolboxMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { static_cast<void>(SetUpControl(args)); }

void TbxAddTbxStdMacProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    if (const DispatchPtr control = ObjectOf(*args.GetItem(0))) LoadElementMacros(*control, u"Tbstd");
}

void AddParaStyleComboMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpCombo(args, u"Combo1"); }

void AddFontNameComboMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr control = SetUpControl(args);
    if (!control) return;
    LoadElementMacros(*control, u"Combo2");
    RequireMember(PutRefPropertyByName(*control, u"CareerTable", CMacroArgSpec().SetObject(&GetFontCareerObject())));
}

void AddFontSizeComboMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetUpCombo(args, u"Combo3"); }

}  // namespace klib
