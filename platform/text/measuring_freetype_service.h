#pragma once
// The measuring service over the glyphs of the font files that the font service names, read
// with FreeType. Each face is read once; its advances are unhinted (the face's own design
// units scaled to 1024ths of the em), so one table of them serves every size.

#include "platform/text/measuring_service.h"

namespace plat {

// A font file that is missing, damaged or not a font measures nothing: its face falls back as
// MeasuringService::OpenFont says. Vertical advances come from the face's vertical metrics
// where it has them, else every upright glyph advances by the em.
class FreeTypeMeasuringService : public MeasuringService {
public:
    explicit FreeTypeMeasuringService(const FontService& fonts) : MeasuringService(fonts) {}

protected:
    bool FaceKey(const FontDescription& resolved, std::string& key) const override;
    std::shared_ptr<const FaceMetrics> LoadFace(const FontDescription& resolved) override;
};

}  // namespace plat
