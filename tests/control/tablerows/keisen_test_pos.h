#pragma once
// A text position of the ruled-line grid for the table tests: line and line side, column and
// column side.

#include <cstdint>

#include "control/editing/text_pos.h"

namespace vlk::testing {

inline CTextPos At(int32_t line, int32_t lineSide, int32_t column, int32_t columnSide) {
    CTextPos pos;
    pos.Line = line;
    pos.LineHalf = lineSide;
    pos.Item = column;
    pos.ColumnHalf = columnSide;
    return pos;
}

}  // namespace vlk::testing
