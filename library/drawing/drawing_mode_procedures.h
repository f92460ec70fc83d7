#pragma once
// The simple-drawing mode's procedures: the start check and the end (the drawing command
// library's "FigureStartCheck2" and "FigureModeEnd"), the fourteen modes that the toolbox
// starts with their buttons kept in step, the remembered mode and going back into it.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Whether drawing may start.
bool FigureStartCheck();
// Column 1 of the simple-drawing record becomes the name.
void RememberDrawingMode(std::u16string_view name);
// The remembered mode's restore button pressed.
void PressRememberedModeButton();
// The remembered mode's button pressed and, with no figure selected, its edit mode entered.
void ReenterRememberedMode();

// FIGURESTARTCHECK(), FIGUREEND().
void FigureStartCheckProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigureEndProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FIGLINE, FIGFRELINE, FIGLINES(name); FIGRECT ... FIGBOXKAKOI(name): the name is remembered
// (and for the shapes names the buttons pressed); the mode entered is the procedure's own.
void FigLineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigFreeLineProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigLinesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigRectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigRectRoundProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigCircleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigCircleHalfProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigCircleQuarterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigEllipseProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigEllipseHalfProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigEllipseHalfVerticalProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigEllipseQuarterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigBoxCrossingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FigBoxEnclosingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETREGDATA(name), GETREGDATA(), SETFIGUREMODE().
void SetRegDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRegDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFigureModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
