#include "control/view/decorations/keisen_row.h"

#include "control/view/decorations/view_keisen.h"

#include <algorithm>
#include <functional>
#include <span>

#include "control/layout/line_cell_shading.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_interface.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_piece_enumerator.h"
#include "control/textstore/char_format.h"

namespace vlk {

namespace {

constexpr int32_t kPlainKind = 1;

CALayoutLine* CurrentLine(CALayoutCommonInterface& layout, CAAreaLayout** area) {
    if (layout.Level() != walk_level::kLine) return nullptr;
    CALayoutObject* object = layout.CurrentObject();
    // A draft line placed on its own stands on its area without a layout object.
    const auto* placed = object == nullptr ? dynamic_cast<const CALayoutPlacedLine*>(&layout) : nullptr;
    CAAreaLayout* owner = object != nullptr ? object->GetAreaLayout() : placed != nullptr ? placed->Area() : nullptr;
    if (owner == nullptr) return nullptr;
    if (area != nullptr) *area = owner;
    return owner->GetLine(layout.LineIndex());
}

// A line's record: kind from its style; style 0, which the rows' grids give plain lines, is a
// single line. A line in the background colour is a null ruled line.
KeisenRuleRecord RuleOf(int16_t style, uint32_t colour, uint32_t back, int32_t span) {
    KeisenRuleRecord rule;
    rule.span = span;
    rule.kind = style == 0 ? kPlainKind : style > 0 && style <= 16 ? style : 0;
    rule.colour = colour;
    rule.null = back != 0;
    return rule;
}

}  // namespace

KeisenCellSource CellSourceOf(const CALineCellShading& shading) {
    KeisenCellSource source;
    if (!shading.IsSet()) return source;
    source.shaded = true;
    SplitPattern(shading.Pattern, source.style, source.shade);
    // An unset colour is no colour: the cell takes the character colour.
    source.colour = shading.Colour == CALineCellShading::kUnsetColour ? 0 : shading.Colour;
    return source;
}

void ReadKeisenRules(std::span<const LineGridEntry> entries, const std::function<int32_t(int32_t)>& xOf,
                     KeisenRowRecords& out) {
    // The pieces come in x order: each position's verticals, then the top runs and the bottom
    // runs (a run ends where a corner mark closes it).
    CKeisenPieceEnumerator pieces;
    if (pieces.Build(entries) == 0) return;  // memory ran short: the row draws what it has
    KeisenVerticalPiece vertical;
    while (pieces.NextVertical(vertical) != 0) {
        const int32_t span = vertical.Type == KeisenVerticalPiece::kUpperHalf ? 1 : 2;
        out.verticals.push_back(RuleOf(vertical.Style, vertical.Color, vertical.Back, span));
        out.verticals.back().x = xOf(vertical.Position);
    }
    KeisenHorizontalRun run;
    while (pieces.NextRun(run) != 0) {
        const int32_t span = run.Type == KeisenHorizontalRun::kTopEdge ? 1 : 2;
        KeisenRuleRecord rule = RuleOf(run.Style, run.Color, run.Back, span);
        rule.x = xOf(run.Start);
        rule.endX = xOf(run.End);
        // A corner mark at an end: bit 0 joins the vertical above, bit 1 the one below.
        rule.startFlag = run.StartMark != 0;
        rule.startJoint = static_cast<uint8_t>(run.StartMark & 3);
        rule.endFlag = run.EndMark != 0;
        rule.endJoint = static_cast<uint8_t>(run.EndMark & 3);
        out.horizontals.push_back(rule);
    }
    std::stable_sort(out.horizontals.begin(), out.horizontals.end(),
                     [](const KeisenRuleRecord& a, const KeisenRuleRecord& b) { return a.x < b.x; });
}

KeisenRowLines ReadKeisenRowLines(CALayoutCommonInterface& layout) {
    const CALayoutLine* line = CurrentLine(layout, nullptr);
    if (line == nullptr) return {};
    const int32_t upper = line->Y;
    const int64_t extent = std::max<int64_t>(int64_t{line->SpaceBefore} + line->Height, line->GetAdvance());
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {upper, clamp(int64_t{upper} + line->SpaceBefore), clamp(upper + extent)};
}

int ReadKeisenRow(CALayoutCommonInterface& layout, KeisenRowRecords& out) {
    out = {};
    CAAreaLayout* area = nullptr;
    const CALayoutLine* line = CurrentLine(layout, &area);
    if (line == nullptr || line->Cells == nullptr || line->Cells->Cells.empty()) return 0;
    CTextStore* store = area->Table().TextStore();
    std::vector<LineGridEntry> entries;
    if (store == nullptr || !ReadLineGridItem(*store, line->StartPos(), -1, entries)) return 0;
    const auto xOf = [&](int32_t half) { return layout.GetInlineOffset(half); };
    ReadKeisenRules(entries, xOf, out);
    for (const auto& cell : line->Cells->Cells) {
        KeisenCellSource source = CellSourceOf(GetCellShading(area->Table(), *cell));
        source.firstX = xOf(cell->LeftColumn);
        source.lastX = xOf(cell->RightColumn);
        source.firstKind = (cell->CellFlags & cell_flag::kStartsHere) != 0;
        out.cells.push_back(source);
    }
    out.baseCharSize = layout.GetCharHeight();
    return 1;
}

int RowHasFirstKindCell(CALayoutCommonInterface& layout) {
    const CALayoutLine* line = CurrentLine(layout, nullptr);
    if (line == nullptr || line->Cells == nullptr) return 0;
    for (const auto& cell : line->Cells->Cells) {
        if ((cell->CellFlags & cell_flag::kStartsHere) != 0) return 1;
    }
    return 0;
}

}  // namespace vlk
