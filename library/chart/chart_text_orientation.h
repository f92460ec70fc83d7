#pragma once
// The direction of the chart's text: the selected element's `Orientation` set (horizontal,
// vertical, rising, falling, upward) and read.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// An undo step, then, when the selection has an `Orientation`, another and the value set.
void SetChartTextOrientation(int32_t orientation);

// GRAPHCHAR_YOKO 1, GRAPHCHAR_TATE 2, GRAPHCHAR_SIRIAGARI 2008, GRAPHCHAR_SIRISAGARI 2007,
// GRAPHCHAR_AOMUKE 2006.
void ChartTextHorizontalProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartTextVerticalProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartTextRisingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartTextFallingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartTextUpwardProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_GETGRAPHTEXTORIENTATION: the selection's `Orientation`, 0 without one.
void GetChartTextOrientationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
