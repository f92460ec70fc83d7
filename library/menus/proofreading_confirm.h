#pragma once
// The proofreading confirmation value: 1 when the library is loaded, read again on request from
// the settings key "\Common\Pelmo\Flags" (its "Confirm"), which its repair procedure
// "RepairPelmoFlagsRegKey" rebuilds when it cannot be read.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// With mode 1 the value is read again first; any mode answers it.
int32_t GetProofreadingConfirm(int32_t mode);
// The value kept from now on (SETPELMOCONFIRM, which also writes it).
void SetProofreadingConfirm(int32_t value);
// Back to the value of a library just loaded (tests).
void ResetProofreadingConfirm();
// GETPELMOCONFIRM(mode) -> long.
void GetPelmoConfirmProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
