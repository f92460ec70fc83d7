/*
 * Keeps one atomic pointer to a replacement font service; while it is null, requests fall through
 * to the fontconfig service.
 */
#include "platform/text/font_service.h"

#include <atomic>

#include "platform/text/font_fontconfig_service.h"
#include "platform/util/process_wide.h"

namespace plat {

namespace {

std::atomic<FontService*>& InstalledFontService() {
    static std::atomic<FontService*> installed{nullptr};
    return installed;
}

}  // namespace

FontService& CurrentFontService() {
    if (FontService* installed = InstalledFontService().load(std::memory_order_acquire)) return *installed;
    return MachineFontService();
}

FontService& MachineFontService() {
    static plat::ProcessWide<FontconfigFontService> machineFonts;
    return *machineFonts;
}

FontService* InstallFontService(FontService* service) {
    // Storing the new pointer and fetching the old one is a single step, so ScopedFontService
    // restores exactly the service it displaced.
    return InstalledFontService().exchange(service, std::memory_order_acq_rel);
}

}  // namespace plat
