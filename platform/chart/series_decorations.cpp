/*
 * Maps label and line kinds to mask bits and works out the order in which series are drawn.
 * PlotSequence turns ranks into indexes; MovePlotOrder rewrites the ranks from it, while
 * InPlotOrder returns a reordered copy.
 */
#include "platform/chart/series_decorations.h"

#include <algorithm>
#include <limits>

#include "platform/chart/chart_model.h"

namespace plat::chart {

std::optional<uint8_t> DataLabelBit(int32_t kind) {
    const auto found = std::find(kDataLabelKinds.begin(), kDataLabelKinds.end(), kind);
    if (found == kDataLabelKinds.end()) return std::nullopt;
    // The bit follows the kind's place in the table: 2044 stands at index 2 and gives 4.
    return static_cast<uint8_t>(1u << (found - kDataLabelKinds.begin()));
}

std::optional<uint8_t> LineKindBit(int32_t kind) {
    if (kind < 1 || kind > kMaxLineKind) return std::nullopt;
    // Bit 0 stays unused: kind 1 gives 2, kind 6 gives 64, and all six together make
    // kLineKindMask.
    return static_cast<uint8_t>(1u << kind);
}

std::vector<size_t> PlotSequence(const ChartModel& model) {
    std::vector<size_t> order(model.series.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto rank = [&](size_t i) {
        const int32_t value = model.series[i].decorations.plotRank;
        // Ranks of 0 or below sort last, and the stable sort keeps ties in model order: ranks 0,
        // 2, 1 give the sequence 2, 1, 0.
        return value > 0 ? value : std::numeric_limits<int32_t>::max();
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
    return order;
}

void MovePlotOrder(ChartModel& model, size_t series, size_t place) {
    std::vector<size_t> order = PlotSequence(model);
    if (series >= order.size() || place >= order.size()) return;
    order.erase(std::find(order.begin(), order.end(), series));
    // The place counts after the removal: moving series 0 to place 2 turns 0, 1, 2 into 1, 2, 0.
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), series);
    // Ranks start at 1 because 0 means unranked.
    for (size_t i = 0; i < order.size(); ++i) model.series[order[i]].decorations.plotRank = static_cast<int32_t>(i + 1);
}

ChartModel InPlotOrder(const ChartModel& model) {
    ChartModel drawn = model;
    drawn.series.clear();
    for (const size_t index : PlotSequence(model)) drawn.series.push_back(model.series[index]);
    return drawn;
}

}  // namespace plat::chart
