#pragma once
// The steps the chart's menu commands share: the active chart, an undo step opened on it, its
// screen updating suspended, the tests whether an element has a member or a part, the switch of
// an element's visibility and the type table's columns of the chart's types.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

using ChartPart = plat::ComPtr<kelto::CDispatchPart>;

// Opens one undo step on the chart server: the changes that follow undo together.
void OpenChartUndoStep(kelto::CDispatchPart& chart);
// Suspends the chart's screen updating (the server ends it itself).
void SuspendChartUpdating(kelto::CDispatchPart& chart);

// True when the object's member table names the member.
bool HasMember(kelto::CDispatchPart& object, const char16_t* name);
// The chart's `Selection` (ObjectMemberOf: null when there is none).
ChartPart ChartSelection(kelto::CDispatchPart& chart);

// Puts of members the object must have (a missing one raises member-not-found).
void PutChartLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value);
void PutChartBool(kelto::CDispatchPart& object, const char16_t* name, bool value);
void PutChartText(kelto::CDispatchPart& object, const char16_t* name, const char16_t* text);
// `Visible` set to its negation.
void ToggleVisible(kelto::CDispatchPart& element);

// A column of the chart type table for a type number, as a long (0 when the table has none).
int32_t ChartTypeLong(int32_t typeNumber, int32_t column);
// The `TYPE` of the chart's `MainGroup`; 0 without one.
int32_t MainGroupType(kelto::CDispatchPart& chart);

}  // namespace klib
