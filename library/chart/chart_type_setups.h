#pragma once
// The set-ups of the galleries that need more than a gallery number (box, histogram, stock,
// combination and picture charts), run on a chart from the chart wizard's detail values.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Runs the set-up of the wizard's gallery (9 box, 10 histogram, 11 stock, 13 combination,
// 14 picture) on the chart; other galleries have none.
void SetUpWizardGallery(kelto::CDispatchPart& chart);

// SUB_SETCHILD and the set-ups by name (chart).
void SetChildProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAsBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAsHistogramProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAsStockProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAsCombinationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAsPictureProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
