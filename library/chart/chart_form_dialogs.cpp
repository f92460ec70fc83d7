/*
 * Opens the chart's attribute and type dialogs, choosing by what is selected in the active chart;
 * without an active chart the procedures do nothing. Dialog data is addressed by row and column,
 * with row 3 carrying the values exchanged, and answers are read from the same value once the
 * dialog returns. Two figure dialog values are kept outside the call, so one fill and line dialog
 * starts from what an earlier one left.
 */
#include "library/chart/chart_form_dialogs.h"

#include <array>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_element_table.h"
#include "library/chart/chart_module_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kSeries = 518;
constexpr int32_t kDataPoint = 520;
constexpr int32_t kProjection = 586;

// With a chart active, screen updating suspended and the dialog opened without data.
void OpenSuspended(const char16_t* dialog) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    OpenPlainChartDialog(dialog);
}

// The group a selected series or data point belongs to; null for other elements.
ChartPart GroupOfSelection(kelto::CDispatchPart& selection, int32_t type) {
    // A series is one step below its group and a data point two, so the point goes through its
    // series. A missing parent ends in null, which `IsLineOnlyChartGroup` answers with false.
    if (type == kSeries) return ObjectMemberOf(selection, u"Parent");
    if (type != kDataPoint) return {};
    const ChartPart series = ObjectMemberOf(selection, u"Parent");
    return series ? ObjectMemberOf(*series, u"Parent") : ChartPart();
}

// A missing item reads as 0, so callers cannot tell it from an item that holds 0.
int32_t LongItem(const CMacroValue& data, int32_t row, int32_t column) {
    const CMacroValue* item = DialogItem(data, row, column);
    return item ? item->ToLong() : 0;
}

}  // namespace

// Decides whether a group gets the line dialog instead of the fill and line one. Types 9, 10 and
// 19 always qualify, 3 and 4 only without Display2DTo3D, and 8 only without PaintUnderPlot: type 4
// with Display2DTo3D set gives false. A null group gives false, so selections outside a group fall
// through to the caller's other tests.
bool IsLineOnlyChartGroup(kelto::CDispatchPart* group) {
    if (!group) return false;
    const int32_t type = ReadLongMember(*group, u"TYPE");
    const bool depthLook = ReadBoolMember(*group, u"Display2DTo3D");
    const bool paintedUnder = ReadBoolMember(*group, u"PaintUnderPlot");
    if (type == 3 || type == 4) return !depthLook;
    if (type == 8) return !paintedUnder;
    return type == 9 || type == 10 || type == 19;
}

// Items (3, 1) to (3, 3) carry the element and the two remembered values in; the dialog's changes
// come back through the same `data`.
int32_t OpenChartFillLineDialog(kelto::CDispatchPart& element) {
    CMacroValue data;
    CMacroValue object;
    element.MakeSelfValue(object);
    CopyDialogItem(data, 3, 1, object);
    PutDialogItem(data, 3, 2, CMacroArgSpec().SetLong(FigureDialogValue2()));
    PutDialogItem(data, 3, 3, CMacroArgSpec().SetLong(FigureDialogValue3()));
    const int32_t answer = OpenChartDialog(u"図属性2", data, false);
    FigureDialogValue3() = LongItem(data, 3, 3);
    // The value of item (3, 3) is remembered every time, that of (3, 2) only while (3, 5) is 0 or
    // missing; otherwise the earlier value stays for the next dialog.
    if (LongItem(data, 3, 5) == 0) FigureDialogValue2() = LongItem(data, 3, 2);
    return answer;
}

void ChartFormObjectProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    const ChartPart selection = ChartSelection(*chart);
    if (!selection) return;
    // The dialog's name comes from the element table, and an empty name means that this element
    // has none to open.
    const std::u16string dialog = ChartElementInfo(*selection, 3);
    if (dialog.empty()) return;
    CMacroValue data;
    PutDialogItem(data, 3, 5, CMacroArgSpec().SetLong(1));
    static_cast<void>(OpenChartDialog(dialog.c_str(), data, false));
}

void ChartFormLineProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    const ChartPart selection = ChartSelection(*chart);
    if (!selection) {
        // With nothing selected, the chart itself is the element being formatted.
        static_cast<void>(OpenChartFillLineDialog(*chart));
        return;
    }
    const int32_t type = ReadLongMember(*selection, u"ObjectType");
    const ChartPart group = GroupOfSelection(*selection, type);
    // Tested before the member checks, because a series of a line-only group that also has an
    // Interior member would otherwise get the fill and line dialog.
    if (type == kProjection || IsLineOnlyChartGroup(group.Get())) {
        OpenPlainChartDialog(u"図属性3");
    } else if (HasMember(*selection, u"Interior")) {
        // Interior is asked for before Border, so an element that has both gets the dialog
        // covering fill and line.
        static_cast<void>(OpenChartFillLineDialog(*selection));
    } else if (HasMember(*selection, u"Border")) {
        OpenPlainChartDialog(u"図属性1");
    }
}

void ChartFormGalleryProcedure(kelto::CMacroArgs&, CMacroValue&) {
    if (!GetActiveChartObject()) return;
    static constexpr std::array<const char16_t*, 5> kFollowing{u"対話_絵", u"対話_株", u"対話_箱", u"対話_度",
                                                               u"対話_複"};
    CMacroValue data;
    static_cast<void>(OpenChartDialog(u"gallery", data, false));
    const CMacroValue* head = ArrayElement(data, 1);
    // A non-zero first element ends the procedure with no second dialog; a missing one does not.
    if (head && head->ToLong() != 0) return;
    const int32_t choice = LongItem(data, 3, 1);
    // Rejects the 0 that `LongItem` gives for a missing item as well as numbers past the list.
    // Choices count from 1, so 2 opens the entry at index 1, and the gallery's `data` is passed on
    // to that dialog.
    if (choice < 1 || choice > static_cast<int32_t>(kFollowing.size())) return;
    static_cast<void>(OpenChartDialog(kFollowing[static_cast<size_t>(choice - 1)], data, false));
}

void ChartFormChartFormatProcedure(kelto::CMacroArgs&, CMacroValue&) {
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (!chart) return;
    SuspendChartUpdating(*chart);
    CMacroValue data;
    data.MakeArray();
    static_cast<void>(OpenChartDialog(u"u定義", data, true));
}

// These four differ only in the dialog name; the check for an active chart and the suspended
// updating come from `OpenSuspended`.
void ChartFormKindProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenSuspended(u"種類"); }
void ChartFormDepthFreeProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenSuspended(u"奥自由"); }
void ChartFormRoundProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenSuspended(u"回転"); }
void ChartFormFixSizeFreeProcedure(kelto::CMacroArgs&, CMacroValue&) { OpenSuspended(u"固自由"); }

}  // namespace klib
