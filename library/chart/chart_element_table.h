#pragma once
// The chart element table: the chart server's element types (`ObjectType`) with the name shown
// for each and the name of its format dialog; and GPH_GETOBJECTINFO, its lookup for an element.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Column 2 the element's name, column 3 its format dialog's name: "" for another column, an
// element type no row holds and an element without a dialog.
std::u16string ChartElementInfo(kelto::CDispatchPart& element, int32_t column);

// GPH_GETOBJECTINFO(element, column): a string; "" also for an argument that is no object.
void GetChartElementInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
