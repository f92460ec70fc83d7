/*
 * Renumbers the controls of a dialog so that the given control becomes tab index 1 and the rest
 * follow cyclically. The dialog is reached through the control's parent, all new indexes are
 * worked out in one pass, and a second pass writes them.
 */
#include "library/chart/chart_tab_order.h"

#include <vector>

#include "library/chart/chart_command_steps.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Raises when the position yields no object, so callers may dereference the result directly.
ChartPart ControlAt(kelto::CDispatchPart& controls, int32_t position) {
    CMacroValue item;
    CallDefaultMember(controls, item, CMacroArgSpec().SetLong(position));
    const ChartPart control = ObjectOf(item);
    RequireMember(static_cast<bool>(control));
    return control;
}

void TurnTabOrder(kelto::CDispatchPart& control) {
    const ChartPart dialog = ObjectMemberOf(control, u"Parent");
    RequireMember(static_cast<bool>(dialog));
    const int32_t first = ReadLongMember(control, u"TabIndex");
    const ChartPart controls = ObjectMemberOf(*dialog, u"Controls");
    RequireMember(static_cast<bool>(controls));
    const int32_t count = ReadLongMember(*controls, u"Count");
    // Filled completely before anything is written; writing during the first walk would mix old
    // and new indexes in the comparison with `first`.
    std::vector<int32_t> indexes;
    for (int32_t position = 1; position <= count; ++position) {
        const int32_t tab = ReadLongMember(*ControlAt(*controls, position), u"TabIndex");
        if (tab == first) {
            indexes.push_back(1);
        } else if (tab > first) {
            indexes.push_back(tab - first + 1);
        } else {
            // With 5 controls and first = 3, tabs 3, 4, 5 become 1, 2, 3, while tab 1 becomes 5 -
            // 3 + 1 + 1 = 4 and tab 2 becomes 5. This relies on indexes running from 1 to the
            // count without gaps.
            indexes.push_back(ReadLongMember(*controls, u"Count") - first + tab + 1);
        }
    }
    for (int32_t position = 1; position <= count; ++position) {
        PutChartLong(*ControlAt(*controls, position), u"TabIndex", indexes[static_cast<size_t>(position - 1)]);
    }
}

}  // namespace

void ChangeTabIndexProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartPart control = ObjectOf(*args.GetItem(0));
    if (!control) return;
    static_cast<void>(RunReportingHostErrors([&] { TurnTabOrder(*control); }));
}

}  // namespace klib
