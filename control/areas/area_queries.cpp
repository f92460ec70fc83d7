/*
 * Answers questions about an area from its descriptor alone, without opening a context: writing
 * direction, margins, footnote layout and paper. The descriptor's kind selects the source, and its
 * fields then name a page style, a decoration record or a layout box. Values a page style leaves
 * at the unset marker fall back to the document page layout. The direction and margin queries
 * share QueriedDecorationRecord, so they agree on where a decoration sits.
 */
#include "control/areas/area_queries.h"

#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/frame_box_source.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "platform/util/word_packing.h"

namespace vlk {
namespace {

// The page style descriptor word B names; null for 0, 0xFFFF and an id the sheet does not hold.
const CPageLayoutStyle* PageStyleOfDescriptor(const CLayoutStyleSheet& sheet, const AreaDescriptor& area) {
    // Only the low 16 bits of B count as the id.
    const uint16_t id = static_cast<uint16_t>(area.B);
    if (id == 0 || id == unset_marker::kWord) return nullptr;
    return sheet.FindPageStyleRecord(id);
}

// The style's flow wins unless it is unset or there is no style; only flow 1 counts as vertical.
bool PageWritesVertically(const CPageLayoutStyle* style, const CDocPageLayout& doc) {
    const uint8_t flow = style != nullptr && style->TextFlow != unset_marker::kByte ? style->TextFlow : doc.TextFlow;
    return flow == 1;
}

// The decoration record of a kind-2 descriptor and its placement as the queries read it: record C
// of page style B, or of the document page layout. For the page-number area of a page style
// the page style's own record 0 while it sets its text flow, else the document's record 0 with
// the sides read as bottom and top. Null for an index outside 0-8.
const CHeaderFooterRecord* QueriedDecorationRecord(const CLayoutStyleSheet& sheet, const AreaDescriptor& area,
                                                   int32_t& placement) {
    // Checked before C indexes either record array. The placement is left unwritten in this case,
    // so callers must test the result before relying on it.
    if (area.C < 0 || area.C >= CHeaderFooterRecord::kAreaCount) return nullptr;
    const CDocPageLayout& doc = sheet.DocPageLayout();
    const CPageLayoutStyle* style = PageStyleOfDescriptor(sheet, area);
    const CHeaderFooterRecord* record = &doc.HeaderFooter[area.C];
    bool sidesAsTopAndBottom = false;
    // A decoration other than 0 comes straight from the style, with no test for unset values. Only
    // record 0 can fall back to the document's record.
    if (style != nullptr && area.C != 0) {
        record = &style->HeaderFooter[area.C];
    } else if (style != nullptr) {
        if (style->TextFlow != unset_marker::kByte) {
            record = &style->HeaderFooter[0];
        } else {
            sidesAsTopAndBottom = true;
        }
    }
    placement = record->Position;
    // Only the caller's placement is changed, never the stored record. The result is neither left
    // nor right, so such an area is reported as horizontal and its margins go to top and bottom.
    if (sidesAsTopAndBottom && placement == CHeaderFooterRecord::kLeft) placement = CHeaderFooterRecord::kBottom;
    if (sidesAsTopAndBottom && placement == CHeaderFooterRecord::kRight) placement = CHeaderFooterRecord::kTop;
    return record;
}

bool PlacedAtASide(int32_t placement) {
    return placement == CHeaderFooterRecord::kLeft || placement == CHeaderFooterRecord::kRight;
}

// The box id is the low half of A. No frame source gives null, which the callers answer with
// horizontal writing or zero margins.
const CFrameTextFormat* DescriptorBoxRecord(const IFrameBoxSource* frames, const AreaDescriptor& area) {
    return frames != nullptr ? frames->GetFrameBoxRecord(plat::LowHalf(area.A)) : nullptr;
}

}  // namespace

int32_t IsAreaVertical(const CLayoutStyleSheet& sheet, const IFrameBoxSource* frames, const AreaDescriptor& area) {
    switch (area.Kind) {
        case AreaDescriptor::kBody:
        case AreaDescriptor::kFootnote:
            return PageWritesVertically(PageStyleOfDescriptor(sheet, area), sheet.DocPageLayout()) ? 1 : 0;
        case AreaDescriptor::kDecoration: {
            int32_t placement = 0;
            // The record is looked up first because that call fills in the placement. A
            // decoration's direction follows from the side it sits on, not from a text flow of its
            // own.
            return QueriedDecorationRecord(sheet, area, placement) != nullptr && PlacedAtASide(placement) ? 1 : 0;
        }
        case AreaDescriptor::kLayoutBox: {
            const CFrameTextFormat* box = DescriptorBoxRecord(frames, area);
            // The box's own flow decides; the page's direction is not consulted.
            return box != nullptr && box->TextFlow == 1 ? 1 : 0;
        }
        default:
            return 0;
    }
}

PageMargins GetAreaMargins(const CLayoutStyleSheet& sheet, const IFrameBoxSource* frames, const AreaDescriptor& area) {
    PageMargins margins;
    switch (area.Kind) {
        case AreaDescriptor::kBody: {
            const CPageLayoutStyle* style = PageStyleOfDescriptor(sheet, area);
            // The top margin decides for all five: once it is set, the other four are taken from
            // the style as they stand and are not checked one by one.
            if (style != nullptr && style->TopMargin != unset_marker::kLong) {
                return {style->TopMargin, style->BottomMargin, style->LeftMargin, style->RightMargin,
                        style->CenterMargin};
            }
            const CDocPageLayout& doc = sheet.DocPageLayout();
            return {doc.TopMargin, doc.BottomMargin, doc.LeftMargin, doc.RightMargin, doc.CenterMargin};
        }
        case AreaDescriptor::kDecoration: {
            int32_t placement = 0;
            const CHeaderFooterRecord* record = QueriedDecorationRecord(sheet, area, placement);
            if (record == nullptr) return margins;
            // Indexed by placement, each row naming the side that takes Margin and the opposite
            // side that takes DecoValue16. Placement 1, for example, puts Margin in Bottom and
            // DecoValue16 in Top. The row order must match the position constants.
            int32_t* sides[][2] = {{&margins.Top, &margins.Bottom},
                                   {&margins.Bottom, &margins.Top},
                                   {&margins.Left, &margins.Right},
                                   {&margins.Right, &margins.Left}};
            // Guards the table index; any other placement leaves all margins 0.
            if (placement >= 0 && placement <= CHeaderFooterRecord::kRight) {
                *sides[placement][0] = record->Margin;
                *sides[placement][1] = record->DecoValue16;
            }
            return margins;
        }
        case AreaDescriptor::kLayoutBox: {
            const CFrameTextFormat* box = DescriptorBoxRecord(frames, area);
            if (box == nullptr) return margins;
            return {box->FrameValues[0], box->FrameValues[1], box->FrameValues[2], box->FrameValues[3], 0};
        }
        // Footnote areas end here too and get zero margins.
        default:
            return margins;
    }
}

const CDocPageLayout& GetDocFootnoteLayout(const CLayoutStyleSheet& sheet, DocFootnoteLayout* out) {
    const CDocPageLayout& doc = sheet.DocPageLayout();
    // The output is optional. The function returns a reference to the layout and not a copy, so it
    // must not be kept longer than the sheet's layout.
    if (out != nullptr) *out = {doc.FootNote, doc.FootNotePosition, doc.FootNoteNumber, doc.FootNoteMargin};
    return doc;
}

PagePaper GetPageStylePaper(const CLayoutStyleSheet& sheet, const AreaDescriptor& area) {
    const CDocPageLayout& doc = sheet.DocPageLayout();
    // The kind is not looked at: B is read as a page style id for whatever descriptor is passed.
    const CPageLayoutStyle* style = PageStyleOfDescriptor(sheet, area);
    PagePaper paper{{doc.PaperWidth, doc.PaperHeight}, doc.DoublePrint};
    if (style == nullptr) return paper;
    // The width decides for the height as well, so a size is never mixed from two sources. The
    // split is tested separately: a style that sets only DoublePrint keeps the document's paper
    // size.
    if (style->PaperWidth != unset_marker::kLong) paper.Size = {style->PaperWidth, style->PaperHeight};
    if (style->DoublePrint != unset_marker::kByte) paper.Split = style->DoublePrint;
    return paper;
}

}  // namespace vlk
