#pragma once
// GPH_IS_TAVOL: whether the host application is the spreadsheet product (IsTavolHost).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void IsTavolHostProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
