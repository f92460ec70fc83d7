#pragma once
// The geometry of the boxes that a page set-up places: the rectangle of a header or footer box
// between the paper edge and the body, and the size of the text columns of a page root.
// Pure computations over the values the page's style context gives; no layout state.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

// Where a header or footer area sits and how it is measured, for one page.
struct CAHeaderFooterRequest {
    static constexpr int32_t kTop = 0;
    static constexpr int32_t kBottom = 1;
    static constexpr int32_t kLeft = 2;
    static constexpr int32_t kRight = 3;

    int32_t areaIndex = 0;     // 0-8
    int32_t side = kTop;       // 0 top, 1 bottom, 2 left, 3 right
    int32_t page = 0;
    int32_t facingParity = 0;  // 1: the area may move to the opposite side
    int32_t splitMode = 0;
    int32_t mirrorMode = 0;
    int32_t mirrors = 0;       // non-zero: the area moves on pages of facing parity 1
    int32_t isOn = 0;          // 1 when the presence code is 1
    int32_t presence = 0;      // 1 every page, 2 facing parity 0 only, 3 facing parity 1 only
    int32_t topOffset = 0;     // distances from the paper edges (the area's insets)
    int32_t bottomOffset = 0;
    int32_t leftOffset = 0;
    int32_t rightOffset = 0;
    int32_t extent = 0;        // computed thickness of the box
    int32_t size = 0;          // the area's own size
    int32_t topMargin = 0;     // the page's margins around its body
    int32_t bottomMargin = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    CALayoutRect bodyRect;
};

// Whether the area shows on the request's page: presence 1 always, 2 on facing parity 0, 3 on
// facing parity 1; any other code never.
bool HeaderFooterShows(const CAHeaderFooterRequest& request);

// The rectangle of the box: the side mirrored on facing pages, the extent from the margin
// (offsets of area 0 may shrink to make room for its size), the position by split and mirror
// mode, and area 0 kept within its own size. Fills request.extent and the offsets it changes.
CALayoutRect HeaderFooterRect(CAHeaderFooterRequest& request);

// A rectangle in the line coordinates of the flow: as it stands in horizontal writing; in
// vertical writing {left, top, right, bottom} becomes {top, W - right, bottom, W - left} with W
// the paper width, so that lines run down the paper and follow each other leftwards.
CALayoutRect ToLineCoordinates(const CALayoutRect& rect, bool vertical, int32_t paperWidth);

// The size of each of the columns of a page root along the column direction, with the gap
// between columns: columnIndex + 1 columns share the extent less columnIndex gaps; while that
// leaves a negative size the gaps shrink by 100. A gap cannot shrink below 0 and the size
// never goes negative (an extent too small for any column gives columns of size 0).
struct CAColumnSizes {
    int32_t size = 0;
    int32_t gap = 0;
};
CAColumnSizes ColumnSizes(int32_t extent, int32_t gap, int32_t columnIndex);

}  // namespace vlk
