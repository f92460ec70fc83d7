#pragma once
// The spacing commands: indent, character spacing, base shift, free and summed line spacing.
// One body, `SetSpacingAttribute`, with the kind: with ranges marked it checks them (the kind's
// empty-range check, then the indent's and summed spacing's test of each range, or the character
// spacing's test over several ranges) before anything opens; the kind's dialog, which the indent
// and line-spacing kinds skip when `direct` is not 0 (the values saved last are applied), and
// with nothing marked the range selection after it; the saved values applied to every range,
// grouped over several. A failure puts back the lump, the redraw and the neutral mode, ends the
// range selection and hides the command history before it passes on.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Kinds 1 indent, 2 character spacing, 4 base shift, 5 free and 6 summed line spacing; another
// kind is an invalid call.
void SetSpacingAttribute(std::u16string_view commandName, int32_t direct, int32_t kind);

// The range selection of a command started with nothing marked: the key table in its range mode,
// then "PluralRange?" from `unit` with that unit allowed, the command type when not 0 and, with
// `ruledLineOff`, the ruled-line switch false; its answer.
int32_t SelectRangesFromNothing(int32_t unit, int32_t commandType, bool ruledLineOff);

// After a failure of a spacing or line-length command: the lump, the redraw and (when set) the
// neutral mode put back (the window when it was taken), the range selection ended when it was
// started, the command history hidden; errors here give way to the one that stopped the command.
void PutBackAfterSpacingFailure(kelto::CDispatchPart* window, kelto::CDispatchPart& ranges, bool neutralSet,
                                bool selecting);

// INDENTSET, CHARSPACESET, BASESHIFTSET, LINESPACINGFREE, LINESPACINGSUM(name, direct).
template <int32_t Kind>
void SpacingCommandProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

inline constexpr auto& IndentSetProcedure = SpacingCommandProcedure<1>;
inline constexpr auto& CharSpaceSetProcedure = SpacingCommandProcedure<2>;
inline constexpr auto& BaseShiftSetProcedure = SpacingCommandProcedure<4>;
inline constexpr auto& LineSpacingFreeProcedure = SpacingCommandProcedure<5>;
inline constexpr auto& LineSpacingSumProcedure = SpacingCommandProcedure<6>;

}  // namespace klib
