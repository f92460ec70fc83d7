/*
 * Takes a document window through its closing in two steps. QueryUnloadDocument asks whether the
 * window may close and records a refusal in its CanUnload; UnloadDocument closes the document and
 * clears what depended on it. Both work through late-bound members and named procedures, and they
 * share the quit state: the query sets quitType while it asks, and the unloading reads
 * lastWindowSaved to decide whether the application quits too. When the last window goes, the
 * application is also put into its state without documents.
 */
#include "library/menus/document_unload.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/file_close.h"
#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/startup/command_library_cache.h"
#include "library/startup/menubar_names.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kSummaryLibrary = 14;
constexpr int32_t kToolboxLibrary = 15;
constexpr int32_t kUrlBoxGrayoutMode = 193;
// Postcard layout states: above 16 and below 32 the first kind, above 32 and below 48 the second,
// each with its own toolbox.
constexpr int32_t kFirstPostcardAbove = 16;
constexpr int32_t kSecondPostcardAbove = 32;
constexpr int32_t kPostcardBelow = 48;

// Members read where the host or the control may not answer them: empty, 0, false or null when
// they do not.
void SoftRead(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& value) {
    if (!GetPropertyByName(object, name, value)) value.Clear();
}

std::u16string SoftText(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    SoftRead(object, name, value);
    // A member that answers with something other than text gives an empty string, not a
    // conversion.
    return IsTextValue(kelto::Dereferenced(value)) ? TextOf(kelto::Dereferenced(value)) : std::u16string();
}

int32_t SoftLong(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    SoftRead(object, name, value);
    return kelto::Dereferenced(value).ToLong();
}

bool SoftBool(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    SoftRead(object, name, value);
    return kelto::Dereferenced(value).ToBool();
}

Part SoftObject(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    SoftRead(object, name, value);
    return ObjectOf(value);
}

void RunLibraryProcedure(int32_t kind, const char16_t* procedure) {
    // The object is named so that it lives until the function returns; an unnamed temporary would
    // give up the library before the procedure runs.
    const CommandLibraryUse library(kind);
    CallProcedure(procedure, nullptr);
}

// Both bounds are exclusive: 17 to 31 is the first kind, 33 to 47 the second, and 32 is neither.
bool IsFirstPostcard(int32_t status) { return status > kFirstPostcardAbove && status < kSecondPostcardAbove; }
bool IsSecondPostcard(int32_t status) { return status > kSecondPostcardAbove && status < kPostcardBelow; }

// The layout status of a window's document (the host's "Document" for no window): 0 without one.
int32_t LayoutStatusOf(kelto::CDispatchPart* window) {
    const Part document = window ? SoftObject(*window, u"Document") : GetGlobalObject(u"Document");
    if (!document) return 0;
    const Part areas = SoftObject(*document, u"AutoLayoutAreas");
    return areas ? SoftLong(*areas, u"Status") : 0;
}

// Counts the other windows of each kind, since a toolbox is shared by the windows of its kind and
// may go only with the last of them. Example: with status 20 and one other window at 40, first is
// 0 and second is 1, so toolbox 1 is closed while toolbox 2 and the project file stay.
void ClosePostcardToolBoxes(int32_t status) {
    const Part windows = GetGlobalObject(u"Windows");
    const Part current = GetGlobalObject(u"Window");
    int32_t first = 0;
    int32_t second = 0;
    const int32_t count = windows ? SoftLong(*windows, u"Count") : 0;
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue item;
        CallDefaultMember(*windows, item, CMacroArgSpec().SetLong(i));
        const Part window = ObjectOf(item);
        // The current window is left out because its own layout would otherwise keep its toolbox
        // open.
        if (!window || window.Get() == current.Get()) continue;
        const int32_t other = LayoutStatusOf(window.Get());
        if (IsFirstPostcard(other)) ++first;
        if (IsSecondPostcard(other)) ++second;
    }
    if (first == 0 && IsFirstPostcard(status)) CallProcedure(u"PC_CloseToolBox", nullptr, CMacroArgSpec().SetLong(1));
    if (second == 0 && IsSecondPostcard(status)) CallProcedure(u"PC_CloseToolBox", nullptr, CMacroArgSpec().SetLong(2));
    if (first == 0 && second == 0) CallProcedure(u"ClosePCProjFile", nullptr);
}

// The window's hyperlink history goes with it; a window without a browse context has none.
void ForgetBrowseContext(kelto::CDispatchPart& window, kelto::CDispatchPart* document) {
    const int32_t context = SoftLong(window, u"xvlBrowseContext");
    if (context != 0) {
        const std::u16string full = document ? SoftText(*document, u"FullName") : std::u16string();
        const std::u16string comment = document ? SoftText(*document, u"Comment") : std::u16string();
        CMacroValue current;
        // The default-built third argument only keeps the place, so that the comment arrives as
        // the fourth.
        CallProcedure(u"DIZEZ_HLinkIsCurrent", &current, CMacroArgSpec().SetLong(context),
                      CMacroArgSpec().SetWide(full.c_str()), CMacroArgSpec(), CMacroArgSpec().SetWide(comment.c_str()));
        // The context is deleted only when the procedure confirms it for this document's full name
        // and comment.
        if (kelto::Dereferenced(current).ToLong() != 0) {
            CallProcedure(u"DIZEZ_HLinkDeleteBrowseContext", nullptr, CMacroArgSpec().SetLong(context));
        }
    }
    // The property is set to 0 even when the context was not deleted, so a second call finds
    // nothing to do. A window that does not take the property is passed over.
    static_cast<void>(PutPropertyByName(window, u"xvlBrowseContext", CMacroArgSpec().SetLong(0)));
}

void TellCompanionApplication(kelto::CDispatchPart& window, kelto::CDispatchPart& document) {
    if (!SoftBool(document, u"xvlQAM")) return;
    CMacroValue info;
    SoftRead(window, u"xvlVlEditInfo", info);
    // Without the key, or with a value that is not text, the name is empty and the procedure is
    // called all the same.
    const CMacroValue* exec = KeyedElement(info, u"ExecFullName");
    const std::u16string name = exec && IsTextValue(kelto::Dereferenced(*exec)) ? TextOf(kelto::Dereferenced(*exec))
                                                                                 : std::u16string();
    CallProcedure(u"DIZEZ_QamInformCloseDocument", nullptr, CMacroArgSpec().SetWide(name.c_str()));
}

void StartPreloadTimer() {
    const Part application = GetApplication();
    const Part timers = application ? SoftObject(*application, u"Timers") : nullptr;
    if (!timers) return;
    CMacroValue added;
    if (!CallMethodByName(*timers, u"Add", &added, CMacroArgSpec().SetWide(kPreloadTimer))) return;
    if (const Part timer = ObjectOf(added)) {
        // The interval is set before the timer is enabled, so that it does not start with another
        // one.
        static_cast<void>(PutPropertyByName(*timer, u"Interval", CMacroArgSpec().SetLong(kPreloadTimerInterval)));
        static_cast<void>(PutPropertyByName(*timer, u"Enable", CMacroArgSpec().SetBool(1)));
    }
}

// The last window goes: the application shows itself without documents.
void EnterNoDocumentState() {
    DIZEZ_HLinkCheckGrayout();
    CallProcedure(u"CHANGETBXCTRLTABLE_INPUTURL", nullptr, CMacroArgSpec().SetWide(u""));
    CallProcedure(u"SETGRAYOUTMODE", nullptr, CMacroArgSpec().SetLong(kUrlBoxGrayoutMode));
    // Before the menus' start there is no such menubar to show.
    const CMacroArgSpec noDocument = CMacroArgSpec().SetWide(menubar_name::kNoDocument);
    CMacroValue exists;
    if (const Part menuBars = GetGlobalObject(u"MenuBars");
        menuBars && CallMethodByName(*menuBars, u"IsExisted", &exists, noDocument) && kelto::Dereferenced(exists).ToBool()) {
        CMacroValue bar;
        CallDefaultMember(*menuBars, bar, noDocument);
        if (const Part menuBar = ObjectOf(bar)) CallPlainMethod(*menuBar, u"Activate");
    }
    CallProcedure(u"SETKEYTABLEASSIGN", nullptr, CMacroArgSpec().SetLong(kNoDocumentKeyMode));
    CallProcedure(u"HIDEMODE_INPUTMODE", nullptr);
    CallProcedure(u"HIDEINFORMATION_STBAR", nullptr);
    RunLibraryProcedure(kSummaryLibrary, u"SummarizeDlgClose");
    StartPreloadTimer();
}

}  // namespace

// An invisible window is not asked: its CanUnload stays untouched and no procedures for its
// captions run.
void QueryUnloadDocument(kelto::CDispatchPart& window, int32_t quitType) {
    MakeEditionProjectCurrent();
    QuitState& state = CurrentQuitState();
    state.quitType = quitType;
    // The window is made the current one before the question. Without a "Windows" object this is
    // passed over, but a "Windows" object that lacks Current raises an error.
    if (const Part current = GetGlobalObject(u"Window"); current.Get() != &window) {
        if (const Part windows = GetGlobalObject(u"Windows")) {
            RequireMember(PutRefPropertyByName(*windows, u"Current", CMacroArgSpec().SetObject(static_cast<plat::IUnknown*>(&window))));
        }
    }
    if (SoftBool(window, u"Visible")) {
        // The caption is read on both sides of the question because it may differ afterwards.
        // SGMLDuplicate gets the pair and the old caption is then closed in either case; the new
        // one is closed only when the window may go, since after a refusal it is still in use.
        const std::u16string before = SoftText(window, u"Caption");
        const bool agreed = CanICloseWindow(window, 1, true);
        const std::u16string after = SoftText(window, u"Caption");
        CallProcedure(u"SGMLDuplicate", nullptr, CMacroArgSpec().SetWide(before.c_str()),
                      CMacroArgSpec().SetWide(after.c_str()));
        CallProcedure(u"SGMLClose", nullptr, CMacroArgSpec().SetWide(before.c_str()));
        if (!agreed) {
            RequireMember(PutPropertyByName(window, u"CanUnload", CMacroArgSpec().SetBool(0)));
        } else {
            if (CallBoolProcedure(u"IsME_Inited")) {
                const Part document = SoftObject(window, u"Document");
                CallProcedure(u"ME_CloseDocMacApps", nullptr, CMacroArgSpec().SetObject(document.Get()));
            }
            CallProcedure(u"SGMLClose", nullptr, CMacroArgSpec().SetWide(after.c_str()));
        }
    }
    // The value put back is 1, not the one that stood there before the query.
    state.quitType = 1;
}

void UnloadDocument(kelto::CDispatchPart& window) {
    const Part document = SoftObject(window, u"Document");
    // This has to run before Close, because it reads FullName and Comment from the document.
    ForgetBrowseContext(window, document.Get());
    if (document) {
        static_cast<void>(CallMethodByName(*document, u"Close", nullptr));
        // The local pointer still holds the document object after its Close, and its xvlQAM is
        // read through that.
        TellCompanionApplication(window, *document);
    }
    const Part windows = GetGlobalObject(u"Windows");
    // The window being unloaded is still counted, so 1 means that no other is left. Without a
    // "Windows" object the window does not count as the last.
    const bool last = windows && SoftLong(*windows, u"Count") == 1;
    if (last) EnterNoDocumentState();
    CallProcedure(u"HIDEMODE", nullptr, CMacroArgSpec().SetWide(u"Bef_Range1"));
    CallProcedure(u"HIDEMODE", nullptr, CMacroArgSpec().SetWide(u"Bef_Range2"));
    EndPostcardDocument();
    RunLibraryProcedure(kToolboxLibrary, u"CloseTBXlikeDialog");
    if (last && CurrentQuitState().lastWindowSaved != 0) {
        // The flag is set before Quit so that code running during the quit already sees it.
        // Quitting comes last, after the toolboxes and dialogs have been dealt with.
        CurrentQuitState().forceQuit = 1;
        if (const Part application = GetApplication()) CallPlainMethod(*application, u"Quit");
    }
}

void EndPostcardDocument() {
    // The library stays in use until the function returns, which covers the closing procedures
    // called further down as well.
    const CommandLibraryUse library(kToolboxLibrary);
    if (!CallBoolProcedure(u"GetPcardInstallerInfo")) return;
    const int32_t status = LayoutStatusOf(nullptr);
    // Status 32 passes this test although it belongs to neither kind: no toolbox is closed for it,
    // but the project file is when no other window has a postcard layout.
    if (!IsProjectLoaded(u"POSTCARD") || status <= kFirstPostcardAbove || status >= kPostcardBelow) return;
    ClosePostcardToolBoxes(status);
}

void OnQueryUnloadDocProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // A first argument that holds no object is handled by RequireObject before the query changes
    // any state.
    QueryUnloadDocument(*RequireObject(*args.GetItem(0)), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

void OnUnloadDocProcedure(kelto::CMacroArgs& args, CMacroValue&) { UnloadDocument(*RequireObject(*args.GetItem(0))); }

void EndPostcardDocumentProcedure(kelto::CMacroArgs&, CMacroValue&) { EndPostcardDocument(); }

}  // namespace klib
