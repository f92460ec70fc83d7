/*
 * Maps chart type numbers to kinds and answers, from the kind alone, which axes and depth it is
 * drawn with.
 */
#include "platform/chart/chart_kinds.h"

namespace plat::chart {

std::optional<ChartKind> KindOfType(int32_t type) {
    if (type < 1 || type > 19 || type == 12 || type == 14) return std::nullopt;
    // The cast relies on the test above having removed numbers without an enumerator.
    return static_cast<ChartKind>(type);
}

bool HasDepth(ChartKind kind) {
    return kind == ChartKind::kBar3D || kind == ChartKind::kLine3D || kind == ChartKind::kArea3D ||
           kind == ChartKind::kScatter3D;
}

bool UsesCategoryAxis(ChartKind kind) {
    switch (kind) {
        case ChartKind::kMultiPie:
        case ChartKind::kPie:
        case ChartKind::kRadar:
        case ChartKind::kScatterPairs:
        case ChartKind::kScatterSharedX:
        case ChartKind::kScatter3D:
            return false;
        // A kind not listed above counts as having categories, so a new one without them must be
        // added there.
        default:
            return true;
    }
}

bool TakesSecondValueAxis(ChartKind kind) {
    switch (kind) {
        case ChartKind::kMultiPie:
        case ChartKind::kPie:
        case ChartKind::kRadar:
        // The box chart has categories but no second value axis; the scatter kinds are the
        // reverse.
        case ChartKind::kBox:
            return false;
        default:
            return true;
    }
}

}  // namespace plat::chart
