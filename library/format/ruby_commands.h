#pragma once
// The ruby commands over marked ranges and at a pointed place: ruby set on each marked range
// with the dialog "Ruby01" once per range (XVLTLSETRUBY), the ruby at a place the user points
// at changed with the same dialog (XVLTLCHANGERUBY), and ruby removed from every marked range or
// at the cursor (the procedure CancelRuby, which calls the CancelRuby methods of the ranges and
// of Edit). The control's objects and the library's other procedures are reached by name. A
// failure of a host or control member ends the command with the control's last error shown.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A ruby's settings: its text, whether it is spread over the whole base text, its position.
struct RubySettings {
    std::u16string text;
    int32_t evenlySpacing = 0;  // 1 spread, 0 not
    int32_t position = 0;
};

void SetRubyOnRanges(std::u16string_view commandName);
// Range `index`, when it may take ruby, gets the ruby of the dialog's saved values.
void SetRubyFromDialog(int32_t index);
void ChangeRuby(std::u16string_view commandName);
// Writes into the ruby object what differs from the old settings, as one undo step, and records
// the new settings.
void ChangeRubyProperties(kelto::CDispatchPart& ruby, const RubySettings& old, const RubySettings& changed);
void CancelRubyCommand(std::u16string_view commandName);

// XVLTLSETRUBY, XVLTLCHANGERUBY, CANCELRUBY (command name, long).
void SetRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
