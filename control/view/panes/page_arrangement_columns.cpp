/*
 * Places papers in columns that start at the right and go left into negative x, mirroring what the
 * row form does from the top down. A column's position is its right edge, so its left edge is
 * position minus breadth, and both fall from one column to the next; the searches and loop tests
 * therefore compare the other way round. Extents are returned as lengths to the left, by
 * subtracting x from the gap.
 */
#include "control/view/panes/page_arrangement.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The column's left edge.
int64_t ColumnLeft(const CPageRow& column) { return int64_t{column.position} - column.breadth; }

}  // namespace

bool CColumnArrangement::NextRowPosition(int32_t& position) const {
    // With outer margin 250, gap 500 and papers 21000 wide, right edges lie at -250 and at -250 -
    // 21000 - 500 = -21750.
    const int64_t next = rows_.empty() ? -int64_t{params_.outerMarginX} : ColumnLeft(rows_.back()) - params_.gapX;
    if (!FitsInt32(next)) return false;
    position = static_cast<int32_t>(next);
    return true;
}

CALayoutRect CColumnArrangement::SlotRect(const CPageRow& column, const PaperSlot& slot) const {
    return {plat::SaturateInt32(int64_t{column.position} - slot.width), slot.position, column.position,
            plat::SaturateInt32(int64_t{slot.position} + slot.height)};
}

int CColumnArrangement::EnsureRowsTo(int32_t x) {
    // The reach is half a gap left of the last column, or 0 with no columns, so x right of 0 needs
    // none built.
    const auto reach = [&] { return rows_.empty() ? 0 : ColumnLeft(rows_.back()) - params_.gapX / 2; };
    int64_t left = reach();
    if (left < x) return 1;
    while (left >= x && AppendRow() != 0) left = reach();
    return x >= left ? 1 : 0;
}

void CColumnArrangement::CollectPapers(const CALayoutRect& rect, std::vector<int32_t>& papers) {
    papers.clear();
    EnsureRowsTo(rect.Left);
    // Columns lying wholly at or beyond the rectangle's right edge come first in the list and are
    // skipped.
    const int32_t first = LastWhere(rows_.size(), [&](size_t i) { return ColumnLeft(rows_[i]) >= rect.Right; }) + 1;
    for (size_t i = static_cast<size_t>(first); i < rows_.size() && rows_[i].position >= rect.Left; ++i) {
        const std::vector<PaperSlot>& slots = rows_[i].slots;
        int32_t s = LastWhere(slots.size(), [&](size_t j) { return slots[j].position <= rect.Bottom; });
        for (; s >= 0 && int64_t{slots[s].position} + slots[s].height >= rect.Top; --s) papers.push_back(slots[s].paper);
    }
    SortPapers(papers);
}

int CColumnArrangement::PaperAtPoint(int32_t x, int32_t y, int32_t& paper) {
    EnsureRowsTo(x);
    // Columns run right to left: the last one whose right edge is at or right of x.
    const int32_t column = LastWhere(rows_.size(), [&](size_t i) { return rows_[i].position >= x; });
    if (column < 0) return 0;
    const std::vector<PaperSlot>& slots = rows_[column].slots;
    const int32_t s = LastWhere(slots.size(), [&](size_t j) { return slots[j].position <= y; });
    if (s < 0) return 0;
    paper = slots[s].paper;
    return SlotRect(rows_[column], slots[s]).Holds(x, y) ? 1 : 0;
}

// Columns grow to the left: the extent reaches a gap left of the rectangle.
int32_t CColumnArrangement::ExtentPast(const CALayoutRect& rect) const {
    // A left edge of -21250 with gap 500 gives an extent of 21750.
    return plat::SaturateInt32(int64_t{params_.gapX} - rect.Left);
}

int32_t CColumnArrangement::GetRowsExtent() {
    if (rows_.empty() && AppendRow() == 0) return params_.gapX;
    return plat::SaturateInt32(int64_t{params_.gapX} - ColumnLeft(rows_.back()));
}

}  // namespace vlk
