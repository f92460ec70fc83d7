#pragma once
// The document's summary interface: its status word and the colour of each summary level (1 to
// 3) with which summarised text is highlighted. The display reads bit 0x100 (level-1 colours
// shown) and the colours; the status word's other bits say which highlight is shown, whether a
// summary exists and whether the interface is enabled, and the control's status flags 71 and 72
// follow the highlight bits. The summary itself (which text has which level) comes with the
// summary objects.

#include <array>
#include <cstdint>

#include "platform/gfx/colour.h"

namespace vlk {

class CVireonControl;

// Status bits.
inline constexpr uint32_t kSummaryResetBit = 0x02;           // set: clears kSummaryPendingBit
inline constexpr uint32_t kSummaryPendingBit = 0x04;
inline constexpr uint32_t kSummaryHighlightDrawn = 0x08;
inline constexpr uint32_t kSummaryColoursShown = 0x100;      // level-1 highlight shown
inline constexpr uint32_t kSummaryOtherHighlight = 0x200;
inline constexpr uint32_t kSummaryThirdHighlight = 0x1000;
inline constexpr uint32_t kSummaryExists = 0x800;
inline constexpr uint32_t kSummaryStatusEnable = 0x40000000;

class CSmIFace {
public:
    // The status word starts with kSummaryResetBit and kSummaryStatusEnable applied.
    CSmIFace();

    // The control whose status flags 71 and 72 follow the highlight bits; null none.
    void BindControl(CVireonControl* control);

    uint32_t GetStatus() const { return status_; }
    // ORs the bits in: kSummaryResetBit clears kSummaryPendingBit; level-1 colours clear the
    // other two highlights, either of those clears level 1. Then the control's flags follow.
    void SetStatus(uint32_t bits);
    // Clears the bits; the control's flags follow.
    void ClearStatus(uint32_t bits);
    // Whether any bit of the mask is set.
    bool TestStatus(uint32_t mask) const { return (status_ & mask) != 0; }
    // The Status the host reads: with the interface enabled and a summary present, 1 while the
    // level-1 highlight shows, 2 while another one does, else 0; 999 otherwise.
    int32_t GetHostStatus() const;

    // The colour of a summary level 1 to 3 into colour: 0. Any other level: 1, nothing written.
    [[nodiscard]] int32_t GetLevelColour(int32_t level, plat::gfx::Colour& colour) const;
    // Replaces the colour of a level 1 to 3; 0 for another level.
    [[nodiscard]] int32_t SetLevelColour(int32_t level, plat::gfx::Colour colour);

private:
    void SyncControlFlags();

    uint32_t status_ = 0;
    CVireonControl* control_ = nullptr;
    std::array<plat::gfx::Colour, 3> levels_{0x00FFFF, 0x00FF00, 0xFFFF00};  // yellow, green, cyan
};

}  // namespace vlk
