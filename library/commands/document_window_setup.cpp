/*
 * Drives the host through late-bound properties, methods and procedures called by name to bring a
 * freshly loaded window into use. OnLoadDocument fixes the order, and AttachKeltoStatus is its
 * gate: the loaded flag, the caption and the user's settings follow only when it answers true.
 * Failures are handled at two strengths: RequireMember makes a missing object or member an error,
 * while PutLong and PutBool drop a failed answer and go on. LetHostErrorsGo confines an error to
 * one step, so a setting the host refuses does not stop the load.
 */
#include "library/commands/document_window_setup.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/application_events.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/element_macros.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr const char16_t* kMainMenuBar = u"ﾒｲﾝﾒﾆｭｰ";
constexpr const char16_t* kEmbeddedJoin = u"の";
constexpr int32_t kWaitShown = 1;
constexpr int32_t kWaitHidden = 0;
constexpr int32_t kEmbeddedWindowState = 1;
constexpr int32_t kLoadedGrayoutId = 193;
constexpr int32_t kWindowAutoRedrawIndex = 2;
constexpr int kComboFlags = 16;

// Runs a step whose host errors are let go (the runtime's error cleared); work not built still
// answers "not implemented".
template <typename Step>
void LetHostErrorsGo(Step step) {
    // An error ends the step at the point it reached: what the step had already done stays done,
    // and the caller carries on after it.
    try {
        step();
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
    }
}

// Null both when the property cannot be read and when its value yields no object, so callers test
// a single result.
DispatchPtr ObjectMember(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    return GetPropertyByName(object, name, value) ? ObjectOf(value) : nullptr;
}

// Indexes the collection by calling its default member with the name as the one argument, the way
// a macro writes collection("name").
DispatchPtr NamedItem(kelto::CDispatchPart& collection, const char16_t* name) {
    CMacroValue item;
    CallDefaultMember(collection, item, CMacroArgSpec().SetWide(name));
    return ObjectOf(item);
}

// The put's answer is dropped on purpose, so a host object without this member does not stop the
// settings that follow.
void PutLong(kelto::CDispatchPart& object, const char16_t* member, int32_t value) {
    static_cast<void>(PutPropertyByName(object, member, CMacroArgSpec().SetLong(value)));
}

void PutBool(kelto::CDispatchPart& object, const char16_t* member, bool value) {
    static_cast<void>(PutPropertyByName(object, member, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

void WaitGuidance(int32_t shown) { CallProcedure(u"EVENT_WAITGUIDANCE", nullptr, CMacroArgSpec().SetLong(shown)); }

// Each link from application to MenuBars to the bar is checked for null, so a host lacking one of
// them simply keeps its present menu bar.
void ActivateMainMenuBar() {
    const DispatchPtr application = GetApplication();
    const DispatchPtr bars = application ? ObjectMember(*application, u"MenuBars") : nullptr;
    if (const DispatchPtr bar = bars ? NamedItem(*bars, kMainMenuBar) : nullptr) {
        static_cast<void>(CallMethodByName(*bar, u"Activate", nullptr));
    }
}

// The structured-text and summary searches of an embedded document are made ready.
void PrepareEmbeddedSearches(kelto::CDispatchPart& document) {
    LetHostErrorsGo([&] {
        // Only modes 1 and 2 need this search; there the procedure runs twice, first with false
        // and then with true.
        const int32_t mode = ReadLongMember(document, u"SGMLMode");
        if (mode != 1 && mode != 2) return;
        CallProcedure(u"SGMLPRESEARCH", nullptr, CMacroArgSpec().SetBool(0));
        CallProcedure(u"SGMLPRESEARCH", nullptr, CMacroArgSpec().SetBool(1));
    });
    // A separate step from the one above, so that an error in the structured-text search still
    // leaves the summary search its turn.
    LetHostErrorsGo([&] {
        const DispatchPtr summarizer = ObjectMember(document, u"SummarizerInterface");
        const int32_t status = summarizer ? ReadLongMember(*summarizer, u"Status") : 0;
        if (status != 1 && status != 2) return;
        CallProcedure(u"SUMMARIZEPRESEARCH", nullptr, CMacroArgSpec().SetBool(0), CMacroArgSpec().SetBool(0));
        CallProcedure(u"SUMMARIZEPRESEARCH", nullptr, CMacroArgSpec().SetBool(1), CMacroArgSpec().SetBool(1));
    });
}

// Chooses the caption by asking the window's RunEmbedded; a window that lacks the method is
// treated like one answering false and gets the document's plain name. A window without a document
// is an error here, as no name could be read.
void SetCaption(kelto::CDispatchPart& window) {
    const DispatchPtr document = ObjectMember(window, u"Document");
    RequireMember(static_cast<bool>(document));
    const std::u16string name = ReadTextMember(*document, u"Name");
    CMacroValue embedded;
    if (!CallMethodByName(window, u"RunEmbedded", &embedded) || !kelto::Dereferenced(embedded).ToBool()) {
        RequireMember(PutPropertyByName(window, u"Caption", CMacroArgSpec().SetWide(name.c_str())));
        return;
    }
    // Embedded case only: the status object is told the container's names before the caption is
    // built. With the container document "A" and the document "B" the caption becomes "AのB".
    const ContainerNames& names = StoredContainerNames();
    CallOnGlobal(u"KeltoStatus", u"SetHostNames", nullptr, CMacroArgSpec().SetWide(names.application.c_str()),
                 CMacroArgSpec().SetWide(names.document.c_str()));
    const std::u16string caption = names.document + kEmbeddedJoin + name;
    RequireMember(PutPropertyByName(window, u"Caption", CMacroArgSpec().SetWide(caption.c_str())));
    PutLong(window, u"WindowState", kEmbeddedWindowState);
    PrepareEmbeddedSearches(*document);
}

void RefreshDisplays() {
    CallProcedure(u"DisplayMode_InputMode", nullptr);
    CallProcedure(u"DISPLAYINFORMATION_STBAR", nullptr, CMacroArgSpec().SetBool(1), CMacroArgSpec().SetBool(1),
                  CMacroArgSpec().SetBool(1));
    // One spec serves all sixteen arguments: each array entry points at this local, which
    // therefore has to outlive the call below.
    CMacroArgSpec on;
    on.SetBool(1);
    const CMacroArgSpec* flags[kComboFlags];
    for (const CMacroArgSpec*& flag : flags) flag = &on;
    CallProcedureV(kelto::CMacroString::ConstructFromWide(u"DISPLAYINFORMATION_CMBBX"), nullptr,
                   ArgSpecList(flags, kComboFlags));
    CallProcedure(u"ADDTBXINITTIMER", nullptr);
}

// A settings procedure by name with an optional value name; the whole key's array without one.
void ReadSetting(const char16_t* procedure, const char16_t* valueName, CMacroValue& out) {
    if (valueName) {
        CallProcedure(procedure, &out, CMacroArgSpec().SetWide(valueName));
    } else {
        CallProcedure(procedure, &out);
    }
}

// Looks a value up by name in a settings array without ever failing: a value that is no array, or
// an absent name, gives the shared empty value, which callers then convert. The static keeps that
// reference valid after return; otherwise the reference points into the array, which must outlive
// its use.
const CMacroValue& Item(const CMacroValue& array, const char16_t* name) {
    static const CMacroValue kEmpty;
    const CMacroValue& resolved = kelto::Dereferenced(array);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return kEmpty;
    const CMacroValue* element = resolved.GetArray()->Find(kelto::MacroArray::Key{std::u16string(name)});
    return element ? kelto::Dereferenced(*element) : kEmpty;
}

// An empty name is sent as a missing argument rather than as empty text; the caller below uses
// that form and picks single values out of the answer with Item.
void ReadEditSetup(const std::u16string& name, CMacroValue& out) {
    if (name.empty()) {
        CallProcedure(u"GetRegEditSetup", &out, CMacroArgSpec().SetMissing());
    } else {
        CallProcedure(u"GetRegEditSetup", &out, CMacroArgSpec().SetWide(name.c_str()));
    }
}

}  // namespace

// Fetches the status object's Interface and hands it to the window's EstablishSession. An absent
// object or member and a host error all end as false with the runtime's error cleared; only "not
// implemented" is thrown on to the caller.
bool AttachKeltoStatus(kelto::CDispatchPart& window) {
    try {
        const DispatchPtr status = GetGlobalObject(u"KeltoStatus");
        RequireMember(static_cast<bool>(status));
        CMacroValue session;
        RequireMember(GetPropertyByName(*status, u"Interface", session));
        // The session value is passed by reference to this local, so it has to stay in scope until
        // the call returns.
        RequireMember(CallMethodByName(window, u"EstablishSession", nullptr, CMacroArgSpec().SetValueRef(&session)));
        return true;
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return false;
    }
}

// The whole body is a single step: an error partway keeps the settings already applied, skips
// those after it and still returns normally. The order of the lines therefore decides what
// survives a failure.
void InitializeNewWindow(kelto::CDispatchPart& window) {
    LetHostErrorsGo([&] {
        CMacroValue operation;
        // The whole key is read once, and KeyAssignment, DisplayCharInformation and FreeCursor are
        // all taken from this one array.
        ReadSetting(u"GETREGGENERALOPERATION", nullptr, operation);
        CMacroValue fullScreen;
        CallProcedure(u"GETDISPLAYFULLSCREEN", &fullScreen);
        PutBool(window, u"DisplayFullScreen", kelto::Dereferenced(fullScreen).ToBool());
        CMacroValue editSetup;
        ReadEditSetup(std::u16string(), editSetup);
        const DispatchPtr document = ObjectMember(window, u"Document");
        // Without a document the step ends here, with only the full-screen display applied.
        RequireMember(static_cast<bool>(document));
        if (const DispatchPtr setup = ObjectMember(*document, u"EditSetup")) {
            PutBool(*setup, u"ReplaceSelected", Item(editSetup, u"ReplaceSelected").ToBool());
            PutLong(*setup, u"InputReference", Item(editSetup, u"InputReference").ToLong());
        }
        PutLong(window, u"KeyAssign", Item(operation, u"KeyAssignment").ToLong());
        CallProcedure(u"SETDISPLAYCHARINFORMATION", nullptr,
                      CMacroArgSpec().SetBool(Item(operation, u"DisplayCharInformation").ToBool() ? 1 : 0));
        CMacroValue undo;
        ReadSetting(u"GETREGUNDO", nullptr, undo);
        PutLong(*document, u"MaxUndoCount", Item(undo, u"Count").ToLong());
        if (const DispatchPtr cursor = GetGlobalObject(u"Cursor")) {
            // Read by its value name, so the answer is the value itself and is converted directly
            // instead of going through Item.
            CMacroValue stopLineEdge;
            ReadSetting(u"GETREGGENERALOPERATION", u"StopLineEdge", stopLineEdge);
            PutLong(*cursor, u"StopLineEdge", kelto::Dereferenced(stopLineEdge).ToLong());
            PutLong(*cursor, u"FreeMode", Item(operation, u"FreeCursor").ToLong());
        }
        const DispatchPtr current = GetGlobalObject(u"Window");
        const DispatchPtr application = GetApplication();
        if (current && application) {
            // AutoRedraw is an indexed property on the window side: the first argument is the
            // index 2, the second the application's current value. It goes to the global Window
            // object, not to the window passed in.
            const int32_t redraw = ReadLongMember(*application, u"AutoRedraw");
            static_cast<void>(PutPropertyByName(*current, u"AutoRedraw", CMacroArgSpec().SetLong(kWindowAutoRedrawIndex),
                                                CMacroArgSpec().SetLong(redraw)));
        }
    });
}

void OnLoadDocument(kelto::CDispatchPart& window) {
    WaitGuidance(kWaitShown);
    ActivateMainMenuBar();
    // The window reads its macros from the "Window" element of the system project.
    LoadElementMacros(window, u"Window");
    // SetWindowLoaded and everything after it rely on the session being open, so a false answer
    // leaves the window unmarked.
    if (!AttachKeltoStatus(window)) return;
    SetWindowLoaded(true);
    SetCaption(window);
    CallProcedure(u"ResetGrayoutMode", nullptr, CMacroArgSpec().SetLong(kLoadedGrayoutId));
    InitializeNewWindow(window);
    // The start flags say what is switched off while the window's properties say what is allowed,
    // hence the negation: autoMacroOffCurrent true gives CanAutoMacro false.
    const StartFlags& flags = TheStartFlags();
    PutBool(window, u"CanAutoMacro", !flags.autoMacroOffCurrent);
    PutBool(window, u"DispAutoLoadMsg", !flags.autoLoadMessageOffCurrent);
    RefreshDisplays();
    WaitGuidance(kWaitHidden);
}

// A first argument that holds no window is an error here, whereas AttachKeltoStatusProcedure
// answers false for it.
void OnLoadDocProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const DispatchPtr window = ObjectOf(*args.GetItem(0));
    RequireMember(static_cast<bool>(window));
    OnLoadDocument(*window);
}

void AttachKeltoStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const DispatchPtr window = ObjectOf(*args.GetItem(0));
    result.SetBool(window && AttachKeltoStatus(*window) ? 1 : 0);
}

void InitializeNewWindowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const DispatchPtr window = ObjectOf(*args.GetItem(0));
    RequireMember(static_cast<bool>(window));
    InitializeNewWindow(*window);
}

}  // namespace klib
