#pragma once
// A measuring service with fixed values, independent of the fonts installed on the machine,
// so that tests give the same widths everywhere.

#include "platform/text/measuring_service.h"

namespace plat {

// Every face that the font service knows measures: full-width characters 1024, half-width ones
// 512, except that faces of variable pitch give the printable ASCII characters widths of
// their own from a small table (the space, narrow letters and punctuation 256, m, w, M, W and @ 896,
// other capitals 704, other lower-case letters and digits 576, the rest 512). Upright glyphs
// advance 1024 in vertical lines. Lines: ascent 900, descent 124; vertical lines 512 each.
class FixedMeasuringService : public MeasuringService {
public:
    explicit FixedMeasuringService(const FontService& fonts) : MeasuringService(fonts) {}

protected:
    bool FaceKey(const FontDescription& resolved, std::string& key) const override;
    std::shared_ptr<const FaceMetrics> LoadFace(const FontDescription& resolved) override;
};

}  // namespace plat
