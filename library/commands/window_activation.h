#pragma once
// A document window losing and regaining activation while its control may be in a function mode.
// EVENT_DEACTIVATE remembers the mode, suspends a running range or point selection and leaves the
// mode; EVENT_ACTIVATE enters the remembered mode again (the selection resumed), shows the input
// mode or the range slots and refreshes the toolbox. While the window is being left in a pointing
// mode (2 to 6 or 10) the deactivation hold keeps the status bar and the help ids as they are.
// Ruled-line mode keeps the object in use (drawing or line/column, with its operation) and comes
// back to that operation; a frame selection is switched off and on again; both keep the cursor's
// xvlV6Mode over the switch. A frame making comes back as a layout box's (LAYOUTBOXDATASET, with
// macro recording paused meanwhile) unless the chart feature kept a chart's, which it resumes;
// the activation's toolbox refresh calls its procedures by name, so one not built answers "not
// implemented" there.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// True only while EVENT_DEACTIVATE leaves a pointing mode.
bool DeactivationHold();
void EventDeactivate();
void EventActivate();
// The function mode the last deactivation saved (0 once an activation has run).
int32_t SavedFunctionMode();
// Back to the values as loaded; the library object does it when it goes.
void ClearWindowActivationState();

// The first saved value of the frame-decoration dialog (element (2, 1) of its dialog data);
// empty when it keeps none.
void GetFirstValueOfWkzr(kelto::CMacroValue& result);

// EVENT_DEACTIVATE(), EVENT_ACTIVATE(), GETFIRSTVALUEOFWKZR() -> the value.
void EventDeactivateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventActivateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFirstValueOfWkzrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
