#pragma once
// The document's summary interface as the display reads it: a status word, whose bit 256 says
// that the summary colours are shown, and the colour of each summary level (1 to 3) with which
// summarised text is highlighted. The summary itself (which text has which level) comes with
// the summary objects; the display only asks for colours.

#include <array>
#include <cstdint>

#include "platform/gfx/colour.h"

namespace vlk {

// Status bit: summary colours are shown.
inline constexpr uint32_t kSummaryColoursShown = 256;

class CSmIFace {
public:
    uint32_t GetStatus() const { return status_; }
    void SetStatus(uint32_t status) { status_ = status; }

    // The colour of a summary level 1 to 3 into colour: 0. Any other level: 1, nothing written.
    [[nodiscard]] int32_t GetLevelColour(int32_t level, plat::gfx::Colour& colour) const;
    // Replaces the colour of a level 1 to 3; 0 for another level.
    [[nodiscard]] int32_t SetLevelColour(int32_t level, plat::gfx::Colour colour);

private:
    uint32_t status_ = 0;
    std::array<plat::gfx::Colour, 3> levels_{0x00FFFF, 0x00FF00, 0xFFFF00};  // yellow, green, cyan
};

}  // namespace vlk
