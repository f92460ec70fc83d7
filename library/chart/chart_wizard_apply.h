#pragma once
// Applying what the chart wizard's pages chose to the wizard's chart when the user finishes,
// in the steps of the highest page reached, then resetting the wizard's state.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// `highestPage` 1 to 5 (below 1 taken as 1, above 5 as 5). The chart is the one a page stored,
// else the active chart; with neither the state is reset and the invalid-call error raised.
void ApplyChartWizard(int32_t highestPage);

// GPH_SetTAIWA4: the steps of page 5.
void ApplyWizardPage5Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
