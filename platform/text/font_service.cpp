#include "platform/text/font_service.h"

#include <atomic>

#include "platform/text/font_fontconfig_service.h"

namespace plat {

namespace font_detail {

std::atomic<FontService*>& InstalledFontService() {
    static std::atomic<FontService*> installed{nullptr};
    return installed;
}

}  // namespace font_detail

FontService& CurrentFontService() {
    if (FontService* installed = font_detail::InstalledFontService().load(std::memory_order_acquire)) return *installed;
    static FontconfigFontService machineFonts;
    return machineFonts;
}

FontService* InstallFontService(FontService* service) {
    return font_detail::InstalledFontService().exchange(service, std::memory_order_acq_rel);
}

}  // namespace plat
