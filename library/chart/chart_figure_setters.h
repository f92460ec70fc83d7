#pragma once
// Arrow, line and interior attributes written into the chart drawing object: applied to the
// selected figures (the drawing object's own attributes put back) or, without a selection, to the
// drawing object's own, which new figures take. The records are those of the document's figures.
// Counts and weights the chart does not draw are refused (invalid-call) before any change.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The figure attribute array (elements 1-17) with its transition-colour table (position (1, i),
// colour (2, i)): the line-style record of elements 14-17 and the user style kept, then the
// interior (type from 1) on the selection or the drawing object.
void ApplyChartFigureAttributes(int32_t interiorType, const kelto::CMacroValue& figure, const kelto::CMacroValue& table,
                                int32_t userStyle, int32_t patternFlag);
// A line-style record {"LINESTYLE", "WEIGHT_NO", "WEIGHT", "COLOR", "USERSTYLE"}.
void ApplyChartLineStyle(const kelto::CMacroValue& record);
// An arrow record {"STYLE", "SIDE", "HEADLENGTH", "ANGLE1", "ANGLE2"}; with a selection the new
// values stay in the drawing object, and its side is put back only when the chart reports -1.
void ApplyChartArrowStyle(const kelto::CMacroValue& record);
// The arrow record of the drawing object's `ArrowStyle`.
void ReadChartArrowStyle(kelto::CMacroValue& record);

// TVL_GPH_GETARROWSTYLE().
void GetChartArrowStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
