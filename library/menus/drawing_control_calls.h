#pragma once
// What the drawing toolbox's controls share: a control's command status, whether the simple
// drawing may start, and the drawing command library, loaded once, whose list procedures take
// the entry a list was closed on (its boolean checks run by name through CallBoolProcedure).

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// KeltoStatus's `GetGrayoutStatus` of the control's `Name` as an internal command name: 1
// enabled, 2 no opinion, anything else greyed.
int32_t DrawingControlStatus(kelto::CDispatchPart& control);
// The drawing commands' library, loaded once for the toolbox's drawing controls.
void UseDrawingLibrary();
// FIGURESTARTCHECK, run by name: whether the simple-drawing mode may start.
bool FigureMayStart();
// A list procedure of the drawing library with the entry closed on and the list's flag.
void RunDrawingListProcedure(const char16_t* name, int32_t index, bool flag);

}  // namespace klib
