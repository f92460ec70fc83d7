/*
 * Answers small questions about macros and saves the system macros, mostly by calling the engine's
 * global objects and named procedures. The procedures differ in what they do with a failing call,
 * and callers rely on that: the tool check turns it into True, the save turns it into an error
 * code, and the application count and the visor let it pass on. Where an error is swallowed, the
 * engine's error state is reset as well, so that it does not linger after the procedure has
 * returned normally.
 */
#include "library/macros/macro_management.h"

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/global_object_access.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/macros/macro_calls.h"
#include "library/macros/macro_containers.h"
#include "library/messages/coded_message_box.h"
#include "platform/storage/storage_result.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kToolSelectionKey[] = u"\\Common\\SETUP\\FileGroupSelection";

struct AutomaticMacroName {
    std::u16string_view upper;
    std::u16string_view spelled;
};
constexpr AutomaticMacroName kAutomaticMacroNames[] = {
    {u"AUTOEXEC", u"AutoExec"}, {u"AUTONEW", u"AutoNew"},   {u"AUTOQUIT", u"AutoQuit"},
    {u"AUTOEXIT", u"AutoExit"}, {u"AUTOLOAD", u"AutoLoad"},
};

// The registry call gives an array nested in two levels: the outer one is keyed by the path of the
// registry key, the inner one by value name. A level that is missing or not an array means not
// chosen. Errors of the call itself are not handled here but in CheckMacroToolProcedure.
bool MacroToolChosen() {
    CMacroValue selection;
    CallMacroMember(*RequireMacroGlobal(u"Registry"), u"VLRegGetAArray", &selection, CMacroArgSpec().SetWide(kToolSelectionKey));
    const CMacroValue& keyed = kelto::Dereferenced(selection);
    if (keyed.GetType() != kelto::macro_type::kArray || !keyed.GetArray()) return false;
    const CMacroValue* group = keyed.GetArray()->Find(kelto::MacroArray::Key{std::u16string(kToolSelectionKey)});
    if (!group) return false;
    const CMacroValue& groups = kelto::Dereferenced(*group);
    if (groups.GetType() != kelto::macro_type::kArray || !groups.GetArray()) return false;
    const CMacroValue* chosen = groups.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"5950")});
    return chosen && chosen->ToBool();
}

}  // namespace

// The whole name has to match, not just its start: "autonew" becomes "AutoNew", while "autonew2"
// comes back as given.
std::u16string CorrectedMacroName(std::u16string_view name) {
    kelto::CMacroString upper = kelto::CMacroString::ConstructFromWide(std::u16string(name).c_str());
    upper.ToUpperInPlace();
    for (const AutomaticMacroName& automatic : kAutomaticMacroNames)
        if (upper.View() == automatic.upper) return std::u16string(automatic.spelled);
    return std::u16string(name);
}

int32_t SaveSystemMacrosAs(kelto::CDispatchPart& collection, std::u16string_view file) {
    const std::u16string path(file);
    try {
        CallMacroMember(collection, u"SaveAs", nullptr, CMacroArgSpec().SetWide(path.c_str()));
        return 0;
    } catch (const kelto::CMacroException& error) {
        // Both sides are cast to the same signed type, so that the comparison does not depend on
        // how each one declares its code.
        const bool protectedDisk = static_cast<int32_t>(error.GetError().code) == static_cast<int32_t>(plat::STG_E_DISKISWRITEPROTECTED);
        kelto::ResetMacroError();
        return protectedDisk ? kMacroDiskProtectedCode : kMacroSaveFailedCode;
    }
}

void CorrectMacroNameProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Works on the variable behind the argument, so the correction reaches the caller. A value
    // that is not a string is left alone, and so is a name already spelled correctly, which saves
    // a needless write.
    CMacroValue& name = kelto::Dereferenced(*args.GetItemAt(0));
    if (name.GetType() != kelto::macro_type::kString) return;
    const std::u16string given = TextOf(name);
    const std::u16string corrected = CorrectedMacroName(given);
    if (corrected != given) SetTextValue(name, corrected);
}

void CheckMacroToolProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    // Stays true when the lookup throws: an unreadable registry counts as installed, whereas a
    // readable one without the entry gives False.
    bool chosen = true;
    try {
        chosen = MacroToolChosen();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    result.SetBool(chosen ? -1 : 0);
}

void SaveSystemMacroProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    int32_t code = 0;
    if (kelto::CDispatchPart* collection = MadeSystemMacroCollection()) {
        try {
            CMacroValue readOnly;
            CMacroValue saved;
            GetMacroProperty(*collection, u"ReadOnly", readOnly);
            GetMacroProperty(*collection, u"Saved", saved);
            // A collection that is read-only or has no unsaved changes is skipped with code 0, the
            // same result as when there is no collection at all.
            if (!kelto::Dereferenced(readOnly).ToBool() && !kelto::Dereferenced(saved).ToBool()) {
                CMacroValue file;
                CallProcedure(u"GETMACROFILENAME", &file);
                code = SaveSystemMacrosAs(*collection, TextOf(file));
            }
        } catch (const kelto::CMacroException&) {
            // Reached when reading the properties or getting the file name fails; a failing SaveAs
            // has already been turned into a code by SaveSystemMacrosAs.
            kelto::ResetMacroError();
            code = kMacroSaveFailedCode;
        }
    }
    // The argument may be left out, which means no message. The code is returned either way.
    const bool show = args.GetCount() > 0 && kelto::Dereferenced(*args.GetItem(0)).ToLong() != 0;
    if (code != 0 && show) ShowErrorByCode(code, nullptr, 1, 0);
    result.SetLong(code);
}

void MacroApplicationsExistProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    bool running = false;
    // With the engine not initialised the answer is False straight away, and the command library
    // is not loaded just to count.
    if (CallEngineBool(u"IsME_Inited")) {
        CallProcedure(u"LOADCOMMANDLIBRARY", nullptr, CMacroArgSpec().SetLong(kMacroCommandLibrary));
        // The library is released again also when the count fails, so that it stays as loaded as before.
        try {
            running = CallEngineLong(u"ME_CountMacApps") != 0;
        } catch (const kelto::CMacroException&) {
            CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, CMacroArgSpec().SetLong(kMacroCommandLibrary));
            throw;
        }
        CallProcedure(u"UNLOADCOMMANDLIBRARY", nullptr, CMacroArgSpec().SetLong(kMacroCommandLibrary));
    }
    result.SetBool(running ? -1 : 0);
}

void OpenMacroVisorProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue made;
    CallMacroMember(*RequireMacroGlobal(u"MacroEngine"), u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.MacroExecLibrary.1"));
    const MacroObject library = RequireMacroObject(made);
    // The application is only looked up, so it can be null; that is reported as a missing member
    // instead of being passed to the visor.
    kelto::CDispatchPart* application = PeekApplication();
    if (!application) RaiseMacroMemberMissing();
    CallMacroMember(*library, u"MACLIB_OpenMacroVisor", nullptr, CMacroArgSpec().SetObject(application),
                    CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(2));
}

}  // namespace klib
