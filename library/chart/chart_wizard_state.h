#pragma once
// What the chart wizard's pages chose, kept between the pages and read once when the wizard is
// finished: the chart, the gallery and format, the source layout, the titles, the legend and
// the per-gallery details. The TW_GET and TW_SET procedures read and store it; GPH_CLEANVALUES
// resets it after every apply (all but detail 1 and count 1, which stay across runs).

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/chart/chart_module_state.h"

namespace klib {

struct ChartWizardState {
    ChartObject chart;
    ChartObject categoryObject;
    ChartObject valueObject;
    ChartObject extraObject;
    int32_t gallery = 0;  // 1-14, or 99 for a user format of the application's ChartFormats
    int32_t format = 0;
    int32_t index = 0;  // the user format's index (gallery 99)
    int32_t direction = 0;
    int32_t seriesLabels = 0;
    int32_t categoryLabels = 0;
    int32_t paired = 0;  // the TYPE of a gallery 7 chart
    bool child = false;  // run the gallery's own set-up
    bool legend = false;
    int32_t count = 0;  // series that get pictures
    int32_t stockCount = 0;
    int32_t groupMoveCount = 0;
    int32_t count1 = 0;
    // Arrays by index from 1 (empty values until stored to).
    kelto::CMacroValue detail;
    kelto::CMacroValue detail1;
    kelto::CMacroValue stockValues;
    kelto::CMacroValue stockNames;
    kelto::CMacroValue groupMoves;  // entry i: {1 source group, 2 array of series numbers}
    // Pairs {1 kept for the pages, 2 the caption}.
    kelto::CMacroValue title;
    kelto::CMacroValue subTitle;
    kelto::CMacroValue categoryTitle;
    kelto::CMacroValue valueTitle;
    kelto::CMacroValue extraTitle;
    std::u16string titlePosition;
};

// The one state of the library (never destroyed; its objects are released by the reset and
// when the library object goes).
ChartWizardState& WizardState();
// `element` becomes element `index` of one of the state's arrays (empty when absent).
void WizardArrayElement(const kelto::CMacroValue& array, int32_t index, kelto::CMacroValue& element);
// Element 2 of a title pair as text ("" when absent).
std::u16string WizardCaption(const kelto::CMacroValue& pair);
// Everything but detail 1 and count 1 back to its empty value; the objects released.
void ResetChartWizardState();
// Detail 1 and count 1 cleared too: the library object's end.
void ReleaseChartWizardState();

// GPH_CLEANVALUES.
void CleanWizardValuesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The accessors, one pair a slot.
void TwGetChartObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetChartObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetCateObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetCateObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetValueObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetValueObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetExtraObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetExtraObj(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetGallery(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetGallery(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetDirection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetDirection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetSeriesLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetSeriesLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetCategoryLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetCategoryLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetPaired(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetPaired(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetChild(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetChild(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetLegend(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetLegend(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetCount1(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetCount1(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetStockCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetStockCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetIndexCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetIndexCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetDetail(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetDetail(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetDetail1(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetDetail1(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetStockValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetStockValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetTheIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetTheIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetStockName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetStockName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetSubTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetSubTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetCategoryTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetCategoryTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetValueTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetValueTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetExtraTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetExtraTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwGetTitlePos(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TwSetTitlePos(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
