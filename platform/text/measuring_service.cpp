/*
 * Opening a font takes two steps: the description is resolved and its face looked up in a map of
 * faces already read, then a font of the wanted size and direction is built over that shared face.
 * A face that cannot measure is tried once more under the default face's name. The process-wide
 * service is an atomic pointer, where null stands for the FreeType service.
 */
#include "platform/text/measuring_service.h"

#include <atomic>

#include "platform/text/measuring_freetype_service.h"

namespace plat {

namespace {

std::atomic<MeasuringService*>& InstalledMeasuringService() {
    static std::atomic<MeasuringService*> installed{nullptr};
    return installed;
}

}  // namespace

std::shared_ptr<const FaceMetrics> MeasuringService::Resolve(const FontDescription& requested,
                                                             FontDescription& resolved) {
    if (!fonts_.NormalizeFont(requested, resolved)) return nullptr;
    std::string key;
    if (!FaceKey(resolved, key)) return nullptr;
    const std::lock_guard lock(mutex_);
    auto [entry, added] = faces_.try_emplace(std::move(key));
    // The lock is held through the load: another thread asking for the same key would otherwise
    // find the new, still null entry and take the face for unmeasurable.
    if (added) entry->second = LoadFace(resolved);
    return entry->second;
}

FontOpenResult MeasuringService::OpenFont(const FontDescription& description, int32_t size, TextDirection direction,
                                          std::unique_ptr<MeasuringFont>& font) {
    if (size <= 0) return FontOpenResult::kBadSize;
    FontDescription resolved;
    FontOpenResult result = FontOpenResult::kOpened;
    std::shared_ptr<const FaceMetrics> face = Resolve(description, resolved);
    if (!face) {
        // Starting from a copy of the request keeps its weight and italic for the substitute face.
        FontDescription fallback = description;
        fallback.SetFaceName(fonts_.DefaultDescription(DefaultFont::kB).FaceName());
        face = Resolve(fallback, resolved);
        if (!face) return FontOpenResult::kNoFont;
        result = FontOpenResult::kSubstituted;
    }
    font = std::make_unique<MeasuringFont>(std::move(face), resolved, size, direction);
    return result;
}

MeasuringService& CurrentMeasuringService() {
    if (MeasuringService* installed = InstalledMeasuringService().load(std::memory_order_acquire)) return *installed;
    static FreeTypeMeasuringService machineFonts(MachineFontService());
    return machineFonts;
}

MeasuringService* InstallMeasuringService(MeasuringService* service) {
    // The release half publishes the service's finished construction to threads that load the
    // pointer with acquire.
    return InstalledMeasuringService().exchange(service, std::memory_order_acq_rel);
}

}  // namespace plat
