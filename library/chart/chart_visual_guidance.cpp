/*
 * Turns the sample chart into a scaled-down, non-interactive view of the source through late-bound
 * calls.
 */
#include "library/chart/chart_visual_guidance.h"

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_element_access.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib {

void SetForVisualGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const ChartObject source = ChartArgument(args, 0);
    const ChartObject sample = ChartArgument(args, 1);
    // ReadFrom comes first so that the zoom, interactivity and display mode are set on top of
    // whatever it brings over.
    RequireMember(CallMethodByName(*sample, u"ReadFrom", nullptr, kelto::CMacroArgSpec().SetObject(source.Get())));
    RequireMember(PutPropertyByName(*sample, u"Zoom", kelto::CMacroArgSpec().SetDouble(0.7)));
    PutChartBool(*sample, u"Interactive", false);
    PutChartLong(*sample, u"DisplayMode", 3);
}

}  // namespace klib
