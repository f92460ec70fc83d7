#pragma once
// Logical to device coordinates: a mapping descriptor (logical units per pixel or per
// millimetre), a scale fraction per axis and the device origin (where logical (0, 0) falls).
// All arithmetic is integer: 64-bit products, checked for overflow, rounded half away from zero.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/gfx/geometry.h"

namespace plat::gfx {

// Eight values: logical units per unit horizontally as numerator and denominator, the same
// vertically, the unit (kMappingUnitPixel or kMappingUnitMillimetre), three zeros.
using MappingDescriptor = std::array<int32_t, 8>;

constexpr int32_t kMappingUnitPixel = 1;
constexpr int32_t kMappingUnitMillimetre = 4;

// One logical unit per pixel, and hundredths of a millimetre.
constexpr MappingDescriptor kPixelMapping = {1, 1, 1, 1, kMappingUnitPixel, 0, 0, 0};
constexpr MappingDescriptor kHundredthMillimetreMapping = {100, 1, 100, 1, kMappingUnitMillimetre, 0, 0, 0};

// The largest numerator, denominator or dots per inch a mapping takes.
constexpr int32_t kMaxMappingTerm = 1'000'000;
constexpr int32_t kMaxDotsPerInch = 10'000;

struct ScaleFraction {
    int32_t numerator = 1;
    int32_t denominator = 1;
    friend bool operator==(const ScaleFraction&, const ScaleFraction&) = default;
};

class Mapping {
public:
    // A pixel mapping at scale 1 with the origin at (0, 0) on a device of the given resolution.
    explicit Mapping(int32_t dotsPerInchX = 96, int32_t dotsPerInchY = 96);

    // Each setter refuses (false, nothing changed) values out of range: terms and dots per inch
    // from 1 to their maximum (logical units per unit also negative, mirroring the axis), a unit other than the two named. An all-zero descriptor is taken
    // and leaves the mapping unable to convert until a valid one is set.
    [[nodiscard]] bool SetDescriptor(const MappingDescriptor& descriptor);
    [[nodiscard]] bool SetScale(ScaleFraction x, ScaleFraction y);
    [[nodiscard]] bool SetResolution(int32_t dotsPerInchX, int32_t dotsPerInchY);
    void SetOrigin(Point deviceOrigin) { origin_ = deviceOrigin; }

    const MappingDescriptor& Descriptor() const { return descriptor_; }
    ScaleFraction ScaleX() const { return scaleX_; }
    ScaleFraction ScaleY() const { return scaleY_; }
    Point Origin() const { return origin_; }
    int32_t DotsPerInchX() const { return dpiX_; }
    int32_t DotsPerInchY() const { return dpiY_; }

    // Nothing when the descriptor cannot convert or a result leaves the 32-bit range.
    std::optional<Point> LogicalToDevice(Point logical) const;
    std::optional<Point> DeviceToLogical(Point device) const;
    // A length along one axis without the origin.
    std::optional<int32_t> LogicalToDeviceLengthX(int32_t length) const;
    std::optional<int32_t> LogicalToDeviceLengthY(int32_t length) const;
    // The exact device units one logical unit spans along an axis (negative on a mirrored
    // axis), unrounded; nothing when the descriptor cannot convert.
    std::optional<double> DeviceUnitsPerLogicalX() const;
    std::optional<double> DeviceUnitsPerLogicalY() const;
    // Both corners converted, smaller values first.
    std::optional<Rect> LogicalToDevice(const Rect& logical) const;
    std::optional<Rect> DeviceToLogical(const Rect& device) const;

private:
    struct Factor {
        int64_t numerator = 0;  // device units per logical unit, as a reduced fraction
        int64_t denominator = 0;
    };
    std::optional<Factor> AxisFactor(int32_t logicalPerUnit, int32_t unitDenominator, int32_t dpi,
                                     ScaleFraction scale) const;
    std::optional<Factor> FactorX() const;
    std::optional<Factor> FactorY() const;

    MappingDescriptor descriptor_ = kPixelMapping;
    ScaleFraction scaleX_;
    ScaleFraction scaleY_;
    Point origin_;
    int32_t dpiX_;
    int32_t dpiY_;
};

// value × numerator / denominator rounded half away from zero; nothing on overflow, a zero
// denominator or a result outside 32 bits.
std::optional<int32_t> MultiplyDivideRounded(int64_t value, int64_t numerator, int64_t denominator);

}  // namespace plat::gfx
