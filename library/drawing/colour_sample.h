#pragma once
// The colour sample of the chart dialogs: the line attributes, and on request the fill
// attributes, of a chart element or figure copied onto a sample object of the same attribute
// model (`Border`, `Interior` with its `Pattern` and `Gradation`).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GPH_CREATECOLORSAMPLE (sample, source, mode): the border's style and colour at weight 3; mode 2
// also the interior type, pattern, gradation and transition colours (added after the sample's
// own, at most as many as a gradation holds); any other mode sets the sample's interior type 0.
void CreateColourSampleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
