#pragma once
// The fonts a measuring device has made, kept by their description: a description is resolved
// to its face (font service, font file, face metrics) once, and every later measure or selection
// in that description takes the kept font. A few descriptions are kept, the oldest giving way
// to a new one; the fonts are made again when another measuring service is installed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/text/font_description.h"
#include "platform/text/measuring_device.h"

namespace vlk {

class CMeasuringFontCache {
public:
    static constexpr size_t kCapacity = 16;

    // The font of the description at the size for the device's direction, made on first use;
    // null when it cannot be made (which is kept too, so that it is not tried again).
    const plat::MeasuringFont* Find(const plat::MeasuringDevice& device, const plat::FontDescription& description,
                                    int32_t size);

private:
    struct Entry {
        plat::FontDescription description;
        int32_t size = 0;
        std::unique_ptr<plat::MeasuringFont> font;
    };

    std::array<Entry, kCapacity> entries_;
    size_t count_ = 0;
    size_t oldest_ = 0;
    const plat::MeasuringService* service_ = nullptr;
};

}  // namespace vlk
