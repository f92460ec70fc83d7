#pragma once
// Leader kinds between the dialogs' list order (1-20) and the document control's line types.
//
// ConvertLeaderKind(k): 2-4 -> k + 98, 5-19 -> k - 4, 20 -> 200, else 0.
// ConvertLeaderLineType(t): 1-99 -> t + 4, 100-199 -> t - 98, 200 -> 20, else 1.
// CONVERTLEADERKIND(long) -> long and CONVERTLEADERLINETYPE(long) -> long, by name.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

int32_t ConvertLeaderKind(int32_t kind);
int32_t ConvertLeaderLineType(int32_t lineType);

void ConvertLeaderKindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ConvertLeaderLineTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
