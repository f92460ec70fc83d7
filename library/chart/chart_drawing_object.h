#pragma once
// The chart drawing object: the active chart's `Figure`, held while the chart is in figure mode
// (the module state's drawing slot), null outside it.

#include "common/dispatch/dispatch_part.h"

namespace klib {

// The held object, or null: borrowed.
kelto::CDispatchPart* GetChartDrawingObject();
// The held object released, then `drawing` held (null: none held).
void SetChartDrawingObject(kelto::CDispatchPart* drawing);
// The held object; the invalid-call error when none is held, before anything changes.
kelto::CDispatchPart& RequiredChartDrawingObject();

}  // namespace klib
