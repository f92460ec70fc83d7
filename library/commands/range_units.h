#pragma once
// Range units: the unit the next range selection uses, changing it by number or by name while a
// selection runs, the next unit of the allowed list, the range-selection command of a unit, and
// the small tests the commands share (ranges present, a repeatable function mode).
// Units as the control's Document.UnitRange numbers them: 1 "文字", 2 "行", 3 "段落",
// 4 "ﾍﾟｰｼﾞ", 5 "ﾌﾞﾛｯｸ", 6 "単語", 10 "罫線行", 11 "罫線段落"; another name is unit 1. Units 20
// (from here on) and 30 (all) show "以降" and "すべて" but are not chosen by name.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The units that reach from the cursor to the end and over the whole document.
inline constexpr int32_t kFromHereUnit = 20;
inline constexpr int32_t kAllUnit = 30;

void SetRangeUnit(int32_t unit);
int32_t RangeUnitOfName(std::u16string_view name);
// The unit's status-bar text: empty for an unknown unit and in the school editions.
std::u16string_view RangeUnitText(int32_t unit);
// False only for the block unit (5) after the first range while continuation rule 2 holds.
bool IsRangeUnitAllowed(int32_t unit);
// Outside range selection 1; else the unit after the document's in the allowed list, searched
// once round the list (the document's unit when none is allowed).
int32_t GetNextRangeUnit();
// The unit set (a negative unit: the unit of `name`), 0 when refused or outside range selection.
int32_t ChangeRangeUnit(int32_t unit, std::u16string_view name);
// Shows the unit in the status bar and makes it the range unit; F10's plain caption follows it
// under the range key table.
void RunRangeFunction(int32_t unit);
// True when ranges are marked or the cursor has a selection.
bool ExistRange();
bool IsRepeatableFunctionMode();

// CHANGERANGEUNIT(unit number or name), GETNEXTRANGEUNIT(), EXISTRANGE(),
// RANGEFUNC_MOJI ... RANGEFUNC_WORD (units 1 to 6).
void ChangeRangeUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetNextRangeUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExistRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
template <int32_t Unit>
void RangeFunctionProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    RunRangeFunction(Unit);
}
inline constexpr auto& RangeFunctionCharProcedure = RangeFunctionProcedure<1>;
inline constexpr auto& RangeFunctionLineProcedure = RangeFunctionProcedure<2>;
inline constexpr auto& RangeFunctionParagraphProcedure = RangeFunctionProcedure<3>;
inline constexpr auto& RangeFunctionPageProcedure = RangeFunctionProcedure<4>;
inline constexpr auto& RangeFunctionBlockProcedure = RangeFunctionProcedure<5>;
inline constexpr auto& RangeFunctionWordProcedure = RangeFunctionProcedure<6>;
// GETKEYASSIGNMENT(), GETRANGESTARTTYPE(), GETEXECUTEPOINTTYPE(): the general-operation
// settings as longs; SETEXECUTEPOINTTYPE(long) writes the last.
void GetKeyAssignmentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRangeStartTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetExecutePointTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetExecutePointTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
