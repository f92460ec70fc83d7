#pragma once
// Where the chart's elements keep their line and fill: the chart area, plot area, legend and
// titles in the model's element looks, a series in its own. The slots edit the chart (one undo
// step a change); a series slot whose series is gone raises the invalid-call error.

#include <cstddef>
#include <memory>

#include "chartserver/chart_document.h"
#include "chartserver/element_look_objects.h"
#include "common/macro_value.h"
#include "platform/chart/element_look.h"

namespace kchart {

std::shared_ptr<LookSlot> ChartElementLook(std::shared_ptr<ChartDocument> document, plat::chart::LookElement element);
std::shared_ptr<LookSlot> SeriesLook(std::shared_ptr<ChartDocument> document, size_t index);

// BORDER and INTERIOR of the look in the slot, into result.
void SetBorderResult(kelto::CMacroValue& result, std::shared_ptr<LookSlot> slot);
void SetInteriorResult(kelto::CMacroValue& result, std::shared_ptr<LookSlot> slot);

}  // namespace kchart
