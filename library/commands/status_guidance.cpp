/*
 * Composes the status bar texts for running commands and leaves the writing to the slot functions.
 * The shared g_guidance carries what must outlast one call: the refresh hold, and the insert
 * mode's visibility between a wait message and its hide. DisplayGuidance also stores its text in
 * the toolbox state, while ShowGuidanceText leaves that copy alone, so a passing text can later be
 * replaced by the stored one. The procedures at the end only unpack macro arguments and pass them
 * on.
 */
#include "library/commands/status_guidance.h"

#include <string>

#include "library/commands/help_ids.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_units.h"
#include "library/frame/host_edition.h"
#include "library/frame/information_display.h"
#include "library/frame/macro_execution.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_state.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// In this function mode the wait guidance leaves the InputMode slot alone, both when it shows and
// when it hides.
constexpr int32_t kNoInputModeFunctionMode = 16;
constexpr int32_t kNormalFunctionMode = 1;
constexpr int32_t kOverwriteCommandId = 35;

// The document's EditSetup.InsertMode.
namespace insert_mode {
constexpr int32_t kInsert = 1;
constexpr int32_t kOverwrite = 2;
constexpr int32_t kNoInput = 3;
}  // namespace insert_mode

struct GuidanceState {
    // Non-zero makes DisplayGuidance skip its refresh. It is overwritten as a whole, not counted,
    // so nested holds do not add up.
    int32_t refreshHold = 0;
    // The insert mode's visibility when the first of the wait messages shown hid it: a second
    // message before the hide keeps it, so that the hide gives back the visibility before both.
    bool inputModeWasVisible = false;
    bool waitShown = false;
};
GuidanceState g_guidance;

std::u16string TextArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return TextOf(kelto::Dereferenced(*args.GetItem(index)));
}

// Null stands for a type without a message, which DisplayWaitGuidance takes as a request to hide.
const char16_t* WaitText(int32_t type) {
    switch (type) {
        case 1: return u"しばらくお待ちください";
        case 2: return u"[ESC]で中止します";
        case 5000: return u"文書を解析中です...";
        case 5001: return u"自動バックアップ中です";
        default: return nullptr;
    }
}

// HIDEINFORMATION_STBAR: the menu help and the character information emptied and hidden.
void HideCharInformation() {
    for (const char16_t* name : {u"VL_MENU_HELP", u"Stringinfo"}) {
        const plat::ComPtr<kelto::CDispatchPart> slot = StatusBarSlot(name);
        if (!slot) continue;
        PutTextMember(*slot, u"Caption", u"");
        PutBoolMember(*slot, u"Visible", false);
    }
}

}  // namespace

// In a function mode that is not repeatable the ComHistory slot stays as it is, yet the character
// information is still cleared.
void DisplayComHistory(std::u16string_view commandName) {
    if (MacroExecuting()) return;
    if (IsRepeatableFunctionMode()) {
        // SetWide gets a bare pointer without a length, so the view is copied to give it a
        // terminating null.
        const std::u16string held(commandName);
        CMacroValue guidance;
        CallOnGlobal(u"KeltoStatus", u"GetCommandGuidance", &guidance, CMacroArgSpec().SetWide(held.c_str()));
        ShowStatusBarSlot(u"ComHistory", TextOf(guidance));
    }
    HideCharInformation();
}

// The help id is reset on both paths, also during a macro, when the slots stay untouched. The
// character information that DisplayComHistory cleared comes back only in the normal function
// mode.
void HideComHistory() {
    if (MacroExecuting()) {
        ResetHelpId();
        return;
    }
    if (IsRepeatableFunctionMode()) HideStatusBarSlot(u"ComHistory");
    ResetHelpId();
    if (WindowFunctionMode() == kNormalFunctionMode) ShowCharInformation();
}

void HideComHistoryEx() {
    HideStatusBarSlot(u"ComHistory");
    ResetHelpId();
}

void DisplayWaitGuidance(int32_t type) {
    if (WindowFunctionMode() != kNoInputModeFunctionMode) {
        if (!g_guidance.waitShown) g_guidance.inputModeWasVisible = IsStatusBarSlotVisible(u"InputMode");
        SetStatusBarSlotVisible(u"InputMode", false);
    }
    const char16_t* text = WaitText(type);
    // InputMode may have been hidden just above, but its visibility was recorded first, so this
    // hide puts it back: type 7 with no message up and a visible insert mode hides the slot and
    // shows it again.
    if (!text) {
        HideWaitGuidance();
        return;
    }
    // Only the visibility changes here. HideStatusBarSlot would blank the caption as well, and
    // HideWaitGuidance would then have no text to bring back.
    SetStatusBarSlotVisible(u"Guidance", false);
    ShowStatusBarSlot(u"Guidance2", text);
    g_guidance.waitShown = true;
    RefreshStatusBar();
}

void HideWaitGuidance() {
    HideStatusBarSlot(u"Guidance2");
    SetStatusBarSlotVisible(u"Guidance", true);
    if (WindowFunctionMode() != kNoInputModeFunctionMode) {
        SetStatusBarSlotVisible(u"InputMode", g_guidance.inputModeWasVisible);
    }
    g_guidance.waitShown = false;
}

void DisplayGuidance(std::u16string_view text) {
    // When the test fails, the stored guidance text keeps its earlier value too.
    if (!PassesDisplayTest()) return;
    ShowStatusBarSlot(u"Guidance", text);
    if (g_guidance.refreshHold == 0) RefreshStatusBar();
    TheToolboxState().guidanceText = text;
}

// Not subject to the display test, so a line shown earlier can be taken down while a macro runs.
void HideGuidance() {
    HideStatusBarSlot(u"Guidance");
    TheToolboxState().guidanceText.clear();
}

void ShowGuidanceText(std::u16string_view text) { ShowStatusBarSlot(u"Guidance", text); }

void SetGuidanceRefreshHold(int32_t hold) { g_guidance.refreshHold = hold; }

void DisplayModeInputMode() {
    if (!PassesDisplayTest()) return;
    const plat::ComPtr<kelto::CDispatchPart> setup = ObjectOnGlobal(u"Document", u"EditSetup");
    // Without an EditSetup, or an InsertMode to read from it, both the slot and the overwrite
    // buttons keep their state.
    if (!setup) return;
    CMacroValue mode;
    if (!GetPropertyByName(*setup, u"InsertMode", mode)) return;
    const bool home = EditionIndex() == host_edition::kHome;
    const char16_t* text = u"";
    switch (kelto::Dereferenced(mode).ToLong()) {
        case insert_mode::kInsert: text = home ? u"挿入" : u"そう入"; break;
        case insert_mode::kOverwrite: text = u"上書"; break;
        case insert_mode::kNoInput: text = home ? u"入力禁止" : u"入力できない"; break;
        default: break;
    }
    ShowStatusBarSlot(u"InputMode", text);
    // The buttons follow the value just shown: mode 2 passes true, modes 1 and 3 and unknown ones
    // pass false.
    ChangeTBXCtrlTable_BmpBtn(kOverwriteCommandId, kelto::Dereferenced(mode).ToLong() == insert_mode::kOverwrite,
                              nullptr);
}

void HideModeInputMode() { HideStatusBarSlot(u"InputMode"); }

void ClearStatusGuidanceState() { g_guidance = GuidanceState{}; }

void DisplayComHistoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    DisplayComHistory(TextArgument(args, 0));
}
void HideComHistoryProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideComHistory(); }
void HideComHistoryExProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideComHistoryEx(); }
void DisplayWaitGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    DisplayWaitGuidance(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}
void HideWaitGuidanceProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideWaitGuidance(); }
void DisplayGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { DisplayGuidance(TextArgument(args, 0)); }
void HideGuidanceProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideGuidance(); }
void DisplayModeInputModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { DisplayModeInputMode(); }
void HideModeInputModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideModeInputMode(); }
void HideInformationStatusBarProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideCharInformation(); }

}  // namespace klib
