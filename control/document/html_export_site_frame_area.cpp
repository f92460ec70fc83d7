// CHtmlExportSiteProvider's page-builder section, the page layout's part
// (html_export_site_provider.h): a snapshot of a floating frame's box and the laid-out lines of
// the text box it lies over, for the export's frame placement, and the end of the laid-out
// footnote text. The layout is complete by then (CompleteLayout), so nothing is laid out here.

#include <algorithm>
#include <climits>

#include "control/document/document_model.h"
#include "control/document/html_export_site_provider.h"
#include "control/html/html_frame_placement.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr char16_t kFrameAreaParamHeaderEnd = 0x1D;

// The text box that holds the frame's anchor line: the box's parent, or for a frame standing
// on its page the column of that page that shows the line.
const CALayoutObject* FrameAreaAnchorBox(CALayoutManager& layout, int32_t frame, const CALayoutObject& box) {
    if (const CALayoutObject* parent = box.GetParent(); parent != nullptr && parent->GetAreaLayout() != nullptr) {
        return parent;
    }
    int32_t line = -1;
    CALayoutKey key;
    if (layout.GetFrameAnchorBox(frame, line, key) == 0) return nullptr;
    const int32_t page = layout.GetPageOfObject(&box);
    return page >= 0 ? layout.FindObjectOnPage(page, key) : nullptr;
}

// The frame's rectangle relative to the text box, turned for vertical writing: there the
// inline axis runs down from the box's top and the block axis left from its right edge.
HtmlAreaRect FrameAreaRect(const CALayoutObject& box, const CALayoutObject& anchor) {
    const CALayoutRect origin = anchor.GetInnerRect();
    CALayoutRect rect = box.GetAbsoluteRect();
    rect.Offset(-origin.Left, -origin.Top);
    if (anchor.IsVerticalWriting() == 0) return {rect.Left, rect.Top, rect.Right, rect.Bottom};
    const int32_t width = anchor.GetRect().Width() + 1;
    return {rect.Top, width - rect.Right, rect.Bottom, width - rect.Left};
}

// The kind of the field whose parameter text holds the position; 0xFFFF outside any field.
uint16_t FrameAreaFieldKind(CTextFieldAccess& fields, int32_t position) {
    const int32_t start = fields.FindFieldOfParamText(position);
    return start >= 0 ? fields.GetFieldKind(start) : uint16_t{0xFFFF};
}

// The line's items as the placement reads them; the line table's items of the line loaded.
void FrameAreaItems(CALineTable& table, const CALayoutLine& line, HtmlLaidLine& out) {
    CALineItemArray* items = table.ItemArray.get();
    CTextStore* store = table.TextStore();
    CTextFieldAccess* fields = table.FieldAccess();
    if (items == nullptr) return;
    out.Items.reserve(static_cast<size_t>(std::max(items->ItemCount, 0)));
    for (int32_t i = 0; i < items->ItemCount; ++i) {
        const CALineItem* item = items->GetItem(i);
        if (item == nullptr) break;
        HtmlLaidItem laid;
        laid.Position = item->Pos;
        laid.Left = item->X;
        laid.Flags = item->Flags;
        if (item->Pos >= 0) {
            // Only items nested in a field are looked up: the nesting depth says so.
            if (fields != nullptr && int64_t{line.Depth} + item->RunSum > 0) {
                laid.FieldKind = FrameAreaFieldKind(*fields, item->Pos);
            }
            laid.AfterParamEnd = store != nullptr && item->Pos > 0 && store->GetChar(item->Pos - 1) == kFrameAreaParamHeaderEnd;
        }
        out.Items.push_back(laid);
    }
}

// One laid-out line in the text box's coordinates. Its foot is where the next line starts; a
// line of a ruled-line table is its own band, whose middle decides.
HtmlLaidLine FrameAreaLine(const CALayoutLine& line) {
    HtmlLaidLine out;
    out.Ruled = line.Cells != nullptr;
    out.Top = line.Y;
    out.Height = plat::SaturateInt32(int64_t{line.Height} + line.SpaceBefore);
    const int64_t advance = int64_t{line.GetNextLineTop()} - line.Y;
    out.Spacing = plat::SaturateInt32(advance - out.Height);
    out.FullAdvance = plat::SaturateInt32(advance);
    out.Start = std::max(line.StartPos(), 0);
    // At the line's end a frame goes before the break that ends it.
    const bool endsAtBreak = !line.Segments.empty() && (line.Segments.back().Flags & segment_flag::kEndsAtBreak) != 0;
    out.End = std::max(line.NextStart - (endsAtBreak ? 1 : 0), out.Start);
    if (out.Ruled) {
        for (const CALineSegment& segment : line.Segments) {
            if (segment.Cell == kNone16 || segment.IsSkipped() || segment.StartPos < 0) continue;
            const int32_t right = plat::SaturateInt32(int64_t{segment.FrameLeft} + segment.FrameWidth);
            out.Segments.push_back({segment.FrameLeft, right, segment.StartPos});
        }
    }
    return out;
}

}  // namespace

bool CHtmlExportSiteProvider::ReadFrameArea(int32_t frame, HtmlFrameArea& area) {
    CALayoutManager* layout = model_.GetLayoutManager();
    if (layout == nullptr || frame < 0) return false;
    const CALayoutKey key = layout->MakeFrameKey(frame);
    const CALayoutObject* box = key.Kind != 0 ? layout->FindFrameObjectAnywhere(key) : nullptr;
    const CALayoutObject* anchor = box != nullptr ? FrameAreaAnchorBox(*layout, frame, *box) : nullptr;
    CAAreaLayout* text = anchor != nullptr ? anchor->GetAreaLayout() : nullptr;
    const int32_t first = anchor != nullptr ? anchor->GetFirstLine() : -1;
    const int32_t last = anchor != nullptr ? std::min(anchor->GetLastLine(), text != nullptr ? text->GetLastLineIndex() : -1) : -1;
    if (text == nullptr || first < 0 || last < first) return false;
    area = HtmlFrameArea{};
    area.Frame = FrameAreaRect(*box, *anchor);
    if (const CALayoutLine* line = text->GetLine(box->GetAnchorLine())) area.AnchorLineRuled = line->Cells != nullptr;
    CALineTable& table = text->Table();
    area.Lines.reserve(static_cast<size_t>(last - first + 1));
    for (int32_t n = first; n <= last; ++n) {
        const CALayoutLine* line = text->GetLine(n);
        if (line == nullptr || line->NextStart < 0) continue;
        HtmlLaidLine laid = FrameAreaLine(*line);
        if (table.LoadLine(n, 1, 0) == 1) FrameAreaItems(table, *line, laid);
        area.Lines.push_back(std::move(laid));
    }
    return true;
}

int32_t CHtmlExportSiteProvider::LaidOutFootnoteEnd() {
    CALayoutManager* layout = model_.GetLayoutManager();
    CAAreaLayout* footnotes = layout != nullptr ? layout->GetFootnoteArea() : nullptr;
    if (footnotes == nullptr) return 0;
    for (int32_t n = footnotes->GetLastLaidOutLine(); n >= 0; --n) {
        const CALayoutLine* line = footnotes->GetLine(n);
        if (line != nullptr && line->NextStart >= 0) return line->NextStart;
    }
    return 0;
}

}  // namespace vlk
