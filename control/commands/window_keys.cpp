// Key messages after the message filter: the Apps key asks for the shortcut menu, KeyDown and
// KeyUp reach the host; typed characters go in at the caret.

#include <span>

#include "control/commands/control_message_handlers.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/key_event_lists.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/sheets/vire_ruler_gauge.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "platform/util/word_packing.h"
#include "platform/win/input_state.h"

namespace vlk {

namespace {

constexpr int32_t kAppsKey = 93;
constexpr int32_t kShiftKey = 16;
// The input method's stand-in for a key it processes.
constexpr int32_t kProcessKey = 229;
// Bit 30 of a key message's lParam: the key was already down.
constexpr intptr_t kRepeatBit = intptr_t{1} << 30;
constexpr char16_t kTab = u'\t';
constexpr char16_t kNoCharacter = 0xFFFF;

// The function modes that take typed text.
bool TakesTypedText(int32_t functionMode) { return functionMode == 1 || functionMode == 9 || functionMode == 14; }

// Shift pressed or let go while a ruler marker of the active tile is dragged.
void TellDraggingRulers(CVireonControl& control, bool shiftDown) {
    const CActiveTileInfo* info = GetActiveTileInfo(&control);
    for (CVireRulerGauge* gauge : DraggingRulerGauges(info != nullptr ? info->GetActiveTile() : nullptr, true)) {
        gauge->SetShiftState(shiftDown);
    }
}

}  // namespace

bool CControlMessageHandlers::IsKeyDown(int32_t virtualKey) {
    return (plat::win::GetKeyState(virtualKey) & 0x8000) != 0;
}

void CControlMessageHandlers::OnKeyDown(const plat::win::Message& message) {
    const int32_t key = plat::LowHalf(message.wParam);
    if (key == kAppsKey) static_cast<void>(OnCommand(kShortcutMenuCommand));
    if (key == kShiftKey) TellDraggingRulers(control_, true);
    if (key == 0 || key == kProcessKey || (message.lParam & kRepeatBit) != 0) return;
    control_.FireEventValues(event_id::kKeyDown, {key, plat::win::GetModifierKeys()});
}

void CControlMessageHandlers::OnKeyUp(const plat::win::Message& message) {
    const int32_t key = plat::LowHalf(message.wParam);
    if (key == kShiftKey) TellDraggingRulers(control_, false);
    if (key == 0 || key == kProcessKey) return;
    // A key that ends in the input method's composition is the input method's.
    if (CImeHelper* ime = GetImeHelper(&control_); ime != nullptr && ime->HasComposition()) return;
    control_.FireEventValues(event_id::kKeyUp, {key, plat::win::GetModifierKeys()});
}

void CControlMessageHandlers::OnCharacter(const plat::win::Message& message) {
    if (!TakesTypedText(control_.GetFunctionMode())) return;
    const char16_t unit = plat::LowHalf(message.wParam);
    if ((unit < u' ' && unit != kTab) || unit == kNoCharacter) return;
    CEditPublic* root = FindEditRoot(control_);
    if (root == nullptr) return;
    if (unit == kTab) {
        // Held-back typing goes in first, so that the tab lands after it.
        static_cast<void>(root->FlushTypeAhead());
        static_cast<void>(root->InsertTabKey());
        return;
    }
    // One character of one keystroke: while further character keys wait for the window it is
    // held back, so that a burst of typing goes in as one insertion.
    static_cast<void>(root->TypeText(std::span<const char16_t>(&unit, 1), true));
}

}  // namespace vlk
