#pragma once
// The page layout behind a ruler's margin markers: where the caret's page, its paper and its
// body lie, which value an edge of the body text stands for (a margin; between two columns of
// a column section the columns' gap; where a split paper's two pages meet the gap between
// them), how far a dragged edge may go, and what a drop writes into the page's page-layout
// style or the document page layout (one undo step of the style sheet). The text of a layout
// box has its box's text distances behind the markers instead.

#include <cstdint>
#include <utility>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CALayoutManager;
class CFrameController;
class CLayoutStyleSheet;
class IFrameBoxSource;

struct RulerPageFrame {
    CALayoutRect page;   // the page on its paper (a split paper's half)
    CALayoutRect body;   // the page less its margins
    CALayoutRect paper;  // the whole paper
    int32_t splitMode = 0;  // CAPageStyleValues' split mode of the page's style
    int32_t style = 0;   // the page's page-layout style; 0 or -1: the document page layout
    int32_t columns = 1;  // the columns of the caret's column section (1 outside one)
    int32_t column = 0;   // the caret's column among them
};

// The frame of a page, with the column of the caret's layout object `key` on it; false for a
// page the layout cannot answer for.
[[nodiscard]] bool ReadRulerPageFrame(CALayoutManager& layout, int32_t page, const CALayoutKey& key,
                                      RulerPageFrame& out);

// What an edge of the body text stands for.
enum class PageEdgeKind {
    kMargin,     // the page's margin on that side
    kColumnGap,  // between two columns of a section: the gap of sections of that many columns
    kSplit       // where the two pages of a split paper meet: the gap between them
};

// The kind of the start edge (`startEdge`: top or left) or end edge of the body along the ruler;
// `alongText`: the caret text runs along the ruler (its columns stand side by side there).
PageEdgeKind EdgeKindOf(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, bool alongText);

// The margin fields of a page layout, in record order.
namespace page_margin {
inline constexpr int32_t kTop = 0;
inline constexpr int32_t kBottom = 1;
inline constexpr int32_t kLeft = 2;
inline constexpr int32_t kRight = 3;
}  // namespace page_margin

struct PageMarginEdit {
    PageEdgeKind kind = PageEdgeKind::kMargin;
    int32_t field = page_margin::kTop;  // kMargin: the margin written
    int32_t value = 0;
    int32_t columns = 0;                // kColumnGap: the section's columns
    friend bool operator==(const PageMarginEdit&, const PageMarginEdit&) = default;
};

// The narrowest body (or column) a drag leaves, in layout units (10 mm).
inline constexpr int32_t kNarrowestBody = 1000;

// What a drop of an edge at `point` (page coordinate along the ruler) writes: a margin, the
// distance from the page's edge on that side; a column gap, the gap that puts the edge on the
// point with equal columns across the body; a split paper's gap, the one that puts the edge
// there with both pages alike. At least 0.
PageMarginEdit MarginOfDrop(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, bool alongText,
                            int32_t point);

// Where (page coordinates along the ruler) a dragged edge may go: a margin or a split paper's
// gap from the page's edge on its side to the narrowest body short of the body's other edge; a
// column edge between the places of a gap of 0 and of the widest gap that leaves each column the
// narrowest width.
std::pair<int32_t, int32_t> MarginLimits(const RulerPageFrame& frame, bool verticalRuler, bool startEdge, bool alongText);

// Writes the edit into the page-layout style `style` (when it is one) or the document page
// layout, as one undo step; false when the style sheet refuses the new layout. A column gap goes
// into the gap of two- or three-column sections when that is set, else into the general one.
[[nodiscard]] bool WritePageMargin(CLayoutStyleSheet& styles, int32_t style, const PageMarginEdit& edit);

// A layout box around the caret's text: its rectangle on the page and the frame it is.
struct RulerBoxFrame {
    CALayoutRect box;
    int32_t frame = 0;
};

// The box's frame for the caret's layout object `key` on the page; false when it is no layout
// box the layout places there.
[[nodiscard]] bool ReadRulerBoxFrame(CALayoutManager& layout, int32_t page, const CALayoutKey& key, RulerBoxFrame& out);

// Where an edge of the box's text `inner` may go: from the box's edge on its side to the text's
// other edge.
std::pair<int32_t, int32_t> BoxMarginLimits(const RulerBoxFrame& box, const CALayoutRect& inner, bool verticalRuler,
                                            bool startEdge);

// The text distance a drop at `point` writes: from the box's edge on that side, at least 0, in
// the margin fields' order (top, bottom, left, right).
PageMarginEdit BoxMarginOfDrop(const RulerBoxFrame& box, bool verticalRuler, bool startEdge, int32_t point);

// Gives the box its new text distance, as one undo step of the frames, laid out and repainted;
// false when the box refuses it (its text would no longer fit) or is no layout box.
[[nodiscard]] bool WriteBoxMargin(CFrameController& controller, const IFrameBoxSource& frames, int32_t frame,
                                  const PageMarginEdit& edit);

}  // namespace vlk
