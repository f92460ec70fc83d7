#pragma once
// A grid position of the ruled-line tests: line and its side, column (item) and its side.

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
