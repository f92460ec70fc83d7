#pragma once
// The page that an update, a feedback mark or a coordinate conversion refers to: the area (0 for
// the papers of the print-image sheet, the draft pane kind in the draft view) and the page
// (paper) index. Operations that take a hint treat a null hint as "no hint".

#include <cstdint>

namespace vlk {

class DrawHint {
public:
    int32_t area = 0;
    int32_t page = 0;

    bool Equals(const DrawHint& other) const { return area == other.area && page == other.page; }
    friend bool operator==(const DrawHint&, const DrawHint&) = default;
};

}  // namespace vlk
