/*
 * Runs the two start-up procedures, which work almost wholly through calls by name on the host's
 * objects. The lookup helpers answer null for a part the host lacks, so optional work is skipped
 * quietly, while required work raises through RaiseMissingMember. InitializeParb and
 * EnforceInitialVerda each hand their work, for the greater part, to a StartupSteps object as
 * separate lambdas and end with its Finish. The order of the steps counts: the answer of
 * IsStationary, for example, has to be there before the toolbox and menu steps that depend on it.
 */
#include "library/startup/application_startup.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "library/startup/school_account.h"
#include "library/startup/service_objects.h"
#include "library/startup/startup_steps.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The one result of KELTO_CHECKMACROFILEVERSION that counts as a failure; the same number is then
// raised as the error's message.
constexpr int32_t kMacroFileTooOld = 0x103213B;
constexpr int32_t kStartupGrayoutMode = 193;

CMacroArgSpec Text(const char16_t* text) { return CMacroArgSpec().SetWide(text); }

// The host's application object or one of its objects; null when the host has none.
plat::ComPtr<CDispatchPart> ApplicationPart(const char16_t* name) {
    auto* application = PeekApplication();
    if (!application) return {};
    CMacroValue value;
    // The type is tested before GetObject, so a property that exists but holds no object also
    // gives null.
    if (!GetPropertyByName(*application, name, value) || value.GetType() != kelto::macro_type::kObject) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

// The element of that name in the system project; null when the host has no such project or
// element.
plat::ComPtr<CDispatchPart> ProjectElement(CDispatchPart* elements, const char16_t* name) {
    // Null is accepted here so that callers can pass on the result of SystemProjectElements
    // untested.
    if (!elements) return {};
    CMacroValue element;
    CallDefaultMember(*elements, element, Text(name));
    if (element.GetType() != kelto::macro_type::kObject) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(element.GetObject()));
}

// The object that the element of that name in the system project holds (its `Get`); null when
// the host has no such project or element.
plat::ComPtr<CDispatchPart> ProjectElementObject(CDispatchPart* elements, const char16_t* name) {
    const auto part = ProjectElement(elements, name);
    CMacroValue got;
    // The tests run left to right: `Get` is called only on an element that was found, and its
    // result is looked at only when the call succeeded.
    if (!part || !CallMethodByName(*part, u"Get", &got) || got.GetType() != kelto::macro_type::kObject) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(got.GetObject()));
}

// Walks from the application's `Projects` to the system project and on to its `Elements`. A gap
// anywhere on the way ends in null, which the element helpers take as having no elements.
plat::ComPtr<CDispatchPart> SystemProjectElements() {
    const auto projects = ApplicationPart(u"Projects");
    const auto system = projects ? SystemProjectOf(*projects) : nullptr;
    CMacroValue value;
    if (!system || !GetPropertyByName(*system, u"Elements", value)) return {};
    if (value.GetType() != kelto::macro_type::kObject) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

// Hands the object to `ReadFrom` of the target's `Macros`.
void ReadMacrosInto(CDispatchPart* target, CDispatchPart* source) {
    // Either side may be null, which makes this the optional way of reading macros: the host goes
    // without them and no error is raised.
    if (!target || !source) return;
    CMacroValue value;
    if (!GetPropertyByName(*target, u"Macros", value) || value.GetType() != kelto::macro_type::kObject) return;
    const auto reader = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    if (reader) static_cast<void>(CallMethodByName(*reader, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(source)));
}

// Pairs each host object with the system project's element of the same name and reads the macros
// that the element holds into the object. A pair with one half absent is passed over and the next
// one is still tried.
void ReadHostMacros(CDispatchPart* elements) {
    static constexpr const char16_t* kHostObjects[] = {u"APPLICATION", u"Windows", u"MenuBars", u"StatusBar"};
    for (const char16_t* name : kHostObjects) {
        // Compares pointers, not text, which works because `name` is copied from this same array.
        // The application is taken directly; the other three are looked up as global objects.
        const auto target = name == kHostObjects[0] ? plat::ComPtr<CDispatchPart>(PeekApplication())
                                                    : GetGlobalObject(name);
        ReadMacrosInto(target.Get(), ProjectElementObject(elements, name).Get());
    }
}

// The work place's settings, the script of the system project's settings element.
void LoadProjectSettings(CDispatchPart* elements) {
    const auto element = ProjectElement(elements, u"Project_Setting");
    const auto workPlace = ApplicationPart(u"WorkPlace");
    CMacroValue script;
    // All three lookups are required here, unlike in ReadHostMacros. The lines below dereference
    // `workPlace` untested, so they depend on RaiseMissingMember not returning.
    if (!element || !workPlace || !GetPropertyByName(*element, u"Script", script)) RaiseMissingMember();
    kelto::CMacroString text;
    script.ToString(text);
    if (!CallMethodByName(*workPlace, u"LoadSettings", nullptr, CMacroArgSpec().SetString(text))) RaiseMissingMember();
}

// The command set's macros, the stored object of the system project's command element.
void ReadCommandSetMacros(CDispatchPart* elements) {
    const auto commandSet = ApplicationPart(u"CommandSet");
    const auto source = ProjectElementObject(elements, u"KeltoProject_Command");
    if (!commandSet || !source) RaiseMissingMember();
    if (!CallMethodByName(*commandSet, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(source.Get()))) {
        RaiseMissingMember();
    }
}

// The macro engine's reference list: one row, the type library that macros may use. A failure
// to set it costs the list only.
void SetMacroReferenceList() {
    const auto engine = GetGlobalObject(u"MacroEngine");
    if (!engine) return;
    try {
        CMacroValue list;
        list.MakeArray();
        // `row` refers to the slot inside `list`, so filling it fills the list in place. Keys
        // count from 1 in both arrays: list[1] is the row, and row[1] to row[3] hold the library's
        // identifier, 8 and 0.
        CMacroValue& row = list.GetArray()->Slot(kelto::MacroArray::Key{1});
        row.MakeArray();
        const kelto::CMacroString library =
            kelto::CMacroString::ConstructFromWide(u"{78597101-1D84-11CF-9713-0020AFD806F4}");
        CMacroValue name;
        name.SetString(library);
        row.GetArray()->Slot(kelto::MacroArray::Key{1}).Copy(name);
        row.GetArray()->Slot(kelto::MacroArray::Key{2}).SetLong(8);
        row.GetArray()->Slot(kelto::MacroArray::Key{3}).SetLong(0);
        static_cast<void>(PutPropertyByName(*engine, u"Referencelist", CMacroArgSpec().SetArray(list.GetArray())));
    } catch (const kelto::CMacroException&) {
        // The exception ends here, so the engine's error state is reset before the next start-up
        // step runs.
        kelto::ResetMacroError();
    }
}

// Asks the host anew at each call and keeps nothing, so each of the two start-up procedures gets
// its own answer.
bool IsStationary() {
    CMacroValue stationary;
    CallProcedure(u"ISSTATIONARY", &stationary);
    return stationary.ToBool();
}

// The engine error of a failed start-up step, raised through the host's macro engine.
void RaiseEngineError(int32_t code) {
    const auto engine = RequireGlobal(u"MacroEngine");
    CMacroValue made;
    if (!CallMethodByName(*engine, u"CreateErrorObject", &made)) RaiseMissingMember();
    const auto error = RequireObject(made);
    const std::u16string text = [&] {
        // The message is the code in decimal digits: 0x103213B becomes "16982331". Widening char
        // by char is enough because to_string gives only ASCII digits and a possible minus sign.
        std::string digits = std::to_string(code);
        return std::u16string(digits.begin(), digits.end());
    }();
    if (!PutPropertyByName(*error, u"Message", CMacroArgSpec().SetWide(text.c_str()))) RaiseMissingMember();
    if (!CallMethodByName(*error, u"Raise", nullptr)) RaiseMissingMember();
}

// For host procedures that answer with a code. The callers either compare it with a known value or
// take anything other than 0 as a failure.
int32_t RunLongProcedure(const char16_t* name) {
    CMacroValue result;
    CallProcedure(name, &result);
    return result.ToLong();
}

}  // namespace

// Goes from the host's macros and settings to the command set, the application's variables, the
// toolbox, the menus and the account folder. `elements` is fetched once and may be null:
// ReadHostMacros then does nothing, but the settings and command set steps raise.
void InitializeParb(kelto::CMacroArgs&, CMacroValue&) {
    const auto elements = SystemProjectElements();
    ReadHostMacros(elements.Get());
    if (auto* application = PeekApplication()) {
        // The result is dropped on purpose: a host without this property still starts.
        static_cast<void>(PutPropertyByName(*application, u"AutoRedraw", CMacroArgSpec().SetBool(1)));
    }
    StartupSteps steps;
    steps.Run([&] { LoadProjectSettings(elements.Get()); });
    SetMacroReferenceList();
    steps.Run([] { CallProcedure(u"InitMacrosManage", nullptr); });
    steps.Run([&] { ReadCommandSetMacros(elements.Get()); });
    // Each procedure gets a step of its own rather than sharing one, so that they are run and
    // accounted for separately.
    for (const char16_t* name : {u"INITAPPVARIABLE", u"INITAPPPROP", u"INITKELTOSTATUS"}) {
        steps.Run([&] { CallProcedure(name, nullptr); });
    }
    steps.Run([] { CallProcedure(u"SETGRAYOUTMODE", nullptr, CMacroArgSpec().SetLong(kStartupGrayoutMode)); });
    steps.Run([] { CallProcedure(u"INITSL", nullptr); });
    steps.Run([] {
        if (RunLongProcedure(u"KELTO_CHECKMACROFILEVERSION") != kMacroFileTooOld) return;
        // Comes before the raise, since a raise that leaves the lambda would skip whatever follows
        // it.
        CallProcedure(u"SETMACROFILELOADFAILED", nullptr);
        RaiseEngineError(kMacroFileTooOld);
    });
    // Read right after the step, so it relies on Run calling the lambda at once. If the step ends
    // early the value stays false, and the toolbox and menus are then initialised.
    bool stationary = false;
    steps.Run([&] { stationary = IsStationary(); });
    if (!stationary) {
        steps.Run([] {
            // The result is both the test and the error: 0 passes, any other value is raised as
            // the code.
            if (const int32_t failed = RunLongProcedure(u"TOOLBOXINITIALIZE")) RaiseEngineError(failed);
        });
    }
    if (const auto statusBar = GetGlobalObject(u"StatusBar")) {
        static_cast<void>(PutPropertyByName(*statusBar, u"Visible", CMacroArgSpec().SetBool(1)));
    }
    if (!stationary) {
        steps.Run([] {
            if (const int32_t failed = RunLongProcedure(u"MENUINITIALIZE")) RaiseEngineError(failed);
        });
    }
    steps.Run([] { CallProcedure(u"INITAPPOPERATION", nullptr); });
    // Passes one default-made argument, which is not the same call as passing none.
    steps.Run([] { CallProcedure(u"SETACCOUNTFOLDER", nullptr, CMacroArgSpec()); });
    steps.Run([] {
        SetupApplicationIdentity();
        auto* application = PeekApplication();
        // Required, unlike AutoRedraw above: a missing application or property raises inside this
        // step.
        if (!application || !PutPropertyByName(*application, u"XVLINIT", CMacroArgSpec().SetBool(0))) {
            RaiseMissingMember();
        }
    });
    steps.Run([] {
        CallProcedure(u"PLAYSOUND", nullptr, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetBool(0),
                      CMacroArgSpec().SetBool(0));
    });
    steps.Finish();
}

void EnforceInitialVerda(kelto::CMacroArgs&, CMacroValue&) {
    StartupSteps steps;
    // Fetched once for two steps. Null is tested inside each of them, not here, so that the error
    // is raised within Run and not before the first step.
    const auto workPlace = ApplicationPart(u"WorkPlace");
    steps.Run([&] {
        if (!workPlace || !CallMethodByName(*workPlace, u"Dispel", nullptr)) RaiseMissingMember();
    });
    steps.Run([] { CallProcedure(u"FORBID_KEYTABLEFILELOAD", nullptr, CMacroArgSpec().SetBool(0)); });
    steps.Run([] { CallProcedure(u"INITSL2", nullptr); });
    steps.Run([] {
        const auto system = RequireSystemProject();
        if (!CallMethodByName(*system, u"LoadLibrary", nullptr, Text(u"Static"))) RaiseMissingMember();
        const auto dialogs = RequireGlobal(u"Dialogs");
        // The stored dialogs object is required, so its absence raises here. Without the test,
        // ReadMacrosInto would pass over a null source silently.
        const auto source = ProjectElementObject(SystemProjectElements().Get(), u"Dialogs");
        if (!source) RaiseMissingMember();
        ReadMacrosInto(dialogs.Get(), source.Get());
    });
    steps.Run([] {
        auto* application = PeekApplication();
        if (!application) RaiseMissingMember();
        CMacroValue embedded;
        CMacroValue automation;
        if (!GetPropertyByName(*application, u"RunEmbedded", embedded) ||
            !GetPropertyByName(*application, u"RunAutomation", automation)) {
            RaiseMissingMember();
        }
        // Evaluated left to right, so the host is asked ISSTATIONARY only when the application
        // runs neither embedded nor by automation. Any of the three being true skips both the
        // timer and the loading of backups.
        if (embedded.ToBool() || automation.ToBool() || IsStationary()) return;
        CallProcedure(u"ENFORCERUN_TBXINITTIMER", nullptr, CMacroArgSpec());
        CallProcedure(u"KELTOAUTOLOADBACKUPFILE", nullptr);
    });
    steps.Run([] { CallProcedure(u"CLEARWAITCURSOR", nullptr); });
    steps.Run([&] {
        if (!workPlace || !PutPropertyByName(*workPlace, u"DialogIME", CMacroArgSpec().SetLong(1))) {
            RaiseMissingMember();
        }
    });
    steps.Run([] {
        CDispatchPart& papers = GetPaperInformationsObject();
        auto* application = PeekApplication();
        if (!application || !CallMethodByName(*application, u"Printer", nullptr)) RaiseMissingMember();
        if (!CallMethodByName(papers, u"AddFromFile", nullptr)) RaiseMissingMember();
    });
    steps.Run([] {
        const auto windows = RequireGlobal(u"Windows");
        // With no window open the step ends before `Window` is asked for, because RequireGlobal is
        // meant for objects that have to exist.
        if (RequireLongProperty(*windows, u"Count") == 0) return;
        if (!CallMethodByName(*RequireGlobal(u"Window"), u"xvlStockPrinterInformation", nullptr)) RaiseMissingMember();
    });
    steps.Finish();
}

}  // namespace klib
