#pragma once
// The text drawer of the draft view: paints one band of the draft column of a text area (the
// main text or the footnote text) onto a canvas whose logical coordinates are the draft
// coordinates (x the inline offset, y the draft y) moved by the canvas corner. It fills the
// band's background and, for every line of the band, draws the rules between the lines
// (draft_separators.h), a region mark's band instead of the line (draft_mark_band.h), and the
// text and a table row's ruled lines of every line whose paragraph is shown (folded and hidden
// paragraphs take no room and draw nothing), each line's text standing in its draft band; then
// the ruled-line objects (diagonals, braces) whose text lies in the band and the anchor marks of
// the figure frames anchored there (draft_frame_anchors.h). The draft sheets make one for each
// paint.

#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "control/view/print/draft_mark_band.h"

namespace vlk {

class CALayoutDraftInterface;
class CALayoutManager;
struct CDraftBlockCanvas;
struct CRuledObjectRequest;

// What a paint drew.
struct CDraftPaintResult {
    std::vector<int32_t> lines;  // the lines whose text was drawn, in order
    std::vector<int32_t> bands;  // the lines that showed a mark band, in order
    int32_t diagrams = 0;        // the ruled-line objects drawn
    int32_t anchors = 0;         // the frame-anchor marks drawn
    int32_t widestRight = 0;     // the largest right edge the text reached (draft x)
};

class CDraftTextDrawer {
public:
    CDraftTextDrawer(CALayoutManager& manager, const CDraftBlockCanvas& draw) : manager_(manager), draw_(draw) {}

    // The row of panes the mark bands run across; none by default (bands of no width).
    void SetMarkRow(const CDraftMarkRow& row) { markRow_ = row; }
    // The text (and the mark bands) of the band is drawn by another pass of the same paint
    // request: while the current block hides text the band's other classes draw all the same.
    void SetTextPassed(bool passed) { textPassed_ = passed; }

    // Paints the band `rect` (draft coordinates; a line whose draft y is the band's bottom is
    // still drawn, the next one not) of area 0 (main text) or 1 (footnotes). In the main text
    // the papers of the pages the band meets are laid out first, the search starting at
    // startPage. Nothing is drawn while the current block hides text (lineFlags bit 0x8), unless
    // the text was passed to another pass; ruled-line objects only while the block shows them
    // (lineFlags bit 0x20).
    CDraftPaintResult Paint(const CALayoutRect& rect, int16_t areaId, int32_t startPage);
    // Draws again, with the request's colours, line and knobs switches, the ruled-line objects
    // whose text lies in the band (as Paint finds them, nothing while the current block hides
    // them), over what the canvas shows. Answers how many objects the request named.
    int32_t RedrawObjects(const CALayoutRect& rect, int16_t areaId, int32_t startPage,
                          const CRuledObjectRequest& request);

private:
    // What of the walk's current line the band asks for (draft_line_part): a line wholly above
    // the band its ruled lines, which may reach down into it, and its text only when its
    // characters may stand out of its band (characters with their own metrics).
    static uint32_t LineParts(const CALayoutDraftInterface& walk, const CALayoutRect& rect);
    // The ruled-line objects whose text lies from the walk's first visible line to lastLine,
    // each drawn with the request (null: as the objects draw themselves). Answers how many the
    // request named.
    int32_t DrawObjects(CALayoutDraftInterface& walk, int32_t lastLine, const CRuledObjectRequest* request);

    CALayoutManager& manager_;
    const CDraftBlockCanvas& draw_;
    CDraftMarkRow markRow_;
    bool textPassed_ = false;
};

}  // namespace vlk
