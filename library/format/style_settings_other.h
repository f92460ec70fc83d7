#pragma once
// Fourteen small format settings on every selected range (SETSTYLESOTHER): chained and comment
// lines, closeness, division prohibition, taking off the character or paragraph style, and
// cancelling character spacing, base shift, indents, line length with character size. Each
// asks for ranges in its unit, checks them, changes them with redraw off and records one
// statement.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Shown when no selected range can take closeness, and after the change when only some could.
inline constexpr int32_t kNoRangeTakesSetting = 16847412;
inline constexpr int32_t kSomeRangesTookSetting = 16978126;

// Setting 1-14; another setting raises the invalid-call error before anything is shown.
void SetStylesOther(std::u16string_view commandName, int32_t setting);

// SETSTYLESOTHER(name, setting).
void SetStylesOtherProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
