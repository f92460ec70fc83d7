/*
 * Keeps measuring fonts by description and size for reuse; a returned pointer belongs to the cache
 * and lasts until its slot is refilled or the measuring service changes.
 */
#include "control/layout/measuring_font_cache.h"

#include <utility>

namespace vlk {

const plat::MeasuringFont* CMeasuringFontCache::Find(const plat::MeasuringDevice& device,
                                                     const plat::FontDescription& description, int32_t size) {
    const plat::MeasuringService* service = &plat::CurrentMeasuringService();
    if (service != service_) {
        for (size_t i = 0; i < count_; ++i) entries_[i].font.reset();
        count_ = oldest_ = 0;
        service_ = service;
    }
    for (size_t i = 0; i < count_; ++i) {
        const Entry& entry = entries_[i];
        if (entry.size == size && entry.description == description) return entry.font.get();
    }
    std::unique_ptr<plat::MeasuringFont> font;
    // A failure is stored as a null font, so asking again answers null without another attempt
    // while the entry lasts.
    if (!plat::Opened(device.CreateFont(description, size, font))) font.reset();
    // Once full, slots are refilled in the order they were filled; a hit does not renew an entry.
    Entry& slot = count_ < kCapacity ? entries_[count_++] : entries_[std::exchange(oldest_, (oldest_ + 1) % kCapacity)];
    slot.description = description;
    slot.size = size;
    slot.font = std::move(font);
    return slot.font.get();
}

}  // namespace vlk
