#pragma once
// The page margins behind a ruler's margin markers: where the caret's page and its body lie,
// how far a dragged margin edge may go, and the margin a drop writes into the page's
// page-layout style or the document page layout (one undo step of the style sheet).
//
// Margins are dragged for the body text of a page that has its paper to itself, and only at the
// page body's own edges: an edge between two columns (a column gap) and the edges of split
// papers, layout boxes and headers and footers are no margins here (the gauge refuses them).

#include <cstdint>
#include <utility>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CALayoutManager;
class CLayoutStyleSheet;

struct RulerPageFrame {
    CALayoutRect page;   // the page on its paper
    CALayoutRect body;   // the page less its margins
    int32_t style = 0;   // the page's page-layout style; 0 or -1: the document page layout
};

// The frame of a page on a paper of its own; false for a split paper or a page the layout
// cannot answer for.
[[nodiscard]] bool ReadRulerPageFrame(CALayoutManager& layout, int32_t page, RulerPageFrame& out);

// Whether another box of the layout kind of `area`'s (a column of the same text) stands on the
// page beyond the area's start edge (`startEdge`) or end edge along the ruler: the edge then
// lies between two columns, where no margin is.
[[nodiscard]] bool HasColumnBeyond(CALayoutManager& layout, int32_t page, int32_t kind, const CALayoutRect& area,
                                   bool verticalRuler, bool startEdge);

// The margin fields of a page layout, in record order.
namespace page_margin {
inline constexpr int32_t kTop = 0;
inline constexpr int32_t kBottom = 1;
inline constexpr int32_t kLeft = 2;
inline constexpr int32_t kRight = 3;
}  // namespace page_margin

struct PageMarginEdit {
    int32_t field = page_margin::kTop;
    int32_t value = 0;
    friend bool operator==(const PageMarginEdit&, const PageMarginEdit&) = default;
};

// The narrowest body a margin drag leaves, in layout units (10 mm).
inline constexpr int32_t kNarrowestBody = 1000;

// The margin a drop of an edge (`startEdge`: top or left) at `point` (page coordinate along the
// ruler) writes: the distance from the page's edge on that side, at least 0.
PageMarginEdit MarginOfDrop(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, int32_t point);

// Where (page coordinates along the ruler) a dragged edge may go: from the page's edge on its
// side to the narrowest body short of the body's other edge.
std::pair<int32_t, int32_t> MarginLimits(const RulerPageFrame& frame, bool verticalRuler, bool startEdge);

// Writes the margin into the page-layout style `style` (when it is one) or the document page
// layout, as one undo step; false when the style sheet refuses the new layout.
[[nodiscard]] bool WritePageMargin(CLayoutStyleSheet& styles, int32_t style, const PageMarginEdit& edit);

}  // namespace vlk
