#include "control/view/decorations/keisen_row.h"

#include "control/view/decorations/view_keisen.h"

#include <algorithm>
#include <functional>
#include <span>
#include <tuple>

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_line_grid.h"

namespace vlk {

namespace {

constexpr int32_t kPlainKind = 1;

CALayoutLine* CurrentLine(CALayoutCommonInterface& layout, CAAreaLayout** area) {
    CALayoutObject* object = layout.CurrentObject();
    if (object == nullptr || layout.Level() != walk_level::kLine) return nullptr;
    CAAreaLayout* owner = object->GetAreaLayout();
    if (owner == nullptr) return nullptr;
    if (area != nullptr) *area = owner;
    return owner->GetLine(layout.LineIndex());
}

// A line's record: kind from its style; style 0, which the rows' grids give plain lines, is a
// single line. A line in the background colour is a null ruled line.
KeisenRuleRecord RuleOf(const LineGridEntry& entry, int32_t slot, int32_t span) {
    KeisenRuleRecord rule;
    rule.span = span;
    const int16_t style = LineSegmentStyle(entry, slot);
    rule.kind = style == 0 ? kPlainKind : style > 0 && style <= 16 ? style : 0;
    rule.colour = LineSegmentColor(entry, slot);
    rule.null = IsNullLineSegment(entry, slot);
    return rule;
}

}  // namespace

void ReadKeisenRules(std::span<const LineGridEntry> entries, const std::function<int32_t(int32_t)>& xOf,
                     KeisenRowRecords& out) {
    const int32_t count = static_cast<int32_t>(entries.size());
    for (int32_t p = 0; p < count; ++p) {
        const LineGridEntry& entry = entries[static_cast<size_t>(p)];
        if ((entry.Flags & keisen_flag::kUpperVertical) != 0) {
            out.verticals.push_back(RuleOf(entry, kUpperVerticalSegment, 1));
            out.verticals.back().x = xOf(p);
        }
        if ((entry.Flags & keisen_flag::kLowerVertical) != 0) {
            out.verticals.push_back(RuleOf(entry, kLowerVerticalSegment, 2));
            out.verticals.back().x = xOf(p);
        }
    }
    // A horizontal line runs over the consecutive positions that carry it with one style, colour
    // and back-colour switch.
    for (const auto& [bit, slot, span] : {std::tuple{keisen_flag::kTopLine, kTopSegment, 1},
                                          std::tuple{keisen_flag::kBottomLine, kBottomSegment, 2}}) {
        for (int32_t p = 0; p < count;) {
            const LineGridEntry& entry = entries[static_cast<size_t>(p)];
            if ((entry.Flags & bit) == 0) {
                ++p;
                continue;
            }
            KeisenRuleRecord rule = RuleOf(entry, slot, span);
            int32_t end = p + 1;
            while (end < count && (entries[static_cast<size_t>(end)].Flags & bit) != 0 &&
                   LineSegmentStyle(entries[static_cast<size_t>(end)], slot) == LineSegmentStyle(entry, slot) &&
                   LineSegmentColor(entries[static_cast<size_t>(end)], slot) == rule.colour &&
                   IsNullLineSegment(entries[static_cast<size_t>(end)], slot) == rule.null) {
                ++end;
            }
            rule.x = xOf(p);
            rule.endX = xOf(end);
            out.horizontals.push_back(rule);
            p = end;
        }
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
        KeisenCellSource source;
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
