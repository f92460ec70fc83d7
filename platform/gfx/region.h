#pragma once
// Regions of device pixels: unions of rectangles over pixman.

#include <pixman.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/geometry.h"

namespace plat::gfx {

// How two regions combine.
enum class RegionCombine : int32_t {
    kAnd = 1,   // the common part
    kOr = 2,    // the union
    kXor = 3,   // in one but not both
    kDiff = 4,  // in the first but not the second
    kCopy = 5,  // the first
};

class Region {
public:
    Region();
    explicit Region(const Rect& rect);
    ~Region();
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;

    bool IsEmpty() const;
    // The smallest rectangle holding the region; empty for an empty region.
    Rect Bounds() const;
    // The rectangles of the region, bands top to bottom, left to right.
    std::vector<Rect> Rectangles() const;
    bool Contains(Point p) const;

    void Offset(int32_t dx, int32_t dy);
    void Unite(const Rect& rect);
    void Subtract(const Rect& rect);
    void IntersectWith(const Rect& rect);

    friend bool operator==(const Region& a, const Region& b);
    friend bool CombineRegions(const Region& a, const Region& b, RegionCombine mode, Region& out);
    friend bool MakeRegionFromRects(std::span<const Rect> rects, const Rect* clip, Region& out);

private:
    pixman_region32_t region_;
};

// The region of a and b combined; false for an unknown mode.
[[nodiscard]] bool CombineRegions(const Region& a, const Region& b, RegionCombine mode, Region& out);

// The union of the rectangles, each cut to clip first when one is given (normalised first);
// rectangles left empty are skipped. False, and out left alone, when nothing remains.
[[nodiscard]] bool MakeRegionFromRects(std::span<const Rect> rects, const Rect* clip, Region& out);

}  // namespace plat::gfx
