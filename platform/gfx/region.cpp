/*
 * Wraps pixman's C region calls in a class that copies, moves and destroys like a value. The
 * wrapped struct is kept initialised from constructor to destructor, because copying, swapping and
 * freeing all rely on it. In-place edits write straight into it, while the two free builders work
 * in a local region and move it to the caller's out only on success.
 */
#include "platform/gfx/region.h"

#include <limits>
#include <utility>

namespace plat::gfx {

namespace {

Rect RectOf(const pixman_box32_t& b) { return {b.x1, b.y1, b.x2, b.y2}; }

// pixman takes a width and height; wider rectangles are cut.
void InitWithRect(pixman_region32_t* region, const Rect& rect) {
    if (rect.IsEmpty()) {
        pixman_region32_init(region);
        return;
    }
    // Left and top stay put, so the cut comes off the right and bottom: -2000000000 to 2000000000
    // is 4000000000 wide, is held to 2147483647 and ends at 147483647.
    const int64_t w = std::min<int64_t>(rect.Width(), std::numeric_limits<int32_t>::max());
    const int64_t h = std::min<int64_t>(rect.Height(), std::numeric_limits<int32_t>::max());
    pixman_region32_init_rect(region, rect.left, rect.top, static_cast<unsigned>(w), static_cast<unsigned>(h));
}

}  // namespace

Region::Region() { pixman_region32_init(&region_); }

Region::Region(const Rect& rect) { InitWithRect(&region_, rect); }

Region::~Region() { pixman_region32_fini(&region_); }

Region::Region(const Region& other) {
    // pixman's copy may reuse or free the destination's storage, so the destination must be a
    // valid region first.
    pixman_region32_init(&region_);
    pixman_region32_copy(&region_, const_cast<pixman_region32_t*>(&other.region_));
}

Region& Region::operator=(const Region& other) {
    if (this != &other) pixman_region32_copy(&region_, const_cast<pixman_region32_t*>(&other.region_));
    return *this;
}

// Starting from an empty region means the swap leaves other empty and still fit to be destroyed.
Region::Region(Region&& other) noexcept : Region() { std::swap(region_, other.region_); }

// The old rectangles pass to other and are freed with it; moving a region onto itself changes
// nothing.
Region& Region::operator=(Region&& other) noexcept {
    std::swap(region_, other.region_);
    return *this;
}

bool Region::IsEmpty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&region_)); }

Rect Region::Bounds() const {
    if (IsEmpty()) return {};
    return RectOf(*pixman_region32_extents(const_cast<pixman_region32_t*>(&region_)));
}

std::vector<Rect> Region::Rectangles() const {
    int count = 0;
    // The boxes belong to the region, so they are copied out and the result outlives later edits.
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&region_), &count);
    std::vector<Rect> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(RectOf(boxes[i]));
    return out;
}

// Right and bottom edges lie outside: a region of 0,0,10,10 contains 9,9 but not 10,9.
bool Region::Contains(Point p) const {
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&region_), p.x, p.y, nullptr);
}

void Region::Offset(int32_t dx, int32_t dy) { pixman_region32_translate(&region_, dx, dy); }

void Region::Unite(const Rect& rect) {
    if (rect.IsEmpty()) return;
    Region other(rect);
    pixman_region32_union(&region_, &region_, &other.region_);
}

void Region::Subtract(const Rect& rect) {
    if (rect.IsEmpty()) return;
    Region other(rect);
    pixman_region32_subtract(&region_, &region_, &other.region_);
}

// Unlike Unite and Subtract there is no early return, since an empty rectangle has to leave the
// region empty.
void Region::IntersectWith(const Rect& rect) {
    Region other(rect);
    pixman_region32_intersect(&region_, &region_, &other.region_);
}

bool operator==(const Region& a, const Region& b) {
    return pixman_region32_equal(const_cast<pixman_region32_t*>(&a.region_), const_cast<pixman_region32_t*>(&b.region_));
}

bool CombineRegions(const Region& a, const Region& b, RegionCombine mode, Region& out) {
    auto* pa = const_cast<pixman_region32_t*>(&a.region_);
    auto* pb = const_cast<pixman_region32_t*>(&b.region_);
    // Working in a local region lets out be the same object as a or b, and leaves it untouched for
    // an unknown mode.
    Region result;
    switch (mode) {
    case RegionCombine::kAnd:
        pixman_region32_intersect(&result.region_, pa, pb);
        break;
    case RegionCombine::kOr:
        pixman_region32_union(&result.region_, pa, pb);
        break;
    case RegionCombine::kDiff:
        pixman_region32_subtract(&result.region_, pa, pb);
        break;
    case RegionCombine::kCopy:
        result = a;
        break;
    // Built from the two differences: spans 0 to 10 and 5 to 15 in the same rows leave 0 to 5 and
    // 10 to 15.
    case RegionCombine::kXor: {
        Region onlyA, onlyB;
        pixman_region32_subtract(&onlyA.region_, pa, pb);
        pixman_region32_subtract(&onlyB.region_, pb, pa);
        pixman_region32_union(&result.region_, &onlyA.region_, &onlyB.region_);
        break;
    }
    default:
        return false;
    }
    out = std::move(result);
    return true;
}

bool MakeRegionFromRects(std::span<const Rect> rects, const Rect* clip, Region& out) {
    // One pass over all the rectangles: uniting them one by one would cost the region built so
    // far for every rectangle.
    if (rects.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const Rect& r : rects) {
        const Rect cut = clip ? r.Normalised().Intersect(clip->Normalised()) : r.Normalised();
        if (!cut.IsEmpty()) boxes.push_back({cut.left, cut.top, cut.right, cut.bottom});
    }
    if (boxes.empty()) return false;
    Region result;
    // pixman_region32_init_rects treats its target as raw memory, so the region made by the
    // constructor is released first.
    pixman_region32_fini(&result.region_);
    if (!pixman_region32_init_rects(&result.region_, boxes.data(), static_cast<int>(boxes.size()))) {
        // The destructor of result still runs on this path and needs a valid region to release.
        pixman_region32_init(&result.region_);
        return false;
    }
    if (result.IsEmpty()) return false;
    out = std::move(result);
    return true;
}

}  // namespace plat::gfx
