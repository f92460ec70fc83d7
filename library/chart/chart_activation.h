#pragma once
// The chart activated in place: the host's reports of a chart frame becoming active or inactive
// (the chart menus and toolbox shown or hidden, the chart macro project opened), the window
// switches that leave and resume it, and the chart server's events (G_DELEGATE): keys, shortcut
// menu, drawing mode and guidance texts.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr char16_t kChartProgId[] = u"VL.Chart.1";

// True when the object's "ProgID" reads as the chart server's.
bool IsChartItem(kelto::CDispatchPart& item);

// An embedded frame became active (the chart becomes the active chart, its menus shown) or
// inactive (the active chart left, the document's menus back).
void OnChartFrameActivation(bool active, kelto::CDispatchPart* item);
// The document's active embedded item made the active chart again when it is a chart.
void ReactivateActiveChart();
// The frame-making mode of the document's "FrameSetup" kept for the window's return.
void SaveChartFrameMakeMode();
// Frame making of a new chart resumed.
void EnterChartFrameMake();
// The window's return to the frame making it left: the chart's resumed when the kept make
// operation (SaveChartFrameMakeMode) was an embedded object's (3); false otherwise.
bool ResumeChartFrameMake();
// The active chart item's "Deactivate"(1): its answer, 0 without an active chart.
int32_t DeactivateActiveChart();

// The window events of chart frames routed here (the library object does it when made).
void InstallChartEventHandlers();

// G_DELEGATE(object, event name, -, parameters).
void ChartDelegateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The texts of the chart's guidance (0 hides, 1-13 a text) and operation guidance.
const char16_t* ChartGuidanceText(int32_t index);
const char16_t* ChartOperationGuidanceText(int32_t code);
// The command a key of an active chart runs (shift 0 none, 1 Shift, 2 Ctrl), or null.
const char16_t* ChartKeyCommand(int32_t key, int32_t shift);

}  // namespace klib
