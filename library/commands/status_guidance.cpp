#include "library/commands/status_guidance.h"

#include <string>

#include "library/commands/help_ids.h"
#include "library/commands/host_calls.h"
#include "library/commands/range_units.h"
#include "library/commands/window_activation.h"
#include "library/frame/host_edition.h"
#include "library/frame/information_display.h"
#include "library/frame/macro_execution.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_buttons.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kNoInputModeFunctionMode = 16;
constexpr int32_t kNormalFunctionMode = 1;
constexpr int32_t kOverwriteCommandId = 35;

// The document's EditSetup.InsertMode.
namespace insert_mode {
constexpr int32_t kInsert = 1;
constexpr int32_t kOverwrite = 2;
constexpr int32_t kNoInput = 3;
}  // namespace insert_mode

// The input-mode slot's text while a wait message hides it.
std::u16string g_savedInputMode;

std::u16string SlotText(std::u16string_view slot) {
    const std::u16string held(slot);
    CMacroValue text;
    CallOnGlobal(u"StatusBar", u"SlotText", &text, CMacroArgSpec().SetWide(held.c_str()));
    return TextOf(text);
}

std::u16string TextArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return TextOf(kelto::Dereferenced(*args.GetItem(index)));
}

const char16_t* WaitText(int32_t type) {
    switch (type) {
        case 1: return u"しばらくお待ちください";
        case 2: return u"[ESC]で中止します";
        case 5000: return u"文書を解析中です...";
        case 5001: return u"自動バックアップ中です";
        default: return nullptr;
    }
}

bool DisplayCharInformation() {
    const plat::ComPtr<kelto::CDispatchPart> memoObject = ObjectOnGlobal(u"Window", u"Memo");
    CMacroValue shown;
    return memoObject && GetPropertyByName(*memoObject, u"DisplayCharInformation", shown) &&
           kelto::Dereferenced(shown).ToBool();
}

void HideCharInformation() {
    HideStatusBarSlot(u"VL_MENU_HELP");
    HideStatusBarSlot(u"Stringinfo");
}

}  // namespace

void ShowStatusBarSlot(std::u16string_view slot, std::u16string_view text) {
    if (DeactivationHold()) return;
    const std::u16string heldSlot(slot);
    const std::u16string heldText(text);
    CallOnGlobal(u"StatusBar", u"ShowSlot", nullptr, CMacroArgSpec().SetWide(heldSlot.c_str()),
                 CMacroArgSpec().SetWide(heldText.c_str()));
}

void HideStatusBarSlot(std::u16string_view slot) {
    if (DeactivationHold()) return;
    const std::u16string held(slot);
    CallOnGlobal(u"StatusBar", u"HideSlot", nullptr, CMacroArgSpec().SetWide(held.c_str()));
}

void DisplayComHistory(std::u16string_view commandName) {
    if (MacroExecuting()) return;
    if (IsRepeatableFunctionMode()) {
        const std::u16string held(commandName);
        CMacroValue guidance;
        CallOnGlobal(u"KeltoStatus", u"GetCommandGuidance", &guidance, CMacroArgSpec().SetWide(held.c_str()));
        ShowStatusBarSlot(u"ComHistory", TextOf(guidance));
    }
    HideCharInformation();
}

void HideComHistory() {
    if (MacroExecuting()) {
        ResetHelpId();
        return;
    }
    if (IsRepeatableFunctionMode()) HideStatusBarSlot(u"ComHistory");
    ResetHelpId();
    if (WindowFunctionMode() == kNormalFunctionMode) {
        ShowCharInformation();
    }
}

void HideComHistoryEx() {
    HideStatusBarSlot(u"ComHistory");
    ResetHelpId();
}

void DisplayWaitGuidance(int32_t type) {
    const bool inputModeShown = WindowFunctionMode() != kNoInputModeFunctionMode;
    if (inputModeShown) {
        g_savedInputMode = SlotText(u"InputMode");
        HideStatusBarSlot(u"InputMode");
    }
    const char16_t* text = WaitText(type);
    if (!text) {
        HideWaitGuidance();
        return;
    }
    HideStatusBarSlot(u"Guidance");
    ShowStatusBarSlot(u"Guidance2", text);
}

void HideWaitGuidance() {
    HideStatusBarSlot(u"Guidance2");
    if (WindowFunctionMode() != kNoInputModeFunctionMode && !g_savedInputMode.empty()) {
        ShowStatusBarSlot(u"InputMode", g_savedInputMode);
    }
}

void DisplayGuidance(std::u16string_view text) {
    if (MacroExecuting()) return;
    ShowStatusBarSlot(u"Guidance", text);
}

void HideGuidance() { HideStatusBarSlot(u"Guidance"); }

void DisplayModeInputMode() {
    if (MacroExecuting()) return;
    const plat::ComPtr<kelto::CDispatchPart> setup = ObjectOnGlobal(u"Document", u"EditSetup");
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
    ChangeTBXCtrlTable_BmpBtn(kOverwriteCommandId, kelto::Dereferenced(mode).ToLong() == insert_mode::kOverwrite,
                              nullptr);
}

void HideModeInputMode() { HideStatusBarSlot(u"InputMode"); }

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

void DisplayModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (MacroExecuting()) return;
    ShowStatusBarSlot(TextArgument(args, 0), TextArgument(args, 1));
}
void HideModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { HideStatusBarSlot(TextArgument(args, 0)); }
void DisplayModeInputModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { DisplayModeInputMode(); }
void HideModeInputModeProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideModeInputMode(); }
void DisplayModeRightProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (MacroExecuting()) return;
    ShowStatusBarSlot(u"RIGHT", TextArgument(args, 0));
}
void HideModeRightProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideStatusBarSlot(u"RIGHT"); }
void HideInformationStatusBarProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { HideCharInformation(); }

void DisplayInformationStatusBarProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (!GetGlobalObject(u"Window")) return;
    if (!DisplayCharInformation() || WindowFunctionMode() == kNoInputModeFunctionMode) {
        HideCharInformation();
        return;
    }
    RaiseNotBuilt();
}

void GetDisplayCharInformationProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(DisplayCharInformation() ? 1 : 0);
}

}  // namespace klib
