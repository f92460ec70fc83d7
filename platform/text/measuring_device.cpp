/*
 * Passes font creation to the current measuring service and measures with the selected font;
 * creating a font does not select it.
 */
#include "platform/text/measuring_device.h"

#include <utility>

namespace plat {

FontOpenResult MeasuringDevice::CreateFont(const FontDescription& description, int32_t size,
                                           std::unique_ptr<MeasuringFont>& font) const {
    return CurrentMeasuringService().OpenFont(description, size, direction_, font);
}

std::unique_ptr<MeasuringFont> MeasuringDevice::SelectFont(std::unique_ptr<MeasuringFont> font) {
    // The old font moves out to the caller, so selecting never destroys a font by itself.
    return std::exchange(selected_, std::move(font));
}

bool MeasuringDevice::GetCharWidths(std::u16string_view codes, std::span<int32_t> widths) const {
    return selected_ && selected_->GetCharWidths(codes, widths);
}

}  // namespace plat
