#pragma once
// The measuring service: makes measuring fonts from font descriptions, resolving the face
// through a font service and measuring it with the glyphs of a font file (FreeType) or with
// fixed values for tests. Code asks CurrentMeasuringService(); tests put a fixed-metrics service
// in place with ScopedMeasuringService.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/text/face_metrics.h"
#include "platform/text/font_description.h"
#include "platform/text/font_service.h"
#include "platform/text/measuring_font.h"

namespace plat {

enum class FontOpenResult : int8_t {
    kOpened = 1,       // the requested face measures
    kSubstituted = 2,  // no face of that name could measure; the default face (B) stands in
    kBadSize = -1,     // the character size is not positive
    kNoFont = -2,      // neither the face nor the default face can be measured
};

constexpr bool Opened(FontOpenResult result) { return static_cast<int8_t>(result) > 0; }

class MeasuringService {
public:
    // fonts resolves the descriptions; it outlives the service.
    explicit MeasuringService(const FontService& fonts) : fonts_(fonts) {}
    virtual ~MeasuringService() = default;
    MeasuringService(const MeasuringService&) = delete;
    MeasuringService& operator=(const MeasuringService&) = delete;

    // A font of the description (face and style names, weight, italic; its height is not used)
    // at a character size, for lines of the direction. A face that the font service does not
    // know, or whose glyphs cannot be read, falls back to the font service's default face B
    // in the requested emphasis. font is set only when the result is positive.
    [[nodiscard]] FontOpenResult OpenFont(const FontDescription& description, int32_t size, TextDirection direction,
                                          std::unique_ptr<MeasuringFont>& font);

protected:
    const FontService& Fonts() const { return fonts_; }
    // The key under which the measures of a resolved description's face are kept; false when
    // the face has nothing to measure with.
    virtual bool FaceKey(const FontDescription& resolved, std::string& key) const = 0;
    // The measures of a resolved description's face, read once per key; null when they cannot
    // be read. Called under the service's lock.
    virtual std::shared_ptr<const FaceMetrics> LoadFace(const FontDescription& resolved) = 0;

private:
    // The face of a description with the description as resolved; null when it cannot measure.
    std::shared_ptr<const FaceMetrics> Resolve(const FontDescription& requested, FontDescription& resolved);

    const FontService& fonts_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const FaceMetrics>> faces_;  // null: cannot be measured
};

// The process's measuring service: the one installed, else the FreeType service over the
// machine's fonts, created on first use.
MeasuringService& CurrentMeasuringService();
// Installs a service (null restores the default); returns the one it replaces, null for the
// default. The caller keeps the installed service alive while it is installed.
MeasuringService* InstallMeasuringService(MeasuringService* service);

// Installs a service for the lifetime of the scope.
class ScopedMeasuringService {
public:
    explicit ScopedMeasuringService(MeasuringService& service) : previous_(InstallMeasuringService(&service)) {}
    ~ScopedMeasuringService() { InstallMeasuringService(previous_); }
    ScopedMeasuringService(const ScopedMeasuringService&) = delete;
    ScopedMeasuringService& operator=(const ScopedMeasuringService&) = delete;

private:
    MeasuringService* previous_;
};

}  // namespace plat
