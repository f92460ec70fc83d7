#pragma once
// The text object with which the line unit draws indent marks: the edit-mark font (turned for
// a vertical line) at a given size, and the drawing of one mark code at a point.

#include <cstdint>

#include "control/view/canvas/rir_text.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CRirCanvas;

// Alignments of indent marks: standing on the point, or ending at it.
inline constexpr uint32_t kIndentMarkAfter = 8;
inline constexpr uint32_t kIndentMarkBefore = 42;

class CIndentMarkText {
public:
    // A text object of size as height and width in the edit-mark face ("@" face and the
    // vertical flag in a vertical line).
    CIndentMarkText(int32_t size, bool vertical);

    void SetAlignment(uint32_t alignment) { text_.SetAlignment(alignment); }
    // Draws one code at a point (logical) in a colour under a transparent copy mode; nothing
    // when the font cannot be selected.
    void Draw(CRirCanvas& canvas, plat::gfx::Point at, char16_t code, plat::gfx::Colour colour);

private:
    CRirText text_;
};

}  // namespace vlk
