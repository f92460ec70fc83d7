#pragma once
// The one way the library writes the host's status bar: a slot is the gadget of that name in
// "StatusBar".`Controls`. The slot writer sets the text (or the sample of the line-style and
// pattern slots), the colours and the border by the slot's kind and shows the slot; the hider
// hides it and blanks the framed text slots. Neither changes anything while a window is being
// left in a pointing mode (the deactivation hold). A status bar or slot the host lacks makes a
// write do nothing.
// The display test keeps guidance and mode slots quiet while a macro runs ("KELTO_IsMacroExecute"
// above 0, unless messages are forced to show) and during a call through the library's own
// document and window objects.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The colour value that asks for the status bar's own colours.
inline constexpr int32_t kAmbientColor = -1;

bool PassesDisplayTest();

// The slot of that name; null without a status bar or such a slot.
plat::ComPtr<kelto::CDispatchPart> StatusBarSlot(std::u16string_view name);

// "LINE" and "PATTERN": the embedded sample shows line style and pattern `value`, in `color`;
// "FUNC2_COL": the text in `color`; "Guidance", "Guidance2" and "RIGHT": the text on the pale
// yellow, framed ground (a single blank: flat, in the bar's colours); any other slot: the text.
void ShowStatusBarSlot(std::u16string_view name, const kelto::CMacroValue& value, int32_t color);
void ShowStatusBarSlot(std::u16string_view name, std::u16string_view text);
void HideStatusBarSlot(std::u16string_view name);
// Sets the slot's `Visible` only (its text stays); nothing for a slot the host lacks.
void SetStatusBarSlotVisible(std::u16string_view name, bool visible);
bool IsStatusBarSlotVisible(std::u16string_view name);
void RefreshStatusBar();

}  // namespace klib
