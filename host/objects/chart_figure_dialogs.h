#pragma once
// The chart macro project's figure dialogs as this host stands in for them: "G_FIGATR" (the
// figures' fill and line) and "G_Arrow" (their arrow heads). Opened, such a dialog shows the
// attributes of the chart drawing object (TVL_GPH_GETVLDRAW, TVL_GPH_GETARROWSTYLE) with what
// the script entered over them: the run-only values of the dialog's data (SETDIALOGDATA), by
// field name. Confirmed (answer 0), it hands what it shows to the library as its OK button does
// (TVL_GPH_SETEXECUTEFIGATR, TVL_GPH_SETEXECUTEARROW); in every case it gives the dialog data
// back to the caller under the project's "Result" with the answer at element 1.
//
// Fields of "G_FIGATR": INTERIORTYPE (from 1), PATTERNCOLOR, BACKGROUNDCOLOR, PATTERNSTYLE,
// DISPLAYFRAME, TRANSPARENT, ARCFILLMODE, GRADATIONBORDERCOLOR, CENTERCOLOR, CENTERX, CENTERY,
// GRADATIONTYPE, SLANTANGLE, LINESTYLE, WEIGHT_NO (1-4 for the weights 0, 0.2, 0.4, 0.8; 0 for
// another WEIGHT), WEIGHT, COLOR (the line's), USERSTYLE, PATTERNFLAG; the transition colours
// are those of the drawing object. Fields of "G_Arrow": STYLE, SIDE, HEADLENGTH, ANGLE1, ANGLE2.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"

namespace khost {

bool IsChartFigureDialog(std::u16string_view name);

// OPENDIALOG's arguments (name, project by reference, ..., data at 7) and the dialog's answer.
// Without a chart drawing object there is nothing to show: the dialog hands nothing and answers
// as cancelled. Returns the answer given back.
int32_t RunChartFigureDialog(std::u16string_view name, kelto::CMacroArgs& args, int32_t answer);

}  // namespace khost
