#pragma once
// The directions a chart's text is drawn in (a text's orientation, as its automation members
// give it): chart_painter.h draws text in them.

#include <cstdint>

namespace plat::chart {

inline constexpr int32_t kTextHorizontal = 1;
inline constexpr int32_t kTextStacked = 2;     // a column of upright characters, read downwards
inline constexpr int32_t kTextLyingUp = 2006;  // a row of characters each lying turned a quarter turn to the left
inline constexpr int32_t kTextFalling = 2007;  // the line turned a quarter turn clockwise, read downwards
inline constexpr int32_t kTextRising = 2008;   // the line turned a quarter turn counter-clockwise, read upwards

constexpr bool IsTextOrientation(int32_t value) {
    return value == kTextHorizontal || value == kTextStacked || value == kTextLyingUp || value == kTextFalling ||
           value == kTextRising;
}

// Whether text in that orientation stands in a column (one em wide, one em a character long)
// rather than lying in a row.
constexpr bool StandsInColumn(int32_t orientation) {
    return orientation == kTextStacked || orientation == kTextFalling || orientation == kTextRising;
}

}  // namespace plat::chart
