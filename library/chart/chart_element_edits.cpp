/*
 * Carries out the edit commands on the active chart: cut, copy, delete, clear, hide and the move
 * between chart groups. For delete, figures in the held drawing object come first, and the chart's
 * selection is touched only when no figures were handled. Because elements differ in what they
 * support, the general paths ask for Delete or Visible before using them. Commands that change the
 * selection open an undo step on the chart first.
 */
#include "library/chart/chart_element_edits.h"

#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_type_table.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kAdditionalText = 589;
constexpr int32_t kMainGroup = 1;
constexpr int32_t kSubGroup = 2;
constexpr int32_t kEditChartOperation = 39;
constexpr int32_t kChartFrameKind = 3;

void ShowWaitCursor(bool show) {
    CallProcedure(u"TVL_DISPLAYWAITCURSOR", nullptr, CMacroArgSpec().SetBool(show ? -1 : 0));
}

// Hidden (then the server's `Release` of it) when it can be, else deleted when it can be.
void HideOrDelete(kelto::CDispatchPart& element) {
    // Hiding wins over deleting here, the reverse of ChartDeleteProcedure; an element with neither
    // member is left as it is.
    if (HasMember(element, u"Visible")) {
        PutChartBool(element, u"Visible", false);
        CallPlainMethod(element, u"Release");
    } else if (HasMember(element, u"Delete")) {
        CallPlainMethod(element, u"Delete");
    }
}

}  // namespace

int32_t EditChartFigures(kelto::CDispatchPart& chart, int32_t operation) {
    kelto::CDispatchPart* drawing = ChartDrawObjectSlot().Get();
    // Without a drawing object there are no figures to edit; the chart is not asked.
    if (!drawing || !ReadBoolMember(chart, u"FigureExist")) return 0;
    const ChartPart figures = ObjectMemberOf(*drawing, u"Range");
    // Checked before the wait cursor appears, so a missing Range raises with the cursor unchanged.
    RequireMember(static_cast<bool>(figures));
    ShowWaitCursor(true);
    if (operation == kCopyFigures) {
        OpenChartUndoStep(chart);
        CallPlainMethod(*figures, u"Copy");
    } else if (operation == kCutFigures) {
        CallPlainMethod(*figures, u"Cut");
    } else if (operation == kDeleteFigures) {
        OpenChartUndoStep(chart);
        CallPlainMethod(*figures, u"Delete");
    }
    ShowWaitCursor(false);
    // 1 says that figures were there and the command is used up, which ChartDeleteProcedure relies
    // on to spare the selection.
    return 1;
}

void ChartCutProcedure(kelto::CMacroArgs&, CMacroValue&) {
    if (kelto::CDispatchPart* chart = GetActiveChartObject()) static_cast<void>(EditChartFigures(*chart, kCutFigures));
}

void ChartCopyProcedure(kelto::CMacroArgs&, CMacroValue&) {
    if (kelto::CDispatchPart* chart = GetActiveChartObject()) static_cast<void>(EditChartFigures(*chart, kCopyFigures));
}

void ChartDeleteProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart || EditChartFigures(*chart, kDeleteFigures) == 1) return;
    const ChartPart selection = ChartSelection(*chart);
    if (!selection) {
        // Nothing is selected inside the chart, so the embedded item itself is deleted.
        if (kelto::CDispatchPart* item = GetActiveChartItem()) CallPlainMethod(*item, u"Delete");
        return;
    }
    // The undo step is opened inside the branches, so an element that can be neither deleted nor
    // hidden leaves no empty step.
    if (HasMember(*selection, u"Delete")) {
        OpenChartUndoStep(*chart);
        CallPlainMethod(*selection, u"Delete");
    } else if (HasMember(*selection, u"Visible")) {
        OpenChartUndoStep(*chart);
        PutChartBool(*selection, u"Visible", false);
    }
}

void ChartClearProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    OpenChartUndoStep(*chart);
    if (const ChartPart selection = ChartSelection(*chart)) HideOrDelete(*selection);
}

void ChartItemInvisibleProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    OpenChartUndoStep(*chart);
    const ChartPart selection = ChartSelection(*chart);
    if (!selection) return;
    // This type is deleted outright, where HideOrDelete would only hide an element that has a
    // Visible member.
    if (ReadLongMember(*selection, u"ObjectType") == kAdditionalText) {
        CallPlainMethod(*selection, u"Delete");
    } else {
        HideOrDelete(*selection);
    }
}

void ChartSubGroupProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    OpenChartUndoStep(*chart);
    const ChartPart main = ObjectMemberOf(*chart, u"MainGroup");
    // Without a main group this is 0, which bars a move to the sub group but not one back.
    const int32_t combinable = main ? ChartTypeLong(ReadLongMember(*main, u"TYPE"), chart_type_column::kCombination) : 0;
    const ChartPart selection = ChartSelection(*chart);
    if (!selection) return;
    // A selection in group 2 goes back to 1 whatever the main type; one in group 1 moves to 2 only
    // when the type's combination column is 1, and otherwise stays.
    if (ReadLongMember(*selection, u"ChartGroup") == kSubGroup) {
        PutChartLong(*selection, u"ChartGroup", kMainGroup);
    } else if (combinable == 1) {
        PutChartLong(*selection, u"ChartGroup", kSubGroup);
    }
}

void ChartEditProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CallProcedure(u"SELECTFRAMEQ", nullptr, CMacroArgSpec().SetLong(kEditChartOperation),
                  CMacroArgSpec().SetLong(kChartFrameKind), CMacroArgSpec().SetWide(u""));
}

void GetChartDrawObjectProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.Clear();
    // Without a held drawing object the result stays cleared.
    if (kelto::CDispatchPart* drawing = ChartDrawObjectSlot().Get()) drawing->MakeSelfValue(result);
}

}  // namespace klib
