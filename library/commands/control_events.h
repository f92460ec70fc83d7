#pragma once
// Small events of the document control that the host passes on by name: the modifier keys of a
// pointing operation shown in the right-hand slot, a range selection begun by unit, the range
// unit changed, the drawing edit mode, a message the control asks the user, a window asking to
// become current, a job the control asks for, a status-bar message slot clicked.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void EventOperationGuidance(int32_t code);
void EventEnterRangeMode(int32_t unit);
// The unit's text in "RANGE" when that slot shows, else in "Bef_Range2"; recorded (1133 in range
// mode, else 1119) when `record` and a recording runs; then the range unit. Nothing at all for a
// unit without text (every unit in the school editions).
void RangeUnitChanged(int32_t unit, bool record);
void EventDrawEditModeChanged(int32_t mode);
void EventInquireInstruction(int32_t code, int32_t buttons, int32_t request);
void EventDemandJob(int32_t kind);
void EventMessageSlotClicked(int32_t slot);

// EVENT_OPERATIONGUIDANCE(code), EVENT_ENTERRANGEMODE(unit), EVENT_RANGEUNITCHANGED(unit, record
// flag: recorded unless 0; the window's event passes 1),
// EVENT_DRAWEDITMODECHANGED(mode), EVENT_INQUIREINSTRUCTION(code, buttons, request),
// EVENT_DEMANDACTIVATE(window: made current; nothing for a value without one), EVENT_DEMANDJOB(kind), EVENT_MESSAGESLOTCLICKED(slot).
void EventOperationGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventEnterRangeModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventRangeUnitChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventDrawEditModeChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventInquireInstructionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventDemandActivateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventDemandJobProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventMessageSlotClickedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
