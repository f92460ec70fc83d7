#pragma once
// The line and fill of a chart element (the chart area, the plot area, the legend, the titles,
// each series) and of the figures drawn inside a chart: the border's colour, line style and
// weight, the interior's kind with its pattern and its gradation. Colours are 0xBBGGRR.
//
// Interior kinds: kInteriorAutomatic draws the element as it is drawn without a look (the chart
// area white, a series in its colour, the other elements unfilled); kInteriorPattern fills with
// the pattern's colour (style 0 solid, other styles hatched in the background colour unless the
// pattern is transparent); kInteriorGradation fills from the border colour to the centre colour.
// kInteriorPicture names a picture of a picture table (its file and number), drawn as automatic.
// A border of weight 0 is not drawn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat::chart {

inline constexpr int32_t kInteriorAutomatic = 0;
inline constexpr int32_t kInteriorPattern = 1;
inline constexpr int32_t kInteriorGradation = 2;
inline constexpr int32_t kInteriorPicture = 3;
inline constexpr size_t kMaxTransitionColours = 99;
inline constexpr size_t kMaxPictureTableUnits = 1024;

struct ElementLook {
    struct {
        int32_t colour = 0, lineStyle = 0;
        double weight = 0.2;  // millimetres, 0 to kMaxFigureWeight
    } border;
    struct {
        int32_t arcFillMode = 0, interiorType = kInteriorAutomatic, fillStyle = 0, displayFrame = 1;
    } interior;
    struct {
        int32_t colour = 0xFFFFFF, background = 0xFFFFFF, patternStyle = 0, transparent = 0;
    } pattern;
    struct {
        int32_t borderColor = 0, centerColor = 0xFFFFFF, centerX = 50, centerY = 50, gradationType = 0, slantAngle = 0;
        std::vector<std::pair<int32_t, int32_t>> transitions;  // position, colour; at most kMaxTransitionColours
    } gradation;
    struct {
        std::u16string table;  // at most kMaxPictureTableUnits
        int32_t number = 0;
    } picture;
    bool operator==(const ElementLook& other) const;
};

// The chart's own elements that carry a look.
enum class LookElement : size_t { kChartArea = 0, kPlotArea, kLegend, kTitle, kSubTitle };
inline constexpr size_t kLookElements = 5;

// The look each element has before one is given: the chart area outlined in grey, the others
// without a border; all filled automatically.
ElementLook DefaultElementLook(LookElement element);
// A series' look before one is given: automatic fill, no border.
ElementLook DefaultSeriesLook();
std::array<ElementLook, kLookElements> DefaultElementLooks();

}  // namespace plat::chart
