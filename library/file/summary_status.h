#pragma once
// SMISTATUSCHANGED(): the summary tool's state changed. Its command library (kind 14) is used
// for one run of the engine procedure "SummarizeDlgUndo".

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SummaryStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
