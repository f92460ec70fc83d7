#pragma once
// Names a text inside the document by four 32-bit words {Kind, A, B, C}:
//   kind 0 body text (B: page-layout style to put in force, 0 or 0xFFFF none)
//   kind 1 footnote area (B: page-layout style, 0 the document page layout)
//   kind 2 page decoration (B: page-layout style, 0 or 0xFFFF the document's; C: area 0-8;
//          A: 0, or the store of the area's display for the page being drawn)
//   kind 3 text of the layout-box frame A
//   kind 5 text anchored in the body at position A (low byte of B: the anchor code)

#include <cstdint>

namespace vlk {

struct AreaDescriptor {
    static constexpr int32_t kBody = 0;
    static constexpr int32_t kFootnote = 1;
    static constexpr int32_t kDecoration = 2;
    static constexpr int32_t kLayoutBox = 3;
    static constexpr int32_t kAnchored = 5;

    int32_t Kind = 0;
    int32_t A = 0;
    int32_t B = 0;
    int32_t C = 0;
};
static_assert(sizeof(AreaDescriptor) == 16);

}  // namespace vlk
