#pragma once
// Points and vectors in device pixels with fractions, for geometry worked out before it is
// rounded to the device's pixel grid (pattern lines of extended pens, glyph placement).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gfx/geometry.h"

namespace plat::gfx {

struct RealPoint {
    double x = 0;
    double y = 0;
};

inline RealPoint operator+(RealPoint a, RealPoint b) { return {a.x + b.x, a.y + b.y}; }
inline RealPoint operator-(RealPoint a, RealPoint b) { return {a.x - b.x, a.y - b.y}; }
inline RealPoint operator*(RealPoint a, double k) { return {a.x * k, a.y * k}; }
inline RealPoint operator*(double k, RealPoint a) { return a * k; }
inline RealPoint ToReal(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }
inline double Length(RealPoint v) { return std::hypot(v.x, v.y); }

// The nearest device point, each coordinate held within 32 bits (not a number gives 0).
inline Point RoundedPoint(RealPoint v) {
    const auto edge = [](double d) {
        if (std::isnan(d)) return int32_t{0};
        return static_cast<int32_t>(std::lround(std::clamp(d, double{INT32_MIN}, double{INT32_MAX})));
    };
    return {edge(v.x), edge(v.y)};
}

}  // namespace plat::gfx
