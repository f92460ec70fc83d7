/*
 * Keeps one shared set of macro engine objects, made on demand: three function libraries and the
 * macro folder, which works on two of them. An accessor fills its slot at the first successful
 * call and hands out the same object from then on, and the procedures that return objects to
 * macros go through these accessors. MacroFolder also initialises the libraries it has to make
 * itself, whereas the plain accessors only create them. The escort-name check and the settings
 * change use none of the kept objects.
 */
#include "library/macros/macro_libraries.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/macrofolder/macro_folder.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/macros/macro_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using MacroDispatch = MacroObject;

struct MacroRunObjects {
    MacroDispatch macroFunctions;
    MacroDispatch oldStyleFunctions;
    MacroDispatch appFunctions;
    // Released first: it points at the two libraries above without references of its own.
    MacroDispatch folder;
};

MacroRunObjects& RunObjects() {
    static MacroRunObjects objects;
    return objects;
}

// The slot is filled only after both the creation and the conversion to an object have succeeded,
// so a failed attempt leaves it empty and the next call tries again. The caller gets a borrowed
// reference: one that must outlast ReleaseMacroRunObjects needs a reference count of its own.
kelto::CDispatchPart& KeptLibrary(MacroDispatch& kept, const char16_t* progId) {
    if (!kept) {
        CMacroValue made;
        if (!CallMethodByName(*RequireMacroGlobal(u"MacroEngine"), u"CreateObject", &made, CMacroArgSpec().SetWide(progId)))
            RaiseMacroMemberMissing();
        kept = RequireMacroObject(made);
    }
    return *kept;
}

constexpr std::u16string_view kEscortNames[] = {
    u"日記作成", u"ﾋﾞｼﾞﾈｽﾌｫｰﾑ", u"MEISHI", u"ﾗﾍﾞﾙ", u"CALENDAR", u"ﾌｧｲﾙ背表紙",
    u"雑誌風ﾌｫｰﾑ", u"賞状", u"JIKANWARI", u"のし紙", u"ｶｾｯﾄ･ﾋﾞﾃﾞｵｲﾝﾃﾞｯｸｽ",
};

}  // namespace

kelto::CDispatchPart& MacroFunctionLibrary() { return KeptLibrary(RunObjects().macroFunctions, u"VL.KELTOMACRO.1"); }
kelto::CDispatchPart& OldStyleFunctionLibrary() {
    return KeptLibrary(RunObjects().oldStyleFunctions, u"VL.PROldStyleFunction.1");
}
kelto::CDispatchPart& AppFunctionLibrary() { return KeptLibrary(RunObjects().appFunctions, u"VL.AppStandardFunction.1"); }

void ReleaseMacroRunObjects() { RunObjects() = {}; }

kelto::CDispatchPart& MacroFolder() {
    MacroRunObjects& objects = RunObjects();
    if (!objects.folder) {
        auto* const made = new CKeltoMacroFolder;
        MacroDispatch folder = kelto::AdoptDispatch(made);
        // Has to be read before the accessor runs, because the accessor fills the slot and the
        // test would then hold every time. A library that was already kept is not initialised a
        // second time here.
        const bool hadOldStyle = static_cast<bool>(objects.oldStyleFunctions);
        kelto::CDispatchPart& oldStyle = OldStyleFunctionLibrary();
        if (!hadOldStyle && !CallMethodByName(oldStyle, u"STD_Initialize", nullptr)) RaiseMacroMemberMissing();
        const bool hadMacro = static_cast<bool>(objects.macroFunctions);
        kelto::CDispatchPart& macro = MacroFunctionLibrary();
        // The old-style library is an argument of this call, which is why it is made and
        // initialised first.
        if (!hadMacro && !CallMethodByName(macro, u"KM7_Initialize", nullptr, CMacroArgSpec().SetObject(&oldStyle)))
            RaiseMacroMemberMissing();
        made->DispatchPart().BindLibraries(&macro, &oldStyle);
        // Stored last: if a step above throws, the local holder releases the half-built folder and
        // the slot stays empty, so no later call can get a folder without its libraries.
        objects.folder = std::move(folder);
    }
    return *objects.folder;
}

// The slot keeps its own reference, so the result takes an additional one that the macro can
// release freely.
void GetMacroFolderProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetObject(&MacroFolder(), kelto::macro_ref::kAddRef);
}

void GetMacroFunctionProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetObject(&MacroFunctionLibrary(), kelto::macro_ref::kAddRef);
}
void GetOldStyleFunctionProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetObject(&OldStyleFunctionLibrary(), kelto::macro_ref::kAddRef);
}
void GetAppFunctionProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetObject(&AppFunctionLibrary(), kelto::macro_ref::kAddRef);
}

// Case and character width both count: "MEISHI" matches, "meishi" does not.
bool IsEscortName(std::u16string_view name) {
    for (const std::u16string_view escort : kEscortNames)
        if (name == escort) return true;
    return false;
}

void CheckEscortNameProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetBool(IsEscortName(TextOf(*args.GetItem(0))) ? -1 : 0);
}

std::u16string_view SettingElementName(int32_t setting) {
    switch (setting) {
    case 0:
        return u"Project_Setting";
    case 1:
    case 2:
        return u"Project_Setting1";
    default:
        return {};
    }
}

void ChangeSettingProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t setting = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const std::u16string name(SettingElementName(setting));
    if (name.empty()) CallProcedure(u"DebugMsgBox", nullptr, CMacroArgSpec().SetWide(u"不正なセッティングＩＤです"));
    const MacroDispatch current = RequireMacroProperty(*RequireMacroGlobal(u"Projects"), u"SystemCurrent");
    const MacroDispatch elements = RequireMacroProperty(*current, u"Elements");
    CMacroValue element;
    CallDefaultMember(*elements, element, CMacroArgSpec().SetWide(name.c_str()));
    CMacroValue script;
    if (!GetPropertyByName(*RequireMacroObject(element), u"Script", script)) RaiseMacroMemberMissing();
    // Held in a local so that the pointer handed to LoadSettings stays valid until the call
    // returns.
    const std::u16string text = TextOf(script);
    if (!CallMethodByName(*RequireMacroGlobal(u"WorkPlace"), u"LoadSettings", nullptr, CMacroArgSpec().SetWide(text.c_str())))
        RaiseMacroMemberMissing();
}

}  // namespace klib
