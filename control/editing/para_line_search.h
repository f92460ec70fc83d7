#pragma once
// Searches along one line of a line table: which item lies at a coordinate along the line, and
// where an item's extent starts and ends. An item's extent runs from its pen position less the
// space before it to its pen position plus its width and the space after it.

#include <cstdint>

namespace vlk {

class CParaTable;

// How LineAtCoordinate picks an item.
namespace coordinate_mode {
inline constexpr int32_t kInside = 0;     // the item whose extent holds x
inline constexpr int32_t kNearHalf = 1;   // the first item whose middle reaches x
inline constexpr int32_t kStartAfter = 2; // the first item whose extent starts at or after x
inline constexpr int32_t kBefore = 3;     // the item before the first one that starts after x
}  // namespace coordinate_mode

// The item of line p at coordinate x by the mode; the item count when x lies beyond the last
// item's end; -1 when the line has no item or none answers. Holds the table's draw lock.
int32_t LineAtCoordinate(CParaTable& table, int32_t p, int32_t x, int32_t mode);
// The start and the end of the item's extent; 0 when the item does not exist.
int32_t GetLineStartOffset(CParaTable& table, int32_t item, int32_t p);
int32_t GetLineExtentEnd(CParaTable& table, int32_t item, int32_t p);

}  // namespace vlk
