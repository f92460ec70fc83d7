// The free stretches of a line's band (see free_stretches.h).

#include "control/layout/free_stretches.h"

#include <algorithm>

namespace vlk {

int32_t CAFreeStretchList::FreeCount() const {
    return static_cast<int32_t>(
        std::count_if(stretches_.begin(), stretches_.end(), [](const CAFreeStretch& s) { return s.IsFree(); }));
}

void CAFreeStretchList::AddFullStretch(int32_t left, int32_t right) { InsertStretch(0, left, right, CAFreeStretch::kFree); }

// An index past the end appends and a negative one inserts at the head. The order by left edge is
// not checked here, so the caller must pick the right index.
void CAFreeStretchList::InsertStretch(int32_t i, int32_t left, int32_t right, int32_t owner) {
    i = std::clamp(i, 0, Count());
    stretches_.insert(stretches_.begin() + i, CAFreeStretch{left, right, owner});
}

void CAFreeStretchList::RemoveStretch(int32_t i) {
    if (i >= 0 && i < Count()) stretches_.erase(stretches_.begin() + i);
}

void CAFreeStretchList::StoreSegment(int32_t i, int32_t left, int32_t right, int32_t owner) {
    if (i >= 0 && i < Count()) stretches_[static_cast<size_t>(i)] = {left, right, owner};
}

bool CAFreeStretchList::ClipToBand(const CAStretchBand& band, CAStretchBand& obstacle) {
    if (obstacle.Right <= obstacle.Left || obstacle.Bottom <= obstacle.Top) return false;
    // Edges that merely touch do not overlap: an obstacle starting at 100 leaves a band ending at
    // 100 alone.
    if (obstacle.Right <= band.Left || obstacle.Left >= band.Right) return false;
    if (obstacle.Bottom <= band.Top || obstacle.Top >= band.Bottom) return false;
    // For a band from 0 to 100, an obstacle from 80 to 130 becomes 80 to 100.
    obstacle = {std::max(obstacle.Left, band.Left), band.Top, std::min(obstacle.Right, band.Right), band.Bottom};
    return true;
}

int32_t CAFreeStretchList::CutStretch(const CAStretchBand& b, const CAStretchBand& o, int32_t i, int32_t owner) {
    if (i < 0 || i >= Count()) return 0;
    const bool atLeft = o.Left <= b.Left;
    const bool atRight = o.Right >= b.Right;
    const int32_t added = atLeft || atRight ? 1 : 2;
    // Touching one end adds one entry and splitting adds two, so with 255 entries an end can still
    // be cut while a split takes the whole stretch.
    if ((atLeft && atRight) || Count() + added > kMaxStretches) {
        StoreSegment(i, b.Left, b.Right, owner);
        return -1;
    }
    // The stored entry becomes the free remainder and the obstacle goes in before it, which keeps
    // the list sorted: 0 to 100 cut by 0 to 30 gives 30 to 100 free, then 0 to 30 in front.
    if (atLeft) {
        StoreSegment(i, o.Right, b.Right, CAFreeStretch::kFree);
        InsertStretch(i, b.Left, o.Right, owner);
        return 0;
    }
    if (atRight) {
        StoreSegment(i, b.Left, o.Left, CAFreeStretch::kFree);
        InsertStretch(i + 1, o.Left, b.Right, owner);
        return 0;
    }
    // Stretch 0 to 100 cut by 40 to 60 becomes free 0 to 40, owned 40 to 60 and free 60 to 100.
    StoreSegment(i, b.Left, o.Left, CAFreeStretch::kFree);
    InsertStretch(i + 1, o.Left, o.Right, owner);
    InsertStretch(i + 2, o.Right, b.Right, CAFreeStretch::kFree);
    return 1;
}

int32_t CAFreeStretchList::CutObstacle(
    const CAStretchBand& band, int32_t owner,
    const std::function<bool(const CAStretchBand& stretchBand, CAStretchBand& obstacle)>& span) {
    int32_t change = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        // Taken as a copy, because CutStretch overwrites this entry and may reallocate the list.
        const CAFreeStretch s = stretches_[static_cast<size_t>(i)];
        if (!s.IsFree()) continue;
        const CAStretchBand stretchBand{s.Left, band.Top, s.Right, band.Bottom};
        CAStretchBand clipped;
        if (!span(stretchBand, clipped) || !ClipToBand(stretchBand, clipped)) continue;
        const int32_t before = Count();
        change += CutStretch(stretchBand, clipped, i, owner);
        // Step past the obstacle stretch (and the free stretch before it, when one was kept).
        i += Count() - before;
    }
    return change;
}

}  // namespace vlk
