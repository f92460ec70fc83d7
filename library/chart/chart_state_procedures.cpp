/*
 * Gives macros access to the objects held in the chart module state: the active chart, the formats
 * collection, the wait cursor and the data sheet. The procedures look the object up on each call
 * and treat a missing chart or collection as nothing to do, not as an error. The wait cursor and
 * sheet are released by assigning an empty object to their slots.
 */
#include "library/chart/chart_state_procedures.h"

#include "common/macro_string.h"
#include "library/chart/chart_module_state.h"
#include "library/commands/status_guidance.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

constexpr int32_t kWaitGuidance = 1;

void SetObjectResult(kelto::CMacroValue& result, kelto::CDispatchPart* object) {
    result.Clear();
    if (object) result.SetObject(object, kelto::macro_ref::kAddRef);
}

}  // namespace

void ChartProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetObjectResult(result, GetActiveChartObject()); }

void GetChartFormatsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    kelto::CDispatchPart* formats = GetChartFormatsObject();
    if (!formats) return;
    // Only a count of exactly one selects an item; an empty argument is treated like none.
    const kelto::CMacroValue* given = args.GetCount() == 1 ? &kelto::Dereferenced(*args.GetItem(0)) : nullptr;
    if (!given || given->GetType() == kelto::macro_type::kEmpty) return SetObjectResult(result, formats);
    const kelto::CMacroValue& key = *given;
    kelto::CMacroArgSpec spec;
    kelto::CMacroString name;
    if (key.GetType() == kelto::macro_type::kString) {
        key.ToString(name);
        spec.SetString(name);
    } else {
        // Whatever is not a string is converted to a long and used as an index.
        spec.SetLong(key.ToLong());
    }
    CallDefaultMember(*formats, result, spec);
}

void TvlUndoStartProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (kelto::CDispatchPart* chart = GetActiveChartObject()) {
        static_cast<void>(CallMethodByName(*chart, u"xvlUndoStart", nullptr));
    }
}

void DisplayChartWaitCursor(bool show) {
    ChartObject& cursor = WaitCursorSlot();
    // The slot is emptied first in both cases, so showing twice still leaves one cursor, and a
    // single hide ends it.
    cursor = {};
    if (!show) return HideWaitGuidance();
    cursor = CreateWaitCursor();
    DisplayWaitGuidance(kWaitGuidance);
}

void TvlDisplayWaitCursorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    DisplayChartWaitCursor(kelto::Dereferenced(*args.GetItem(0)).ToBool());
}

void ReleaseDataSheetProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { DataSheetSlot() = {}; }

}  // namespace klib
