/*
 * Converts between logical and device coordinates through one reduced fraction per axis. The
 * setters only validate and store, and each conversion works its fraction out afresh, so setters
 * may run in any order and take effect at the next call. Going to the device scales first and then
 * adds the origin; coming back subtracts the origin and uses the fraction upside down. Failure at
 * any step travels up as an empty optional.
 */
#include "platform/gfx/mapping.h"

#include <limits>
#include <numeric>

namespace plat::gfx {

namespace {

bool InTermRange(int32_t v) { return v >= 1 && v <= kMaxMappingTerm; }

// Logical units per unit may be negative: the axis then runs the other way (a mirrored mapping).
bool InSignedTermRange(int32_t v) { return v >= -kMaxMappingTerm && v <= kMaxMappingTerm && v != 0; }

bool IsZeroDescriptor(const MappingDescriptor& d) {
    for (int32_t v : d)
        if (v != 0) return false;
    return true;
}

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Tenths of a millimetre in an inch: a millimetre is 10 / 254 of an inch.
constexpr int64_t kTenthMillimetresPerInch = 254;

}  // namespace

std::optional<int32_t> MultiplyDivideRounded(int64_t value, int64_t numerator, int64_t denominator) {
    if (denominator == 0) return std::nullopt;
    // Moves the sign to the numerator, so the product's sign alone decides the rounding direction.
    // Negative denominators do arrive here, from mirrored axes and from inverted fractions.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    int64_t product = 0;
    if (__builtin_mul_overflow(value, numerator, &product)) return std::nullopt;
    const int64_t half = denominator / 2;
    int64_t adjusted = 0;
    // Division truncates towards zero, so half is added away from zero first: 5 / 2 becomes 6 / 2
    // = 3, and -5 / 2 becomes -6 / 2 = -3. A product beyond 64 bits gives nothing even where the
    // quotient would fit.
    if (__builtin_add_overflow(product, product >= 0 ? half : -half, &adjusted)) return std::nullopt;
    const int64_t result = adjusted / denominator;
    if (!FitsInt32(result)) return std::nullopt;
    return static_cast<int32_t>(result);
}

Mapping::Mapping(int32_t dotsPerInchX, int32_t dotsPerInchY) : dpiX_(96), dpiY_(96) {
    (void)SetResolution(dotsPerInchX, dotsPerInchY);  // out-of-range values keep 96
}

bool Mapping::SetDescriptor(const MappingDescriptor& d) {
    // An all-zero descriptor skips the checks and is stored; AxisFactor then refuses to convert.
    if (!IsZeroDescriptor(d)) {
        const bool unitKnown = d[4] == kMappingUnitPixel || d[4] == kMappingUnitMillimetre;
        if (!unitKnown || !InSignedTermRange(d[0]) || !InTermRange(d[1]) || !InSignedTermRange(d[2]) || !InTermRange(d[3]))
            return false;
    }
    descriptor_ = d;
    return true;
}

bool Mapping::SetScale(ScaleFraction x, ScaleFraction y) {
    // Both axes are checked before either is stored, so a refusal never leaves half a change.
    if (!InTermRange(x.numerator) || !InTermRange(x.denominator) || !InTermRange(y.numerator) ||
        !InTermRange(y.denominator))
        return false;
    scaleX_ = x;
    scaleY_ = y;
    return true;
}

bool Mapping::SetResolution(int32_t dotsPerInchX, int32_t dotsPerInchY) {
    if (dotsPerInchX < 1 || dotsPerInchX > kMaxDotsPerInch || dotsPerInchY < 1 || dotsPerInchY > kMaxDotsPerInch)
        return false;
    dpiX_ = dotsPerInchX;
    dpiY_ = dotsPerInchY;
    return true;
}

std::optional<Mapping::Factor> Mapping::AxisFactor(int32_t logicalPerUnit, int32_t unitDenominator, int32_t dpi,
                                                   ScaleFraction scale) const {
    if (logicalPerUnit == 0 || unitDenominator == 0) return std::nullopt;  // the all-zero descriptor
    // Every term is at most 10^6 (dots per inch 10^4), so each product stays below 2^63.
    int64_t numerator = int64_t{unitDenominator} * scale.numerator;
    // Logical units per unit divide: 2 units per pixel at scale 3/1 gives 3/2 device pixels per
    // logical unit.
    int64_t denominator = int64_t{logicalPerUnit} * scale.denominator;
    // Hundredths of a millimetre at 96 dpi and scale 1 give 960 / 25400, reduced below by 40 to 24
    // / 635; 2540 units, one inch, then come to 96 pixels.
    if (descriptor_[4] == kMappingUnitMillimetre) {
        numerator *= int64_t{dpi} * 10;
        denominator *= kTenthMillimetresPerInch;
    }
    // Reducing leaves more room for the later 64-bit product with a coordinate. The gcd is
    // positive, so a mirrored axis keeps its negative denominator.
    const int64_t common = std::gcd(numerator, denominator);
    return Factor{numerator / common, denominator / common};
}

std::optional<Mapping::Factor> Mapping::FactorX() const {
    return AxisFactor(descriptor_[0], descriptor_[1], dpiX_, scaleX_);
}

std::optional<Mapping::Factor> Mapping::FactorY() const {
    return AxisFactor(descriptor_[2], descriptor_[3], dpiY_, scaleY_);
}

std::optional<int32_t> Mapping::LogicalToDeviceLengthX(int32_t length) const {
    const auto f = FactorX();
    if (!f) return std::nullopt;
    return MultiplyDivideRounded(length, f->numerator, f->denominator);
}

std::optional<int32_t> Mapping::LogicalToDeviceLengthY(int32_t length) const {
    const auto f = FactorY();
    if (!f) return std::nullopt;
    return MultiplyDivideRounded(length, f->numerator, f->denominator);
}

std::optional<double> Mapping::DeviceUnitsPerLogicalX() const {
    const auto f = FactorX();
    if (!f) return std::nullopt;
    // The sign carries over from the denominator, so a mirrored axis gives a negative value.
    return static_cast<double>(f->numerator) / static_cast<double>(f->denominator);
}

std::optional<double> Mapping::DeviceUnitsPerLogicalY() const {
    const auto f = FactorY();
    if (!f) return std::nullopt;
    return static_cast<double>(f->numerator) / static_cast<double>(f->denominator);
}

std::optional<Point> Mapping::LogicalToDevice(Point logical) const {
    const auto x = LogicalToDeviceLengthX(logical.x);
    const auto y = LogicalToDeviceLengthY(logical.y);
    if (!x || !y) return std::nullopt;
    // The scaled value is already rounded and the origin is whole, so moving the origin shifts
    // results by exactly that many pixels. The sum is taken in 64 bits, then checked.
    const int64_t dx = int64_t{*x} + origin_.x, dy = int64_t{*y} + origin_.y;
    if (!FitsInt32(dx) || !FitsInt32(dy)) return std::nullopt;
    return Point{static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
}

std::optional<Point> Mapping::DeviceToLogical(Point device) const {
    const auto fx = FactorX();
    const auto fy = FactorY();
    if (!fx || !fy) return std::nullopt;
    // The fraction is inverted by swapping its terms. With origin 10 and scale 2/1 on a pixel
    // mapping, device 30 gives 20 × 1 / 2 = 10.
    const auto x = MultiplyDivideRounded(int64_t{device.x} - origin_.x, fx->denominator, fx->numerator);
    const auto y = MultiplyDivideRounded(int64_t{device.y} - origin_.y, fy->denominator, fy->numerator);
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

std::optional<Rect> Mapping::LogicalToDevice(const Rect& logical) const {
    const auto a = LogicalToDevice(Point{logical.left, logical.top});
    const auto b = LogicalToDevice(Point{logical.right, logical.bottom});
    if (!a || !b) return std::nullopt;
    // Corners are rounded separately, so rectangles sharing a logical edge share the device edge,
    // but a width can differ from the converted length: at scale 1/2, edges 1 and 2 both land on
    // 1, while length 1 gives 1. A mirrored axis swaps the corners, which Normalised puts back in
    // order.
    return Rect{a->x, a->y, b->x, b->y}.Normalised();
}

std::optional<Rect> Mapping::DeviceToLogical(const Rect& device) const {
    const auto a = DeviceToLogical(Point{device.left, device.top});
    const auto b = DeviceToLogical(Point{device.right, device.bottom});
    if (!a || !b) return std::nullopt;
    return Rect{a->x, a->y, b->x, b->y}.Normalised();
}

}  // namespace plat::gfx
