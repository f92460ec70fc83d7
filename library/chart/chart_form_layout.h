#pragma once
// The chart's layout forms: horizontal orientation, depth and the flat look, the plot area's
// proportions and its automatic size. Each opens an undo step on the active chart.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The depth percentage: a flat type that can look 3-D gets the look first, a 3-D type only the
// depth, a type without depth nothing.
void SetChartDepth(kelto::CDispatchPart& chart, int32_t percent);
// The plot area's height set to a × width / b, then its width to c × height / d (integer
// arithmetic, the height read back as the server stored it).
void SetPlotAreaProportion(kelto::CDispatchPart& chart, int32_t a, int32_t b, int32_t c, int32_t d);

// GRAPHFORMHORIZONTAL: `Orientation` 1 becomes 2, anything else 1.
void ChartFormHorizontalProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHFORMDEPTH25 to GRAPHFORMDEPTH100; GRAPHFORM2D: the 3-D look taken off a flat type.
void ChartFormDepth25Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormDepth50Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormDepth75Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormDepth100Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartForm2DProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHFORMFIXSIZE25 to GRAPHFORMFIXSIZE100: the height 25 to 100 percent of the width;
// GRAPHFORMAUTOSIZE: the plot area sized by the server.
void ChartFormFixSize25Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormFixSize50Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormFixSize75Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormFixSize100Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormAutoSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
