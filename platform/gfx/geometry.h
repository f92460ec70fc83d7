#pragma once
// Points, sizes and rectangles of the graphics layer, in 32-bit coordinates. A rectangle holds
// its left and top edges and excludes its right and bottom edges.

#include <algorithm>
#include <cstdint>

namespace plat::gfx {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    int64_t Width() const { return int64_t{right} - left; }
    int64_t Height() const { return int64_t{bottom} - top; }
    // Smaller values first on each axis.
    Rect Normalised() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    // The common part; empty rectangles stay empty.
    Rect Intersect(const Rect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    // Moved by dx, dy; each edge is held within 32 bits.
    Rect Moved(int64_t dx, int64_t dy) const {
        const auto edge = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        return {edge(left + dx), edge(top + dy), edge(right + dx), edge(bottom + dy)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace plat::gfx
