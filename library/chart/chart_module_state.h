#pragma once
// The chart feature's module state: the chart activated in place (its embedded item and the
// chart server's object behind it), the chart-format collection, the objects other chart commands
// keep (the drawing inside a chart, the data sheet, the wait cursor), the creation mode of the
// chart being inserted, the frame-making mode saved at the last window deactivation, the unit of
// the last source range and the dialogs' remembered settings. Held references are owned; the
// library object releases them all when it goes.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

using ChartObject = plat::ComPtr<kelto::CDispatchPart>;

// The chart server's object of the active chart, or null: borrowed, used within one command.
kelto::CDispatchPart* GetActiveChartObject();
// The active chart's embedded item (the frame's object), or null: borrowed.
kelto::CDispatchPart* GetActiveChartItem();
// Holds the item and its "Object" (null when it yields no object). References still held from an
// earlier activation are released first.
void SetActiveChart(kelto::CDispatchPart& item);
// Releases the item, then the chart object, each when held.
void ReleaseActiveChart();

// The collection of "VL.ChartFormats.1", made on first use (its "FullPath" then prefixed once
// with the user library folder); null when it cannot be made.
kelto::CDispatchPart* GetChartFormatsObject();

// The slots other chart commands keep their long-lived objects in.
ChartObject& ChartDrawObjectSlot();
ChartObject& DataSheetSlot();
ChartObject& WaitCursorSlot();
void ReleaseChartDrawObject();

// 0 none, 1 inserted plainly, 2 inserted with the wizard.
int32_t GetChartCreationMode();
void SetChartCreationMode(int32_t mode);
void ResetChartCreationMode();

void SaveFrameMakeMode(int32_t mode);
int32_t GetSavedFrameMakeMode();

// The range unit the next source-range prompt starts with (2 at load).
int32_t LastSourceRangeUnit();
void SetLastSourceRangeUnit(int32_t unit);

// The fill-and-line dialog's two memories and the drawing dialog's (1 at load).
int32_t& FigureDialogValue2();
int32_t& FigureDialogValue3();
int32_t& ChartDrawingDialogValue();

// Everything released and back to its load values; the library object runs it when it goes.
void ReleaseChartModuleState();

}  // namespace klib
