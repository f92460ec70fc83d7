// Header and footer box rectangles and column sizes (see page_box_geometry.h).

#include "control/layout/pages/page_box_geometry.h"

#include <algorithm>
#include <utility>

#include "control/areas/area_geometry.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using Request = CAHeaderFooterRequest;

int32_t Min3(int32_t a, int32_t b, int32_t c) { return std::min(std::min(a, b), c); }

// Facing pages put a mirrored area on the opposite side; area 0 takes its offsets along.
void MirrorSide(Request& r) {
    if (r.mirrors == 0 || r.facingParity != 1) return;
    const bool topBottom = (r.splitMode == 0 && r.mirrorMode == 2) || r.splitMode == 2;
    const bool leftRight = (r.splitMode == 0 && (r.mirrorMode == 0 || r.mirrorMode == 1)) || r.splitMode == 1;
    if (leftRight && (r.side == Request::kLeft || r.side == Request::kRight)) {
        r.side = r.side == Request::kLeft ? Request::kRight : Request::kLeft;
        if (r.areaIndex == 0) std::swap(r.leftOffset, r.rightOffset);
    } else if (topBottom && (r.side == Request::kTop || r.side == Request::kBottom)) {
        r.side = r.side == Request::kTop ? Request::kBottom : Request::kTop;
        if (r.areaIndex == 0) std::swap(r.topOffset, r.bottomOffset);
    }
}

// The margin that bounds the area, limited by the opposite margin where both halves share it.
int32_t BoundingMargin(const Request& r, bool limited) {
    const bool limit = r.mirrors == 0 && r.isOn == 1 && r.areaIndex > 0;
    switch (r.side) {
        case Request::kTop:
        case Request::kBottom: {
            const int32_t own = r.side == Request::kTop ? r.topMargin : r.bottomMargin;
            const bool shared = r.splitMode == 2 || (r.splitMode == 0 && r.mirrorMode == 2);
            return limit && limited && shared ? std::min(r.topMargin, r.bottomMargin) : own;
        }
        default: {
            const int32_t own = r.side == Request::kLeft ? r.leftMargin : r.rightMargin;
            const bool shared = r.splitMode == 1 || (r.splitMode == 0 && r.mirrorMode == 1);
            return limit && limited && shared ? std::min(r.leftMargin, r.rightMargin) : own;
        }
    }
}

// Area 0 grows from the paper edge by its offset plus its size; an offset that leaves no room
// for the size shrinks.
int32_t EdgeAreaExtent(int32_t margin, int32_t size, int32_t& offset) {
    if (int64_t{size} + offset > margin) {
        offset = std::max(margin - size, 0);
        return margin;
    }
    return size + offset;
}

void ComputeExtent(Request& r) {
    const int32_t m = BoundingMargin(r, true);
    const bool edgeArea = r.areaIndex == 0;
    switch (r.side) {
        case Request::kTop:
            r.extent = edgeArea ? EdgeAreaExtent(m, r.size, r.topOffset) : (r.bottomOffset < m ? m - r.bottomOffset : m);
            break;
        case Request::kBottom:
            r.extent = edgeArea ? plat::SaturateInt32(std::min<int64_t>(m, int64_t{r.size} + r.bottomOffset))
                                : (r.topOffset < m ? m - r.topOffset : m);
            break;
        case Request::kLeft:
            r.extent = edgeArea ? plat::SaturateInt32(std::min<int64_t>(m, int64_t{r.size} + r.leftOffset))
                                : (m - r.rightOffset < m ? m - r.rightOffset : m);
            break;
        case Request::kRight:
            r.extent = edgeArea ? EdgeAreaExtent(m, r.size, r.rightOffset) : (m - r.leftOffset < m ? m - r.leftOffset : m);
            break;
        default:
            r.extent = (r.mirrors == 0 && r.isOn == 1) ? 1 : 0;
            break;
    }
}

// Places the box against the paper edge of its side: top and bottom boxes take `vertical` as
// their thickness, left and right ones `horizontal`.
CALayoutRect PlaceAgainstEdge(const Request& r, int32_t vertical, int32_t horizontal) {
    CALayoutRect box = r.bodyRect;
    switch (r.side) {
        case Request::kTop:
            box.Top = r.bodyRect.Top - r.topMargin;
            box.Bottom = box.Top + vertical;
            box.Top += r.topOffset;
            break;
        case Request::kBottom:
            box.Bottom = r.bodyRect.Bottom + r.bottomMargin;
            box.Top = box.Bottom - vertical;
            box.Bottom -= r.bottomOffset;
            break;
        case Request::kLeft:
            box.Left = r.bodyRect.Left - r.leftMargin;
            box.Right = box.Left + horizontal;
            box.Left += r.leftOffset;
            break;
        case Request::kRight:
            box.Right = r.bodyRect.Right + r.rightMargin;
            box.Left = box.Right - horizontal;
            box.Right -= r.rightOffset;
            break;
        default:
            break;
    }
    return box;
}

}  // namespace

bool HeaderFooterShows(const CAHeaderFooterRequest& request) {
    switch (request.presence) {
        case 1: return true;
        case 2: return request.facingParity == 0;
        case 3: return request.facingParity == 1;
        default: return false;
    }
}

CALayoutRect HeaderFooterRect(CAHeaderFooterRequest& r) {
    MirrorSide(r);
    ComputeExtent(r);
    const int32_t e = r.extent;
    const int32_t narrowSides = Min3(r.leftMargin, r.rightMargin, e);
    const int32_t narrowEnds = Min3(r.topMargin, r.bottomMargin, e);
    CALayoutRect box = r.bodyRect;
    const bool plain = r.splitMode == 0 && r.mirrorMode != 1 && r.mirrorMode != 2;
    const bool leftRight = r.splitMode == 1 || (r.splitMode == 0 && r.mirrorMode == 1);
    const bool topBottom = r.splitMode == 2 || (r.splitMode == 0 && r.mirrorMode == 2);
    if (plain) {
        box = PlaceAgainstEdge(r, e, r.isOn != 0 && r.mirrors != 0 ? narrowSides : e);
    } else if (leftRight) {
        box = PlaceAgainstEdge(r, e, r.isOn != 0 && r.mirrors == 0 ? narrowSides : e);
    } else if (topBottom) {
        box = PlaceAgainstEdge(r, r.isOn != 0 && r.mirrors == 0 ? narrowEnds : e, e);
    }
    if (r.areaIndex == 0) {
        switch (r.side) {
            case Request::kTop: box.Top = std::max(box.Top, box.Bottom - r.size); break;
            case Request::kBottom: box.Bottom = std::min(box.Bottom, box.Top + r.size); break;
            case Request::kLeft: box.Left = std::max(box.Left, box.Right - r.size); break;
            case Request::kRight: box.Right = std::min(box.Right, box.Left + r.size); break;
            default: break;
        }
    }
    return box;
}

CALayoutRect ToLineCoordinates(const CALayoutRect& rect, bool vertical, int32_t paperWidth) {
    if (!vertical) return rect;
    return {rect.Top, paperWidth - rect.Right, rect.Bottom, paperWidth - rect.Left};
}

CAColumnSizes ColumnSizes(int32_t extent, int32_t gap, int32_t columnIndex) {
    const int64_t k = std::max(columnIndex, 0);
    const int64_t c = k + 1;
    int64_t g = gap;
    int64_t e = int64_t{extent} - g * k;
    int64_t size = e / c;
    // Each round of shrinking gives every gap 100 back (the last round what is left of it);
    // the rounds end once the size is no longer negative (e > -c) or the gaps reach 0. The
    // count of rounds is computed at once, since a gap can be as large as the style allows.
    if (size < 0 && k > 0 && g > 0) {
        const int64_t roundsToFit = (-c - e) / (100 * k) + 1;
        const int64_t given = std::min(std::min(roundsToFit, (g + 99) / 100) * 100, g);
        e += k * given;
        g -= given;
        size = e / c;
    }
    return {plat::SaturateInt32(std::max<int64_t>(size, 0)), plat::SaturateInt32(g)};
}

}  // namespace vlk
