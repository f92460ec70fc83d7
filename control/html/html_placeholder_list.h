#pragma once
// The placeholders a page build puts into its working text, in the order they go in: by
// descending position and, at one position, by descending order value. Inserting them from the
// head never moves a position still to come, and those of one position end up in ascending
// order value (two pictures beside one line come out left to right).

#include <cstdint>
#include <vector>

namespace vlk {

struct HtmlPlaceholderSlot {
    int32_t Kind = 0;      // object kind
    int32_t Position = 0;  // in the working text
    int32_t Order = 0;     // orders the placeholders of one position
    int32_t Key = 0;       // the object table's key
};

// Adds slot before the first item whose position is smaller, or equal with a smaller order
// value.
void AddPlaceholderSlot(std::vector<HtmlPlaceholderSlot>& list, const HtmlPlaceholderSlot& slot);

}  // namespace vlk
