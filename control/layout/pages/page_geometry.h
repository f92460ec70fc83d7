#pragma once
// Where a page and its text body lie on the paper, computed from the values of a page-layout
// style: the paper, its split into halves, the margins, the mirroring of margins on facing
// papers and the grid forms that move the body. The layout manager reads the values from its
// style context and adds the page's half bit and its paper's parity bit.

#include <cstdint>

#include "control/areas/area_geometry.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CTextAreaContext;

struct CAPageStyleValues {
    // Split modes.
    static constexpr int32_t kWhole = 0;
    static constexpr int32_t kLeftRight = 1;
    static constexpr int32_t kTopBottom = 2;
    static constexpr int32_t kAsGiven = 3;  // the caller's rectangle stands

    int32_t PaperWidth = 0;
    int32_t PaperHeight = 0;
    int32_t SplitMode = kWhole;
    int32_t Vertical = 0;
    PageMargins Margins;  // Center: the gap between the halves of a split paper
    int32_t MirrorMode = 0;  // 1 left and right margins exchanged on odd papers, 2 top and bottom
    int32_t SpreadPrint = 0;
    int32_t StartPageSide = 0;  // 0 or 1
    int32_t BaseCharSize = 0;
    int32_t FormCode = 0;  // the paper kind: 11-14 select the grid forms of manuscript paper
};

// Stored margins or offsets bounded to 2^28 either way (larger than any paper), so that the
// sums of a few of them that make the rectangles stay within 32 bits.
PageMargins BoundedPageMargins(const PageMargins& margins);

// The values of the style in force in the context, paper sizes, margins and the character size
// bounded to 2^28 either way (larger than any paper). The page set-up records keep no mirror
// mode: it reads as 0 (margins never exchanged).
CAPageStyleValues ReadPageStyleValues(const CTextAreaContext& context);

// Whether the page takes the right half of a left-and-right split paper: the half bit in
// horizontal writing, its absence in vertical writing.
bool TakesRightHalf(const CAPageStyleValues& style, bool halfBit);

// The part of the paper the page takes (split mode 3: out as given); false for an unknown
// split mode.
[[nodiscard]] bool ComputePageRect(const CAPageStyleValues& style, bool halfBit, CALayoutRect& out);
// The body: the page rectangle less the margins (exchanged by the mirror mode on a paper whose
// parity bit is set; an unknown mirror mode applies none), then moved for the grid forms;
// false for an unknown split mode.
[[nodiscard]] bool ComputeBodyRect(const CAPageStyleValues& style, bool halfBit, bool paperParity, CALayoutRect& out);

}  // namespace vlk
