#pragma once
// The caret stops that the loaded items of a table row line lack. A load for the editing engine
// gives the end of a cell's text no item of its own (the layout adds cell end items to a row
// shown only; the next cell's marker joins the item before it, and an empty cell or row line
// may have no item at all) and the row's end code none, so the caret could
// stand neither in an empty cell nor after a cell's last character, and typing there went to
// the next cell. Each gets an item of no width at its text position, in position order among
// the loaded items.

#include <cstdint>

namespace vlk {

class CALineItemArray;
class CALayoutLine;
class CTextStore;
struct CALineItem;

// The item flags of the stops in an editing load: a stop takes no column, and the stop after a
// cell's last character is reached by its character index only (typing there, the cell moves):
// a point finds that character or what follows, and the steps left and right pass it.
inline constexpr uint32_t kTableRowStopFlag = 0x10000000u;
inline constexpr uint32_t kTextEndStopFlag = 0x20000000u;
bool IsTableRowStop(const CALineItem& item);
bool IsTextEndStop(const CALineItem& item);

// Adds a stop after the text of each cell that ends in the row line (an empty cell's at its text
// edge; none for the empty lower part of a cell merged with the one above, whose marker the
// store holds) and, at rowEnd (-1 none), one for the row's end code. A stop goes where no item
// stands at its position yet, so that a reused load gets none twice; a buffer that cannot grow
// is left as it is.
void AddTableRowStops(CALineItemArray& items, const CALayoutLine& line, CTextStore* store, int32_t rowEnd,
                      char16_t endCode);

}  // namespace vlk
