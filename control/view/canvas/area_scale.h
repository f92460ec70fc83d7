#pragma once
// The scaled value of a text-area context: a value the area gives, times a per-mille factor it
// gives. The area context implements the source.

#include <cstdint>

namespace vlk {

class IAreaScaleSource {
public:
    virtual ~IAreaScaleSource() = default;
    // The factor per mille (1000 leaves values unchanged).
    virtual int32_t ScaleFactorPerMille() const = 0;
    virtual int32_t ValueToScale() const = 0;
};

// The value unchanged at factor 1000, else factor × value / 1000 truncated, the product taken
// in 64 bits and the result held within 32 bits.
int32_t ScaledAreaValue(const IAreaScaleSource& source);

}  // namespace vlk
