#pragma once
// The chart's edit commands: figures drawn inside the chart cut, copied or deleted; the selected
// element deleted, hidden or moved between the groups; the chart in the selected frame opened
// for editing; the chart drawing object handed out.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kCopyFigures = 1;
inline constexpr int32_t kCutFigures = 4;
inline constexpr int32_t kDeleteFigures = 6;

// The selected figures of the chart drawing object copied, cut or deleted: 1 when the chart
// has figures and a drawing object exists, else 0 (nothing done).
int32_t EditChartFigures(kelto::CDispatchPart& chart, int32_t operation);

// GRAPHCUT, GRAPHCOPY: the figures only.
void ChartCutProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartCopyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHDELETE: the figures; else the selected element deleted or hidden; with nothing
// selected the chart object itself taken out of the document.
void ChartDeleteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHCLEAR: the selected element hidden, or deleted when it cannot be hidden.
void ChartClearProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHITEMINVISIBLE: as GRAPHCLEAR, an additional text deleted.
void ChartItemInvisibleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHSUBGROUP: the selected series moved between the main and the sub group.
void ChartSubGroupProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHEDIT: the chart of the one selected frame opened ("SELECTFRAMEQ" 39, kind 3).
void ChartEditProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_GPH_GETVLDRAW: the chart drawing object, or empty.
void GetChartDrawObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
