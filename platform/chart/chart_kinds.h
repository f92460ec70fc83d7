#pragma once
// The seventeen chart kinds by type number, and how each is drawn. Type numbers 12 and 14 name
// no kind.

#include <cstdint>
#include <optional>

namespace plat::chart {

enum class ChartKind : int32_t {
    kBar = 1,
    kStackedBar = 2,
    kLine = 3,
    kStep = 4,
    kArea = 5,
    kMultiPie = 6,
    kPie = 7,
    kRadar = 8,
    kScatterPairs = 9,    // an X column for every series
    kScatterSharedX = 10,  // one X column for all series
    kBox = 11,
    kHistogram = 13,
    kStock = 15,
    kBar3D = 16,
    kLine3D = 17,
    kArea3D = 18,
    kScatter3D = 19,
};

// The kind of a type number; nothing for a number that names none.
std::optional<ChartKind> KindOfType(int32_t type);

// Whether the kind is drawn with a depth (the 3-D kinds).
bool HasDepth(ChartKind kind);
// Whether the kind places values over categories on a value axis (bars, lines, areas, the
// box, histogram and stock charts and their 3-D forms).
bool UsesCategoryAxis(ChartKind kind);
// Whether the kind draws series of the second axis group against a value axis of their own
// (every kind drawn over value axes but the box chart, whose boxes share one).
bool TakesSecondValueAxis(ChartKind kind);

}  // namespace plat::chart
