#pragma once
// One reverse-highlight rectangle of a selected range as the engine hands it to the view: the
// page it lies on and the rectangle in that page's coordinates (document units).

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

struct CHighlightRect {
    int32_t Page = -1;  // -1: the line is not shown, nothing to draw
    CALayoutRect Rect;
    friend bool operator==(const CHighlightRect&, const CHighlightRect&) = default;
};

}  // namespace vlk
