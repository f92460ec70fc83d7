/*
 * Marks a line's indents with glyphs. The Draw without arguments gathers positions, base line and
 * glyph size from the loaded line's record and passes them to the other Draw, which can also be
 * called directly with indents from elsewhere. Positions stay in line coordinates until ToDevice
 * converts each one.
 */
#include "control/view/units/view_indent.h"

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/indent_mark_text.h"
#include "control/view/decorations/line_draw_context.h"

namespace vlk {

void CViewIndent::Draw() {
    const CALineItemArray* items = line_.items;
    if (items == nullptr || items->Table == nullptr) return;
    const CALayoutLine* record = items->Table->GetLine(items->LoadedLine);
    if (record == nullptr || record->Segments.empty()) return;
    CLineIndents indents;
    indents.left = record->Segments.front().Left;
    indents.right = record->Segments.back().Right;
    // Y 1000, space before 50 and ascent 200 put the base line at 1250.
    indents.baseline = record->Y + record->SpaceBefore + record->Ascent;
    indents.size = line_.baseCharSize > 0 ? line_.baseCharSize : record->StdHeight;
    Draw(indents);
}

void CViewIndent::Draw(const CLineIndents& indents) {
    if (line_.canvas == nullptr || indents.size <= 0) return;
    bool any = indents.left.has_value() || indents.right.has_value();
    // Only items whose end lies before their start count: start 300 with end 100 is marked, while
    // equal values are not.
    for (const CLineIndents::Item& item : indents.items) any = any || item.end < item.start;
    if (!any) return;
    CIndentMarkText text(indents.size, line_.vertical);
    const auto mark = [&](int32_t along, char16_t glyph, plat::gfx::Colour colour, uint32_t alignment) {
        text.SetAlignment(alignment);
        text.Draw(*line_.canvas, ToDevice(line_, {along, indents.baseline}), glyph, colour);
    };
    for (const CLineIndents::Item& item : indents.items) {
        if (item.end >= item.start) continue;
        mark(item.start, kIndentGlyphStart, item.kind == 1 ? kIndentItemFirst : kIndentItemOther, kIndentMarkAfter);
    }
    // The grey marks come after the items, so they are drawn later where both share a position.
    if (indents.left) mark(*indents.left, kIndentGlyphStart, kIndentGrey, kIndentMarkAfter);
    if (indents.right) mark(*indents.right, kIndentGlyphEnd, kIndentGrey, kIndentMarkBefore);
}

}  // namespace vlk
