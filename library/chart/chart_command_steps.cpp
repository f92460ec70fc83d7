/*
 * Turns late-bound calls on the chart server into the small steps that menu commands string
 * together. The puts go through one check, so a member the object lacks raises an error instead of
 * being skipped, while the reads of type information fall back to 0.
 */
#include "library/chart/chart_command_steps.h"

#include "common/macro_args.h"
#include "common/member_table.h"
#include "library/chart/chart_type_table.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

void OpenChartUndoStep(kelto::CDispatchPart& chart) { CallPlainMethod(chart, u"xvlUndoStart"); }

void SuspendChartUpdating(kelto::CDispatchPart& chart) { CallPlainMethod(chart, u"xvlSetScreenUpdatingMode"); }

bool HasMember(kelto::CDispatchPart& object, const char16_t* name) {
    return object.GetDispidOfName(name) != kelto::kDispidUnknown;
}

ChartPart ChartSelection(kelto::CDispatchPart& chart) { return ObjectMemberOf(chart, u"Selection"); }

void PutChartLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetLong(value)));
}

void PutChartBool(kelto::CDispatchPart& object, const char16_t* name, bool value) {
    // True travels as -1, the automation form of a true value, not as 1.
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetBool(value ? -1 : 0)));
}

void PutChartText(kelto::CDispatchPart& object, const char16_t* name, const char16_t* text) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetWide(text)));
}

void ToggleVisible(kelto::CDispatchPart& element) {
    // The state is read from the element itself, so two calls in a row restore it.
    PutChartBool(element, u"Visible", !ReadBoolMember(element, u"Visible"));
}

int32_t ChartTypeLong(int32_t typeNumber, int32_t column) {
    CMacroValue key;
    key.SetLong(typeNumber);
    CMacroValue cell;
    LookUpChartTypeInfo(key, column, cell);
    // A cell that is not a long, such as one the lookup left unset, counts as 0 rather than being
    // converted.
    return cell.GetType() == kelto::macro_type::kLong ? cell.ToLong() : 0;
}

int32_t MainGroupType(kelto::CDispatchPart& chart) {
    const ChartPart group = ObjectMemberOf(chart, u"MainGroup");
    return group ? ReadLongMember(*group, u"TYPE") : 0;
}

}  // namespace klib
