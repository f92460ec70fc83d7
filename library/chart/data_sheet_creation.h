#pragma once
// GPH_CREATEDATASHEET: a new data sheet for the active chart in the data sheet layout
// (data_sheet_layout.h): worksheets named after the groups' types, the control set up, then
// filled from the chart (series, names, categories, source marks) or from the saved sheet data
// (data_sheet_restore.h), which the creation options choose: (3, 5) 1 fills from the chart.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GPH_CREATEDATASHEET(control, options); nothing without an active chart.
void CreateDataSheetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
