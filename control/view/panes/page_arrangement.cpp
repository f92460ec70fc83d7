/*
 * Places papers on a surface in rows and answers where a paper lies, which papers a rectangle
 * touches and which paper is at a point. A request first appends the rows it needs, AppendRow
 * taking the start from NextRowPosition and the papers from FillRow, then finds row and slot by
 * binary search, which relies on ascending order. The base class works in sizes along and across a
 * row; the derived form turns them into x and y. Changing a parameter drops the rows, so the next
 * request builds them afresh.
 */
#include "control/view/panes/page_arrangement.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Bounds the fills of one row, so that rows cleared again and again during measuring cannot keep
// AppendRow looping.
constexpr int kMaxRowFills = 11;

}  // namespace

bool CPageArrangement::FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Clears before storing, since the rows were built with the old value; an equal value keeps them
// and gives 0.
int CPageArrangement::Change(int32_t& field, int32_t value) {
    if (field == value) return 0;
    Clear();
    field = value;
    return 1;
}

int CPageArrangement::Change(uint32_t& field, uint32_t value) {
    if (field == value) return 0;
    Clear();
    field = value;
    return 1;
}

int CPageArrangement::SetGaps(int32_t x, int32_t y) {
    if (params_.gapX == x && params_.gapY == y) return 0;
    Clear();
    params_.gapX = x;
    params_.gapY = y;
    return 1;
}

int CPageArrangement::SetOuterMargins(int32_t x, int32_t y) {
    if (params_.outerMarginX == x && params_.outerMarginY == y) return 0;
    Clear();
    params_.outerMarginX = x;
    params_.outerMarginY = y;
    return 1;
}

void CPageArrangement::Clear() {
    // A row being built is a local of AppendRow; it starts again from the rows left here.
    rows_.clear();
    widestRow_ = 0;
    cleared_ = 1;
}

// Fills a row outside rows_ and adds it only when it holds a paper, so slots.back() is valid for
// each stored row. When Clear runs during the fill, the start position and first paper are stale
// and are worked out again: a row meant to start at paper 6 starts at paper 0 once the rows are
// gone.
int CPageArrangement::AppendRow() {
    int result = 0;
    try {
        CPageRow row;
        bool filled = false;
        for (int fill = 0; fill < kMaxRowFills; ++fill) {
            cleared_ = 0;
            const int32_t first = rows_.empty() ? 0 : rows_.back().slots.back().paper;
            // Here first is the last paper placed; the new row starts one after it, which would
            // overflow at the largest index.
            if (!rows_.empty() && first == std::numeric_limits<int32_t>::max()) break;
            filled = NextRowPosition(row.position) && FillRow(row, rows_.empty() ? 0 : first + 1);
            if (!filled || cleared_ == 0) break;
        }
        if (filled) {
            widestRow_ = std::max(widestRow_, row.extent);
            rows_.push_back(std::move(row));
            result = 1;
        }
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    return result;
}

// False only when the first paper itself cannot be measured. With gap 500, wrap 43000 and papers
// 21000 long, the first lies at 250, the second at 250 + 21000 + 500 = 21750 with a reach of 250 +
// 21750 + 21000 = 43000, which still fits; a third would pass the wrap and ends the row.
bool CPageArrangement::FillRow(CPageRow& row, int32_t first) {
    row.slots.clear();
    const int32_t gap = GapAlong();
    const bool spreads = params_.spreadMode != 0;
    // The first paper (or spread) is always placed, half a gap in.
    int32_t paper = first;
    PaperSlot slot;
    bool partnerMissing = false;
    for (;;) {
        if (!papers_.MeasurePaper(paper, params_.keptSides, slot)) {
            if (row.slots.empty()) return false;
            // A spread without its second paper: the row holds the first alone and ends there.
            slot = row.slots.back();
            partnerMissing = true;
            break;
        }
        slot.paper = paper;
        slot.position = gap / 2;
        row.slots.push_back(slot);
        // The first paper of a spread goes round once more, so its partner gets the same position.
        if (!spreads || StartsSpread(paper) == 0 || paper == std::numeric_limits<int32_t>::max()) break;
        ++paper;
    }
    row.extent = plat::SaturateInt32(int64_t{Along(slot)} + gap);
    row.breadth = Across(slot);
    // With firstMultiPaper 1 the row starting at paper 0 ends here, while the row starting at
    // paper 1 may take more.
    if (partnerMissing || params_.firstMultiPaper > first) return true;

    int32_t previousPosition = slot.position;
    int32_t previousAlong = Along(slot);
    while (paper < std::numeric_limits<int32_t>::max()) {
        ++paper;
        const int64_t position = int64_t{previousPosition} + previousAlong + gap;
        if (!FitsInt32(position) || !papers_.MeasurePaper(paper, params_.keptSides, slot)) break;
        const int64_t reach = gap / 2 + position + Along(slot);
        // A spread that does not fit ends the row rather than being split.
        if (reach > params_.wrapExtent) break;
        slot.paper = paper;
        slot.position = static_cast<int32_t>(position);
        row.slots.push_back(slot);
        row.extent = static_cast<int32_t>(reach);
        row.breadth = std::max(row.breadth, Across(slot));
        // The paper after a spread's first paper shares its position.
        if (!spreads || StartsSpread(paper) == 0) {
            previousPosition = slot.position;
            previousAlong = Along(slot);
        }
    }
    return true;
}

bool CPageArrangement::GetPaperRect(int32_t paper, CALayoutRect& rect, CALayoutPoint& offset) {
    if (paper < 0) return false;
    // The paper lies past the built rows: only each new row needs a look, as the earlier ones hold
    // smaller indices.
    if (rows_.empty() || rows_.back().slots.back().paper < paper) {
        while (AppendRow() != 0) {
            if (FindInRow(rows_.back(), paper, rect, offset)) return true;
        }
        return false;
    }
    const int32_t row = LastWhere(rows_.size(), [&](size_t i) { return rows_[i].slots.front().paper <= paper; });
    return row >= 0 && FindInRow(rows_[row], paper, rect, offset);
}

bool CPageArrangement::FindInRow(const CPageRow& row, int32_t paper, CALayoutRect& rect, CALayoutPoint& offset) const {
    const int32_t index = LastWhere(row.slots.size(), [&](size_t i) { return row.slots[i].paper <= paper; });
    if (index < 0 || row.slots[index].paper != paper) return false;
    const PaperSlot& slot = row.slots[index];
    rect = SlotRect(row, slot);
    offset = {slot.bodyX, slot.bodyY};
    return true;
}

int32_t CPageArrangement::GetDocumentHeight() {
    const int32_t paper = papers_.EndOfTextPaper();
    CALayoutRect rect;
    CALayoutPoint offset;
    if (paper < 0 || !GetPaperRect(paper, rect, offset)) return GetRowsExtent();
    return ExtentPast(rect);
}

void CPageArrangement::GetEntryPapers(int32_t paper, std::vector<int32_t>& papers) {
    papers.assign(1, paper);
    if (params_.spreadMode == 0) return;
    const PaperSpread spread = papers_.SpreadOf(paper);
    if (spread.first < 0) return;
    // Both papers of the spread, whichever of them the entry is: never one paper twice.
    papers = spread.firstDrawnFirst != 0 ? std::vector<int32_t>{spread.first, spread.second}
                                         : std::vector<int32_t>{spread.second, spread.first};
}

void CPageArrangement::SortPapers(std::vector<int32_t>& papers) { std::sort(papers.begin(), papers.end()); }

// ---- row form ----

namespace {

int64_t RowBottom(const CPageRow& row) { return int64_t{row.position} + row.breadth; }

}  // namespace

// With outer margin 250, gap 500 and papers 29700 high, rows start at 250 and at 250 + 29700 + 500
// = 30450. A start beyond 32 bits ends the building just as the end of the document does.
bool CRowArrangement::NextRowPosition(int32_t& position) const {
    const int64_t next = rows_.empty() ? params_.outerMarginY : RowBottom(rows_.back()) + params_.gapY;
    if (!FitsInt32(next)) return false;
    position = static_cast<int32_t>(next);
    return true;
}

CALayoutRect CRowArrangement::SlotRect(const CPageRow& row, const PaperSlot& slot) const {
    return {slot.position, row.position, plat::SaturateInt32(int64_t{slot.position} + slot.width),
            plat::SaturateInt32(int64_t{row.position} + slot.height)};
}

// Builds on once y reaches the middle of the gap below the last row: with bottom 29950 and gap
// 500, y 30199 adds nothing and gives 0, being past the bottom, while 30200 asks for the next row.
int CRowArrangement::EnsureRowsTo(int32_t y) {
    while (rows_.empty() || y >= RowBottom(rows_.back()) + params_.gapY / 2) {
        if (AppendRow() == 0) break;
    }
    return !rows_.empty() && RowBottom(rows_.back()) > y ? 1 : 0;
}

void CRowArrangement::CollectPapers(const CALayoutRect& rect, std::vector<int32_t>& papers) {
    papers.clear();
    EnsureRowsTo(rect.Bottom);
    const int32_t first = LastWhere(rows_.size(), [&](size_t i) { return RowBottom(rows_[i]) <= rect.Top; }) + 1;
    for (size_t i = static_cast<size_t>(first); i < rows_.size() && rows_[i].position <= rect.Bottom; ++i) {
        const std::vector<PaperSlot>& slots = rows_[i].slots;
        int32_t s = LastWhere(slots.size(), [&](size_t j) { return slots[j].position <= rect.Right; });
        // Walks back from the last slot starting within the right edge until one ends left of the
        // rectangle; a row's papers come out in descending order, hence the sort.
        for (; s >= 0 && int64_t{slots[s].position} + slots[s].width >= rect.Left; --s) papers.push_back(slots[s].paper);
    }
    SortPapers(papers);
}

// A point in the gap right of a paper gives that paper with 0; above the first row or left of the
// row's first slot, paper stays unchanged.
int CRowArrangement::PaperAtPoint(int32_t x, int32_t y, int32_t& paper) {
    EnsureRowsTo(y);
    const int32_t row = LastWhere(rows_.size(), [&](size_t i) { return rows_[i].position <= y; });
    if (row < 0) return 0;
    const std::vector<PaperSlot>& slots = rows_[row].slots;
    const int32_t s = LastWhere(slots.size(), [&](size_t j) { return slots[j].position <= x; });
    if (s < 0) return 0;
    paper = slots[s].paper;
    return SlotRect(rows_[row], slots[s]).Holds(x, y) ? 1 : 0;
}

int32_t CRowArrangement::ExtentPast(const CALayoutRect& rect) const {
    return plat::SaturateInt32(int64_t{rect.Bottom} + params_.gapY);
}

int32_t CRowArrangement::GetRowsExtent() {
    if (rows_.empty() && AppendRow() == 0) return params_.gapY;
    return plat::SaturateInt32(int64_t{params_.gapY} + RowBottom(rows_.back()));
}

}  // namespace vlk
