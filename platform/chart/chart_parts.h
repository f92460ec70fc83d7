#pragma once
// The chart's parts beside its data and look: where the titles stand, the sub group's type,
// the additional texts placed on the chart, the tick labels and unit labels of the two axes, and
// the directions texts (the legend's entries among them) are drawn in. Plain data
// with the bounds a put keeps to; chart_parts_storage.h keeps it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chart/text_orientation.h"

namespace plat::chart {

inline constexpr size_t kMaxAdditionalTexts = 64;
// Places of additional texts, in thousandths of the chart's width and height.
inline constexpr int32_t kPartPlaceScale = 1000;
// The sub group's type when none was given: lines over the main group's kind.
inline constexpr int32_t kDefaultSubGroupType = 3;

// A title or label: its text, whether it is shown and its orientation.
struct ChartText {
    std::u16string text;
    bool visible = false;
    int32_t orientation = kTextHorizontal;
    bool operator==(const ChartText&) const = default;
};

struct AdditionalText {
    std::u16string text;
    bool visible = true;
    int32_t left = 450;
    int32_t top = 450;
    int32_t orientation = kTextHorizontal;
    bool operator==(const AdditionalText&) const = default;
};

// An axis's tick labels: shown or not, the label kind and class settings the histogram set-up
// gives the category axis (numbers 0 to 255), the axis's unit label and the labels' direction.
struct AxisLabels {
    bool visible = true;
    ChartText unit;
    int32_t type = 0;
    int32_t classType = 0;
    bool displayFurtherClass = false;
    bool cellFormatLinked = false;  // the axis's numbers take their cells' format
    int32_t orientation = kTextHorizontal;
    bool operator==(const AxisLabels&) const = default;
};

struct ChartParts {
    std::u16string titlePosition;     // as given; empty: the default place
    std::u16string subTitlePosition;
    int32_t subGroupType = kDefaultSubGroupType;
    std::vector<AdditionalText> texts;
    AxisLabels categoryLabels;
    AxisLabels valueLabels;
    int32_t legendOrientation = kTextHorizontal;  // the direction the legend's entries are drawn in
    bool operator==(const ChartParts&) const = default;
};

}  // namespace plat::chart
