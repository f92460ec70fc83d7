#pragma once
// The end of a drag of a toolbox button: the drop state cleared, the toolbox marked modified and
// its control table built again from the toolbars as they now stand.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TBX_DODRAGEND().
void TbxDoDragEndProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
