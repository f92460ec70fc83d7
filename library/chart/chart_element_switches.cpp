/*
 * Runs the chart's toggle and add commands against the active chart through late-bound calls on
 * the chart server. A command that finds no active chart returns at once; apart from the undo
 * command itself, each opens an undo step before it changes anything. Commands for the whole chart
 * work on the chart object, while axis commands go through `OnSelection`, which hands them the
 * selected element. An element that is already there has its visibility switched, so repeating a
 * command hides and shows the same element instead of adding a second one.
 */
#include "library/chart/chart_element_switches.h"

#include <string>

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_module_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The element's visibility switched, then the server's `Release` of it.
void HideOrShow(kelto::CDispatchPart& element) {
    // `Release` is called by name on the server's object, apart from the reference the caller's
    // `ChartPart` holds.
    ToggleVisible(element);
    CallPlainMethod(element, u"Release");
}

// The element `part` of `owner` shown or hidden (then its `Release`) when there is one; else
// `add` on the owner with `text` (no argument for null).
void SwitchElement(kelto::CDispatchPart& owner, const char16_t* part, const char16_t* add, const char16_t* text) {
    // Presence decides, not visibility: a hidden element is still found here and shown again, and
    // `add` runs only when the owner has no such element.
    if (const ChartPart element = ObjectMemberOf(owner, part)) {
        HideOrShow(*element);
        return;
    }
    if (text) {
        RequireMember(CallMethodByName(owner, add, nullptr, CMacroArgSpec().SetWide(text)));
    } else {
        CallPlainMethod(owner, add);
    }
}

// An undo step, then the selection handed to `work` when there is one.
template <typename Work>
void OnSelection(Work&& work) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    // The step is opened before the selection is looked up, so it is opened even when nothing is
    // selected and `work` never runs.
    OpenChartUndoStep(*chart);
    if (const ChartPart selection = ChartSelection(*chart)) work(*selection);
}

}  // namespace

void ChartUndoProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    // Read before the undo, so the value put back is the negation of the earlier state whatever
    // `xvlUndo` itself leaves there: true before gives false after.
    const bool status = ReadBoolMember(*chart, u"xvlUndoStatus");
    CallPlainMethod(*chart, u"xvlUndo");
    PutChartBool(*chart, u"xvlUndoStatus", !status);
}

void ChartTitleProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    OpenChartUndoStep(*chart);
    SwitchElement(*chart, u"Title", u"AddTitle", u"タイトル");
}

void ChartLegendProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    OpenChartUndoStep(*chart);
    SwitchElement(*chart, u"Legend", u"AddLegend", nullptr);
}

void ChartAxisTitleProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnSelection([](kelto::CDispatchPart& axis) {
        if (const ChartPart title = ObjectMemberOf(axis, u"Title")) {
            HideOrShow(*title);
            return;
        }
        CMacroValue name;
        // The new title's text is built from the axis name this procedure returns: a name of "X"
        // gives "X軸タイトル".
        CallProcedure(u"GPH_GETAXISNAME", &name, CMacroArgSpec().SetObject(&axis));
        const std::u16string text = TextOf(kelto::Dereferenced(name)) + u"軸タイトル";
        RequireMember(CallMethodByName(axis, u"AddTitle", nullptr, CMacroArgSpec().SetWide(text.c_str())));
    });
}

void ChartLabelsProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnSelection([](kelto::CDispatchPart& axis) {
        // Labels are only switched here: an axis without them stays as it is, and `Release` is not
        // called as it is in `HideOrShow`.
        if (const ChartPart labels = ObjectMemberOf(axis, u"Labels")) ToggleVisible(*labels);
    });
}

void ChartAttachLabelProcedure(kelto::CMacroArgs&, CMacroValue&) {
    OnSelection([](kelto::CDispatchPart& axis) { SwitchElement(axis, u"AttachLabel", u"AddAttachLabel", u" (単位:) "); });
}

void ChartTextFrameProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    OpenChartUndoStep(*chart);
    if (const ChartPart labels = ObjectMemberOf(*chart, u"Labels")) {
        RequireMember(CallMethodByName(*labels, u"Add", nullptr, CMacroArgSpec().SetWide(u"表示文字列")));
    }
}

void ChartDataExchangeProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    OpenChartUndoStep(*chart);
    CallPlainMethod(*chart, u"ExchangePlotBy");
}

}  // namespace klib
