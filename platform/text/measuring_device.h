#pragma once
// A measuring device for horizontal or vertical fonts: it makes fonts for its direction
// through the current measuring service and holds the one selected into it, which measures
// until another is selected.

#include <memory>
#include <span>
#include <string_view>

#include "platform/text/measuring_service.h"

namespace plat {

class MeasuringDevice {
public:
    explicit MeasuringDevice(TextDirection direction) : direction_(direction) {}

    TextDirection Direction() const { return direction_; }

    // A font of the description at the size for this device's direction (MeasuringService::OpenFont).
    [[nodiscard]] FontOpenResult CreateFont(const FontDescription& description, int32_t size,
                                            std::unique_ptr<MeasuringFont>& font) const;
    // Selects a font (null selects none) and hands back the one it replaces, which the caller
    // keeps to select again or drops to release.
    std::unique_ptr<MeasuringFont> SelectFont(std::unique_ptr<MeasuringFont> font);
    // The selected font; null when none is.
    const MeasuringFont* SelectedFont() const { return selected_.get(); }

    // The widths of the code units in the selected font (MeasuringFont::GetCharWidths); false,
    // with widths untouched, when no font is selected or the lengths differ.
    [[nodiscard]] bool GetCharWidths(std::u16string_view codes, std::span<int32_t> widths) const;

private:
    TextDirection direction_;
    std::unique_ptr<MeasuringFont> selected_;
};

}  // namespace plat
