#pragma once
// Clicks on the status bar's slots (EVENT_CLICKGADGET): a key of the function-key row runs its
// key's assignment (with Shift "~", Ctrl "^", both "~^"); a plain click on a mode gadget releases
// the ranges ("Bef_Range1"), turns the document's range unit on ("Bef_Range2"), switches
// overwrite ("InputMode"), moves to the next range unit ("RANGE") or runs the ruled-line
// switches ("Kei_2" to "Kei_5").

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The document's range unit one step on: 1 → 6 → 2 → 3 → 4 → 30 (5 without ranges), 5 → 30,
// 20 → 30, 30 → 1; another unit is left. Nothing under key assignment 2.
void CycleRangeUnit();
// The key name of a function-key gadget: prefix + "{" + the name before its first "_" + "}"
// ("F1_5" with "~" gives "~{F1}"); empty for a name without "_".
std::u16string MakeGadgetKeyName(std::u16string_view prefix, std::u16string_view name);

// EVENT_CLICKGADGET(gadget, click): click 1 plain, 3 Shift, 5 Ctrl, 7 Shift+Ctrl.
void EventClickGadgetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
