/*
 * Keeps the chart feature's shared state in one heap record reached through State(). Activating a
 * chart stores its item and the object behind it as a pair, and releasing clears both; the formats
 * collection is created by its getter when first asked for. The slot and dialog-value functions
 * hand out references into the record, so their callers write to it directly. The final release
 * also clears state kept outside the record and leaves the accessors usable with load values.
 */
#include "library/chart/chart_module_state.h"

#include <string>

#include "library/chart/chart_figure_records.h"
#include "library/chart/data_sheet_state.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/folder_paths.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kInitialSourceRangeUnit = 2;

struct ChartModuleState {
    ChartObject activeItem;
    ChartObject activeChart;
    ChartObject formats;
    ChartObject drawObject;
    ChartObject dataSheet;
    ChartObject waitCursor;
    int32_t creationMode = 0;
    int32_t savedFrameMakeMode = 0;
    int32_t lastSourceRangeUnit = kInitialSourceRangeUnit;
    int32_t figureDialogValue2 = 1;
    int32_t figureDialogValue3 = 1;
    int32_t drawingDialogValue = 1;
};

// Never destroyed: the library object releases what it holds before the process ends.
ChartModuleState& State() {
    static ChartModuleState* state = new ChartModuleState;
    return *state;
}

ChartObject CreateChartFormats() {
    CMacroValue made;
    RequireMemberFound(CallMethodByName(*RequireGlobal(u"MacroEngine"), u"CreateObject", &made,
                                        CMacroArgSpec().SetWide(u"VL.ChartFormats.1")));
    ChartObject formats = ObjectOf(made);
    // Gives back null without raising; the getter then holds nothing, so its next call tries the
    // creation again.
    if (!formats) return {};
    // The collection's file is looked up in the user library folder.
    CMacroValue path;
    RequireMemberFound(GetPropertyByName(*formats, u"FullPath", path));
    // Plain concatenation with no separator added, so the folder text or the collection's own path
    // must supply it. This may run only once per object: a second pass would put the folder in
    // front of an already full path.
    const std::u16string fullPath = SearchFolderPath(u"Vllib32User") + TextOf(kelto::Dereferenced(path));
    RequireMemberFound(PutPropertyByName(*formats, u"FullPath", CMacroArgSpec().SetWide(fullPath.c_str())));
    return formats;
}

}  // namespace

kelto::CDispatchPart* GetActiveChartObject() { return State().activeChart.Get(); }

kelto::CDispatchPart* GetActiveChartItem() { return State().activeItem.Get(); }

void SetActiveChart(kelto::CDispatchPart& item) {
    // Cleared first, so that if `Object` can't be read the chart is null and not the one from the
    // previous activation; the new item is held all the same.
    ReleaseActiveChart();
    ChartModuleState& state = State();
    state.activeItem = ChartObject(&item);
    CMacroValue object;
    if (GetPropertyByName(item, u"Object", object)) state.activeChart = ObjectOf(object);
}

void ReleaseActiveChart() {
    ChartModuleState& state = State();
    state.activeItem = {};
    state.activeChart = {};
}

kelto::CDispatchPart* GetChartFormatsObject() {
    ChartModuleState& state = State();
    if (!state.formats) state.formats = CreateChartFormats();
    return state.formats.Get();
}

ChartObject& ChartDrawObjectSlot() { return State().drawObject; }
ChartObject& DataSheetSlot() { return State().dataSheet; }
ChartObject& WaitCursorSlot() { return State().waitCursor; }
void ReleaseChartDrawObject() { State().drawObject = {}; }

int32_t GetChartCreationMode() { return State().creationMode; }
void SetChartCreationMode(int32_t mode) { State().creationMode = mode; }
void ResetChartCreationMode() { State().creationMode = 0; }

void SaveFrameMakeMode(int32_t mode) { State().savedFrameMakeMode = mode; }
int32_t GetSavedFrameMakeMode() { return State().savedFrameMakeMode; }

int32_t LastSourceRangeUnit() { return State().lastSourceRangeUnit; }
void SetLastSourceRangeUnit(int32_t unit) { State().lastSourceRangeUnit = unit; }

int32_t& FigureDialogValue2() { return State().figureDialogValue2; }
int32_t& FigureDialogValue3() { return State().figureDialogValue3; }
int32_t& ChartDrawingDialogValue() { return State().drawingDialogValue; }

void ReleaseChartModuleState() {
    ReleaseActiveChart();
    ReleaseDataSheetState();
    ResetChartFigureRecords();
    // Assigned in place, not freed: this drops the objects still held, while references handed out
    // by the slot functions stay valid.
    State() = ChartModuleState{};
}

}  // namespace klib
