#pragma once
// The height that balances lines over the columns of a section.

#include <cstdint>

namespace vlk {

class CALineTable;

// The block height that lines first to end - 1 of the table take when spread over `columns`
// columns: the runs of lines between box starts summed, divided by the columns (no more than
// the lines that have a height), at least the tallest line, the tallest run ended by break
// code 11 divided alike, and `minimum`. 0 when no line of the range has a height.
// A section's column count (columns minus one) held to 0-9.
int32_t HeldColumnCount(int32_t n);

int32_t BalancedColumnHeight(const CALineTable& table, int32_t first, int32_t end, int32_t columns, int32_t minimum);

}  // namespace vlk
