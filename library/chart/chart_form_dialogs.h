#pragma once
// The chart's format dialogs: the selected element's format, fill and line, the gallery, the
// user-defined chart formats, the kind, free depth, rotation and free plot-area size.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A chart group drawn with lines only (line or step without the 3-D look, radar without the
// area painted, the scatter types); false for null.
bool IsLineOnlyChartGroup(kelto::CDispatchPart* group);
// "図属性2" for the element with the two remembered settings; the dialog's answer.
int32_t OpenChartFillLineDialog(kelto::CDispatchPart& element);

// GRAPHFORMOBJECT, GRAPHFORMLINE, GRAPHFORMGYARARY, GRAPHFORMCHARTFORMAT, GRAPHFORMKIND,
// GRAPHFORMDEPTHFREE, GRAPHFORMROUND, GRAPHFORMFIXSIZEFREE.
void ChartFormObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormLineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormGalleryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormChartFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormKindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormDepthFreeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormRoundProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFormFixSizeFreeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
