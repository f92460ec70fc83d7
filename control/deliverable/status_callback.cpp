#include "control/deliverable/status_callback.h"

#include <optional>

#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/base/ole_document.h"
#include "platform/com/ole_interfaces.h"

namespace vlk {

namespace {

constexpr int32_t kNoObject = -1;
// Code 2 asks for an item in the class library's state 1.
constexpr int32_t kAskedItemState = plat::COleClientItem::kLoadedState;

template <class T>
T* Address(plat::ModuleWord word) {
    return reinterpret_cast<T*>(word);
}

// The live control that the word names; null for any other word.
CVireonControl* FindLiveControl(plat::ModuleWord word) {
    for (CVireonControl* control = CVireonControl::FirstLiveControl(); control != nullptr;
         control = control->GetNextControl()) {
        if (reinterpret_cast<plat::ModuleWord>(control) == word) return control;
    }
    return nullptr;
}

// Whether an item of the control's container document (not a blank one) is in that state.
bool HasItemInState(const CVireonControl& control, int32_t state) {
    const CVlClientDoc* document = control.GetClientDoc();
    if (document == nullptr) return false;
    for (const plat::COleClientItem* item : document->Items()) {
        if (item != nullptr && !item->IsBlank() && item->GetItemState() == state) return true;
    }
    return false;
}

// The current view settings of the active tile; null without one.
const CViewSettings* ActiveSettings(const CVireonControl& control) {
    const CActiveTileInfo* info = GetActiveTileInfo(&control);
    const CTileChild* tile = info != nullptr ? info->GetActiveTile() : nullptr;
    const CVireViewPacket* packet = tile != nullptr ? tile->GetViewPacket() : nullptr;
    return packet != nullptr ? packet->GetViewSettings() : nullptr;
}

struct SettingsBit {
    int32_t code;
    uint32_t CPaneSettingsBlock::*word;
    uint32_t bit;
};

constexpr SettingsBit kSettingsBits[] = {
    {43, &CPaneSettingsBlock::markFlags, 4},  {44, &CPaneSettingsBlock::markFlags, 8},
    {45, &CPaneSettingsBlock::markFlags, 7},  {47, &CPaneSettingsBlock::markFlags, 6},
    {48, &CPaneSettingsBlock::markFlags, 14}, {63, &CPaneSettingsBlock::markFlags, 10},
    {61, &CPaneSettingsBlock::lineFlags, 6},  {64, &CPaneSettingsBlock::lineFlags, 5},
    {66, &CPaneSettingsBlock::lineFlags, 2},  {68, &CPaneSettingsBlock::lineFlags, 0},
};

// The answer of a view-settings code that this control keeps; nullopt for any other code (the
// settings codes whose value it keeps nowhere yet are not answered either).
std::optional<int32_t> SettingsAnswer(const CVireonControl& control, int32_t code) {
    const CViewSettings* settings = ActiveSettings(control);
    for (const SettingsBit& entry : kSettingsBits) {
        if (entry.code != code) continue;
        if (settings == nullptr) return 0;
        return static_cast<int32_t>((settings->Current().*entry.word >> entry.bit) & 1);
    }
    switch (code) {
        case 40: return settings != nullptr ? settings->GetScreenType() + 1 : 0;
        case 46: return settings != nullptr ? settings->fullScreen : 0;
        case 80:
        case 90: return settings != nullptr ? settings->GetMultiPageNumber(kTargetCurrent) : 0;
        default: return std::nullopt;
    }
}

// Code 1: 1 when the edit object can paste the clipboard, 2 when it holds the drawing product's
// document as a storage, else 0.
int32_t ClipboardPasteAnswer(const CVireonControl& control) {
    if (CanPasteClipboard(control.GetDocumentStateFlags())) return 1;
    return IsOnClipboard(RegisteredFormat(kDrawingDocumentFormatName), plat::TYMED_ISTORAGE) ? 2 : 0;
}

// The i32 answer of a code that writes one; nullopt for any other code.
std::optional<int32_t> NumberAnswer(CVireonControl& control, int32_t code) {
    const CEditPublic* edit = FindEditRoot(control);
    switch (code) {
        case 1: return edit != nullptr ? ClipboardPasteAnswer(control) : 0;
        case 2: return HasItemInState(control, kAskedItemState) ? 1 : 0;
        case 11:
        case 13: return kNoObject;
        case 20: return control.GetFunctionMode();
        // The ruled-line cursor keeps no value that the host reads, in function mode 2 or not.
        case 21:
        case 24: return 0;
        case 22: return edit != nullptr ? edit->GetEditSetup().GetInsertMode() : 0;
        case 25: return 0;
        default: return SettingsAnswer(control, code);
    }
}

// Codes 10 and 12: no embedded object stands at the caret, so the text is empty; code 10 also
// sets the capacity to the length copied.
int32_t AnswerObjectText(int32_t code, uint32_t* capacity, char16_t* buffer) {
    if (capacity == nullptr || buffer == nullptr) return 0;
    if (*capacity > 0) buffer[0] = u'\0';
    if (code == 10) *capacity = 0;
    return 1;
}

plat::ModuleWord CallbackEntry(std::span<const plat::ModuleWord> arguments) {
    return StatusCallback(arguments[0], static_cast<int32_t>(arguments[1]), arguments[2], arguments[3]);
}

constexpr plat::ModuleEntry kEntries[] = {{"QWERTY", 4, &CallbackEntry}, {"_StatusCallback@16", 4, &CallbackEntry}};

}  // namespace

int32_t StatusCallback(plat::ModuleWord controlWord, int32_t code, plat::ModuleWord input, plat::ModuleWord output) {
    CVireonControl* control = FindLiveControl(controlWord);
    if (control == nullptr) return 0;
    switch (code) {
        case 3: return input != 0 ? 1 : 0;  // no embedded object: nothing written
        case 4:
            if (CEditPublic* edit = FindEditRoot(*control)) static_cast<void>(edit->GetCaret().RefreshCaret());
            return 1;
        case 100: {
            const auto* answer = Address<const int32_t>(input);
            if (answer == nullptr) return 0;
            control->SetInquireInstructionResult(*answer);
            return 1;
        }
        case 10:
        case 12: return AnswerObjectText(code, Address<uint32_t>(input), Address<char16_t>(output));
        default: break;
    }
    const std::optional<int32_t> answer = NumberAnswer(*control, code);
    if (!answer || output == 0) return 0;
    *Address<int32_t>(output) = *answer;
    return 1;
}

std::span<const plat::ModuleEntry> StatusCallbackEntries() { return kEntries; }

}  // namespace vlk
