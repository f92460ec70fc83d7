/*
 * Keeps one drawing object in the module state's slot: setting it releases the old one first, even
 * when null is passed, and commands that cannot work without it take the raising accessor.
 */
#include "library/chart/chart_drawing_object.h"

#include "common/runtime/macro_error.h"
#include "library/chart/chart_module_state.h"

namespace klib {

kelto::CDispatchPart* GetChartDrawingObject() { return ChartDrawObjectSlot().Get(); }

void SetChartDrawingObject(kelto::CDispatchPart* drawing) {
    ReleaseChartDrawObject();
    if (drawing != nullptr) ChartDrawObjectSlot() = ChartObject(drawing);
}

kelto::CDispatchPart& RequiredChartDrawingObject() {
    kelto::CDispatchPart* drawing = GetChartDrawingObject();
    if (drawing == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return *drawing;
}

}  // namespace klib
