/*
 * Names the integers that chart automation objects report as their kind, kept in ascending order
 * and all different. Macros receive these values, so changing one changes the result of any script
 * that compares against it.
 */
#pragma once
// The numbers a chart element's OBJECTTYPE answers, by the kind of element.

#include <cstdint>

namespace kchart {

inline constexpr int32_t kPlotAreaObjectType = 516;
inline constexpr int32_t kSeriesObjectType = 518;
inline constexpr int32_t kPointObjectType = 520;
inline constexpr int32_t kLegendObjectType = 523;
inline constexpr int32_t kDataLabelsObjectType = 529;
inline constexpr int32_t kTitleObjectType = 534;
inline constexpr int32_t kSubTitleObjectType = 535;
// The two axes have separate numbers, while their titles share 552 and their unit labels 553.
inline constexpr int32_t kValueAxisObjectType = 546;
inline constexpr int32_t kCategoryAxisObjectType = 548;
inline constexpr int32_t kTickLabelsObjectType = 549;
inline constexpr int32_t kAxisTitleObjectType = 552;
inline constexpr int32_t kUnitLabelObjectType = 553;
inline constexpr int32_t kErrorBarsObjectType = 576;
inline constexpr int32_t kDropLinesObjectType = 585;
inline constexpr int32_t kThrownSpotsObjectType = 586;
inline constexpr int32_t kTrendLineObjectType = 587;
inline constexpr int32_t kAdditionalTextObjectType = 589;

}  // namespace kchart
