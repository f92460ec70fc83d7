#pragma once
// The tip that names a position while something is dragged (the rows and columns a ruler marker
// has moved by): a tip control over the whole client area of its owner window, shown beside the
// pointer. The tile keeps one for its rulers.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gfx/geometry.h"
#include "platform/win/tip_control.h"

namespace vlk {

// The position tip's text for a kind and its values: kind 1 rows ("%u行"), kind 2 columns
// ("%u列"), kind 3 both ("%u行%u列" with the second value as the rows and the first as the
// columns, or the one of them that is not 0). Nothing when the tip is to go: kinds 1 and 2 with
// the value 0, kind 3 with both values 0, and every other kind.
std::optional<std::u16string> PositionTipText(int32_t kind, uint32_t value, uint32_t second);

class CPositionTip {
public:
    // The position pair of a text shown where the pointer is.
    static constexpr plat::gfx::Point kDefaultPosition{-1, -1};

    // Attached to `owner`, with its tool over the owner's client rectangle.
    CPositionTip(plat::win::WindowHandle owner, const plat::gfx::Rect& client);

    // Shows the text beside the pointer. A position pair other than the last one first hides the
    // text shown for that one.
    void SetText(const std::u16string& text, plat::gfx::Point position = kDefaultPosition);
    const plat::win::TipControl& Control() const { return tip_; }

private:
    // Hands the tip control a mouse move at the pointer: over the tool it shows, elsewhere (or
    // without a text) it hides.
    void RelayPointer();

    plat::win::WindowHandle owner_;
    plat::win::TipControl tip_;
    plat::gfx::Point position_ = kDefaultPosition;
};

}  // namespace vlk
