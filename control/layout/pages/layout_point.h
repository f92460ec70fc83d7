#pragma once
// A point in the page coordinates of the layout (x to the right, y downwards).

#include <cstdint>

namespace vlk {

struct CALayoutPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const CALayoutPoint&, const CALayoutPoint&) = default;
};

}  // namespace vlk
