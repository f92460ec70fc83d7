#pragma once
// The partial save: the user picks the ranges of the current document that the save dialog's
// file is to hold, and they are saved as a file of their own (EXECUTERANGESSAVEAS). The range
// unit chosen last is kept for the next partial save.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kPartSaveWithoutDocument = 0x10307da;

void SavePart(std::u16string_view caption);
// Back to the range unit as loaded; the library object does it when it goes.
void ClearPartSaveState();

// SAVEPART(caption).
void SavePartProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
