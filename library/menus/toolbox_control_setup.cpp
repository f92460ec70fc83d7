/*
 * Gives a toolbox control its hint text and, depending on the procedure, macros from a named
 * element. The three combo procedures share SetUpToolboxControl, which resolves the control, sets
 * the hint and then loads the macros. The other two procedures do one half each.
 */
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

}  // namespace

void PutToolHint(kelto::CDispatchPart& control, std::u16string_view toolboxName) {
    // SetWide gets a bare pointer and a view need not end in a null character, so the name is
    // copied first.
    const std::u16string name(toolboxName);
    CMacroValue hint;
    RequireMember(CallMethodByName(*RequiredGlobal(u"KeltoStatus"), u"GetToolHint", &hint,
                                   CMacroArgSpec().SetWide(name.c_str())));
    PutTextProperty(control, u"HintText", TextOf(kelto::Dereferenced(hint)));
}

DispatchPtr SetUpToolboxControl(const CMacroValue& toolboxName, const CMacroValue& control, const char16_t* element) {
    DispatchPtr object = ObjectOf(control);
    if (!object) return nullptr;
    PutToolHint(*object, TextOf(kelto::Dereferenced(toolboxName)));
    LoadElementMacros(*object, element);
    return object;
}

void AddToolboxMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The name comes first and the control second; the name is read only once the control has
    // proved to be an object.
    if (const DispatchPtr control = ObjectOf(*args.GetItem(1))) PutToolHint(*control, TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

void TbxAddTbxStdMacProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    if (const DispatchPtr control = ObjectOf(*args.GetItem(0))) LoadElementMacros(*control, u"Tbstd");
}

void AddParaStyleComboMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    static_cast<void>(SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), u"Combo1"));
}

void AddFontNameComboMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr control = SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), u"Combo2");
    if (!control) return;
    // GetFontCareerObject makes the object if need be, so a box set up before the control table is
    // built shares the object that InitTBXCtrlTable hands out later.
    RequireMember(PutRefPropertyByName(*control, u"CareerTable", CMacroArgSpec().SetObject(&GetFontCareerObject())));
}

void AddFontSizeComboMacrosProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    static_cast<void>(SetUpToolboxControl(*args.GetItem(0), *args.GetItem(1), u"Combo3"));
}

}  // namespace klib
