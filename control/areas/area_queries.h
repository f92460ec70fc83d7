#pragma once
// Questions about an area that the layout asks of the document without making a context: its
// writing direction and margins from the descriptor, the document's footnote layout and the
// paper of a page style. A page-style id the style sheet does not hold, or a frame without a
// box record, answers from the document page layout (or with zeros): no missing record is read.

#include <cstdint>

#include "control/areas/area_geometry.h"
#include "control/textstore/area_descriptor.h"

namespace vlk {

class CLayoutStyleSheet;
class IFrameBoxSource;
struct CDocPageLayout;

// 1 when the area writes vertically: the box record's flow for a layout box (kind 3), the
// text flow of page style B for the body and the footnote area (kinds 0 and 1), a side
// placement for a decoration area (kind 2); 0 for other kinds. frames may be null.
int32_t IsAreaVertical(const CLayoutStyleSheet& sheet, const IFrameBoxSource* frames, const AreaDescriptor& area);

// The five margins of the area: those of page style B for the body (by the body's rule: all
// from the page style when it sets its top margin, else the document's); the record's Margin
// and far margin on its side and the opposite one for a decoration area; the inner margins of
// a layout box; zeros for other kinds.
PageMargins GetAreaMargins(const CLayoutStyleSheet& sheet, const IFrameBoxSource* frames, const AreaDescriptor& area);

// The document page layout's footnote settings.
struct DocFootnoteLayout {
    uint8_t Shown = 0;
    uint8_t Position = 0;
    uint8_t Numbering = 0;
    int32_t Margin = 0;
};
// Fills out when given; returns the document page layout.
const CDocPageLayout& GetDocFootnoteLayout(const CLayoutStyleSheet& sheet, DocFootnoteLayout* out);

struct PagePaper {
    AreaSize Size;
    int32_t Split = 0;  // 0 whole sheet, 1 left and right halves, 2 top and bottom halves
};
// The paper of page style B (descriptor word B, 16-bit; 0, 0xFFFF or an id the sheet does not
// hold: the document page layout's). Fields the page style leaves unset come from the
// document page layout.
PagePaper GetPageStylePaper(const CLayoutStyleSheet& sheet, const AreaDescriptor& area);

}  // namespace vlk
