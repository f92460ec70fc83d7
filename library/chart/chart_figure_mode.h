#pragma once
// Figure mode of the active chart: the chart's drawing tools on (`FigureStart`, its `Figure`
// held as the chart drawing object, the drawing toolbar shown, the figure-mode button pressed)
// or off, and the mode commands that move the chart drawing object between its edit modes (line,
// rectangle, circle, ellipse, polyline, bring to front, selection) with their buttons, status
// texts and the mode kept in the dialog data "sdDraw".

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kChartFigureSelectMode = 10;

// The host command of a chart figure mode; empty for a mode without one.
std::u16string_view ChartFigureCommandName(int32_t mode);
// The mode buttons (791-795, 798, 799) released.
void ResetChartFigureButtons();
// Figure mode started when a chart is active and not in it yet.
void StartChartFigureMode();
// Figure selection chosen for a paste: its button pressed, mode 10 kept in "sdDraw" and the
// selection command run, its mode name shown.
void EnterChartFigureSelectMode();

// TVL_GPH_FIGURESTARTCHECK() -> True; TVL_GPH_FIGUREMAIN(option, mode);
// TVL_GPH_FIGUREMODEEND(ignored).
void ChartFigureStartCheckProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFigureMainProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartFigureModeEndProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHDRAWMODE(): figure mode ended, or the command of the mode last used run.
void ChartDrawModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GRAPHDRAW_STRAIGHT ... GRAPHDRAW_SELECT, GRAPHDRAW_BRINGTOFRONT, GRAPHDRAW_ATTRIBUTE.
void ChartDrawStraightProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDrawRectangleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDrawCircleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDrawEllipseProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDrawLinesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDrawSelectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDrawBringToFrontProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDrawAttributeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_SETARROWINFO(choice): 1-3 the arrow side choice - 1, 4 the arrow dialog.
void ChartSetArrowInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
