#pragma once
// The chart's insert and attribute dialogs opened from its element menu: data labels, error
// bars, series, axes, categories, the data sheet, text and chart attributes, paste special.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GRAPHDATALABEL, SCMGRAPHDATALABEL, GRAPHERRORBAR, SCMGRAPHERRORBAR, GRAPHSERIES1,
// GRAPHSERIES2, GRAPHAXIS, GRAPHSELECTCATEGORY, GRAPHDATASHEET, GRAPHTEXT, GRAPHATTRIBUTE,
// GRAPHPASTESPECIAL: with a chart active, its dialog opened (the answer is not needed).
void ChartDataLabelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDataLabelScmProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartErrorBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartErrorBarScmProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartSeriesMainProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartSeriesSubProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartAxisDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartSelectCategoryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartDataSheetDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartTextDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartAttributeDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChartPasteSpecialProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
