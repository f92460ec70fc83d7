/*
 * Changes or removes ruled lines in existing table rows, within a rectangle given in half
 * positions. Execute takes the rectangle from an operation, RunChangeAction from line numbers and
 * columns; both end in ChangeRange, which picks ChangeBox (the rectangle only), ChangeWhole (lines
 * followed past its edges) or SwitchCorner. Text line n owns half rows 2n and 2n + 1. Rows are
 * worked from the bottom up in a line grid and written back by WriteChangeRow, and the touched
 * half rows decide what is refreshed at the end.
 */
#include "control/tablerows/keisen_change_drawer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/table_para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

uint16_t EdgeSide(int32_t halfRow) { return (halfRow % 2) != 0 ? 2 : 1; }

// The bold and italic settings of a record's switch word (bits 26-29).
constexpr uint32_t kBoldItalicBits = 0x3Cu << 24;
constexpr uint8_t kPatternUnset = 255;
constexpr uint32_t kColorUnset = 0xFFFFFFFF;

}  // namespace

int CKeisenChangeDrawer::Init(CVireonControl& control, IKeisenDrawOperation* operation) {
    if (CKeisenDrawer::Init(control, operation) == 0) return 0;
    if (operation == nullptr) {
        SetDrawFlag(true);
        rangeOnly_ = true;
        return 1;
    }
    // The flag has another sense than in the box drawer: true makes the change methods clear
    // lines, and false makes them set attributes. A null operation above therefore means removal,
    // limited to the range.
    SetDrawFlag(operation->GetCurrentMode() == IKeisenDrawOperation::kModeErase);
    settings_ = operation->GetChangeSettings();
    rangeOnly_ = !settings_.WholeLines;
    return 1;
}

// The first two elements are opposite corners in any order: (9, 4) and (5, 11) become a = (5, 4)
// and b = (9, 11). The kind is checked before Init, so an unsuitable operation leaves the drawer's
// settings untouched.
int CKeisenChangeDrawer::Execute(CVireonControl& control, IKeisenDrawOperation* operation) {
    if (operation == nullptr || operation->GetOperationKind() < IKeisenDrawOperation::kKindBox ||
        operation->GetOperationKind() > IKeisenDrawOperation::kKindChange || Init(control, operation) == 0)
        return 0;
    std::vector<CKeisenLineElement> elements;
    CKeisenHalfPoint p0;
    CKeisenHalfPoint p1;
    if (operation->BuildElements(elements) == 0 || elements.size() < 2 || !CKeisenHalfPoint::FromPos(elements[0].Position, p0) ||
        !CKeisenHalfPoint::FromPos(elements[1].Position, p1)) {
        error_ = kErrorBind;
        return 0;
    }
    if (BindAtStart() == 0) return 0;
    direct_ = false;
    return ChangeRange({std::min(p0.x, p1.x), std::min(p0.y, p1.y)}, {std::max(p0.x, p1.x), std::max(p0.y, p1.y)});
}

int CKeisenChangeDrawer::RunChangeAction(CVireonControl& control, int32_t line1, int32_t x1, int32_t line2, int32_t x2,
                                         const CALayoutKey& key, int32_t page) {
    if (Init(control, nullptr) == 0 || BindAt(key, page) == 0) return 0;
    rangeOnly_ = true;
    const int64_t top = std::max<int64_t>(2 * int64_t{line1} - 1, 0);
    const int64_t bottom = 2 * int64_t{line2} + 1;
    if (bottom > kUnsetStart || x1 > x2 || top > bottom) {
        error_ = kErrorBind;
        return 0;
    }
    direct_ = true;
    return ChangeRange({x1, static_cast<int32_t>(top)}, {x2, static_cast<int32_t>(bottom)});
}

int CKeisenChangeDrawer::ChangeRange(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b) {
    if (CheckLines(a.y / 2, b.y / 2) == 0) return 1;  // not laid out yet: nothing to change
    if (PrepareLines(a, b) == 0) return 0;
    if (operation_ == nullptr && CleanCells(a, b) == 0) return 0;
    if (operation_ != nullptr && operation_->GetCurrentMode() == IKeisenDrawOperation::kModeCorner) return SwitchCorner(a);
    return rangeOnly_ ? ChangeBox(a, b) : ChangeWhole(a, b);
}

int CKeisenChangeDrawer::CleanCells(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b) {
    CAAreaLayout* area = GetAreaLayout();
    CTextAccessor* text = cursor_ != nullptr ? cursor_->GetTextAccessor() : nullptr;
    CTextStore* store = text != nullptr ? text->GetTextStore() : nullptr;
    if (area == nullptr || store == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    for (int32_t line = (b.y - 1) / 2; line >= (a.y + 1) / 2; --line) {
        if (!CheckParagraph(line) || cursor_->CheckLine(0) != CTableParaCursor::kOnTable) {
            error_ = kErrorNotTable;
            continue;
        }
        const CALayoutLine* laid = area->GetLine(line);
        if (laid == nullptr || laid->Cells == nullptr) continue;
        for (const auto& cell : laid->Cells->Cells) {
            if (cell->LeftColumn < a.x || cell->RightColumn > b.x) continue;
            const int32_t item = cell->TextStart - cell->MarkerLength;
            CTextAttrRecord record;
            if (item < 0 || !store->GetCharAttr(item, record)) {
                error_ = kErrorBind;
                return 0;
            }
            record.Flags &= ~kBoldItalicBits;
            record.Pattern = kPatternUnset;
            record.CharColor = kColorUnset;
            record.DecoColor = kColorUnset;
            if (cursor_->SetCharAttrs(item, 1, &record, false) != 1) {
                error_ = kErrorBind;
                return 0;
            }
        }
    }
    return 1;
}

// grid holds the row being changed and below the finished row under it, which the corner calls
// consult. Working upward means that row is already in its final state when the row above needs
// it.
int CKeisenChangeDrawer::ChangeBox(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b) {
    CKeisenLineGrid grid;
    CKeisenLineGrid below;
    if (grid.BindToDrawer(*cursor_, key_, page_) == 0 || below.BindLike(grid) == 0) {
        TakeGridError(grid);
        return 0;
    }
    bool haveBelow = b.y / 2 < kUnsetStart && below.SetRowWhole(b.y / 2 + 1, true, false) != 0 && IsTableRow(below) &&
                     below.Load() != 0;
    const bool remove = GetDrawFlag();
    const LineAttributeChange change = NewAttributes();
    // Corner bits at the rectangle's ends, saved per edge line (B's, A's) before the removal.
    std::array<std::array<int32_t, 4>, 2> saved{};
    std::array<bool, 2> haveSaved{};
    const std::array<int32_t, 2> edgeRows{b.y / 2, a.y / 2};
    const std::array<uint16_t, 2> edgeSides{EdgeSide(b.y), EdgeSide(a.y)};
    // A vertical line at x touches columns x - 1 and x: mask 3 takes the corner bits of the column
    // before it, mask 12 those of the column after it. With a.x = 5 and b.x = 9 the ends are 4, 5,
    // 8 and 9.
    const std::array<int32_t, 4> ends{a.x - 1, a.x, b.x - 1, b.x};
    const std::array<int32_t, 4> endMasks{3, 12, 3, 12};
    for (int32_t c = b.y; c >= a.y; --c) {
        if (grid.SetHalfRow(c, true, false) == 0) {
            TakeGridError(grid);
            return 0;
        }
        if (!IsTableRow(grid)) {
            // A gap in the table must not leave an older row standing in as the neighbour below.
            haveBelow = false;
            continue;
        }
        if (!grid.IsLoaded()) static_cast<void>(grid.Load());
        const uint16_t side = grid.GetSides();
        const CKeisenLineGrid* rowBelow = haveBelow ? &below : nullptr;
        if (remove) {
            for (size_t e = 0; e < edgeRows.size(); ++e) {
                // Each edge line is saved once, on its first half row; saving again on the second
                // could record bits the clearing has already changed.
                if (c / 2 != edgeRows[e] || haveSaved[e]) continue;
                for (size_t i = 0; i < ends.size(); ++i)
                    saved[e][i] = grid.GetCornerBits(ends[i], edgeSides[e], rowBelow, false) & endMasks[i];
                haveSaved[e] = true;
            }
            const bool top = c == a.y;
            // A vertical piece at half row c runs from c - 1 to c, so the one at a.y lies above
            // the rectangle and stays. For a.y = 3 and b.y = 6, horizontals go at 3 to 6 but
            // verticals only at 4 to 6.
            if (!direct_) {
                grid.ClearHorizontal(a.x, b.x - 1, side);
                if (!top) grid.ClearVertical(a.x, b.x, side);
            } else if (!top || c == 0) {
                grid.ClearHorizontal(a.x, b.x, side);
                grid.ClearVertical(a.x, b.x, side);
            }
        } else {
            grid.SetHorizontalAttributes(a.x, b.x - 1, side, change);
            if (operation_ == nullptr || c != a.y) grid.SetVerticalAttributes(a.x, b.x, side, change);
            if (settings_.ChangeCorner) {
                const auto corner = [&](int32_t x, int32_t mask) {
                    if (settings_.RoundCorner)
                        grid.SetCornerMarks(x, side, mask, rowBelow);
                    else
                        grid.ClearCornerMarks(x, side, mask);
                };
                corner(a.x - 1, 3);
                for (int32_t x = a.x; x < b.x; ++x) corner(x, 15);
                corner(b.x, 12);
            }
        }
        WidenTouched(c);
        if ((c % 2) != 0 && c != a.y) continue;
        if (remove) {
            if (c / 2 == a.y / 2) {
                for (const int32_t x : {a.x - 1, b.x - 1}) grid.ClearCornerMarks(x, edgeSides[1], 2);
                for (const int32_t x : {a.x, b.x}) grid.ClearCornerMarks(x, edgeSides[1], 8);
            }
            for (size_t e = 0; e < edgeRows.size(); ++e) {
                if (c / 2 != edgeRows[e] || !haveSaved[e]) continue;
                for (size_t pair = 0; pair < 2; ++pair) {
                    const size_t i = 2 * pair;
                    grid.ClearCornerMarks(ends[i], edgeSides[e], 3);
                    grid.ClearCornerMarks(ends[i + 1], edgeSides[e], 12);
                    if (saved[e][i] == 0 && saved[e][i + 1] == 0) continue;
                    grid.SetCornerMarks(ends[i], edgeSides[e], saved[e][i], rowBelow);
                    grid.SetCornerMarks(ends[i + 1], edgeSides[e], saved[e][i + 1], rowBelow);
                }
            }
        }
        if (WriteChangeRow(grid) == 0) return 0;
        if (below.CopyFrom(grid) == 0) {
            TakeGridError(below);
            return 0;
        }
        haveBelow = true;
    }
    if (lowestTouched_ > highestTouched_) return 1;
    return Refresh(lowestTouched_ / 2, highestTouched_ / 2);
}

LineAttributeChange CKeisenChangeDrawer::NewAttributes() const {
    return {static_cast<int16_t>(settings_.Style), settings_.Color, static_cast<uint8_t>(settings_.Back),
            settings_.ChangeStyle, settings_.ChangeColor, settings_.ChangeColor};
}

void CKeisenChangeDrawer::ChangeVertical(CKeisenLineGrid& grid, int32_t first, int32_t last) const {
    if (GetDrawFlag())
        grid.ClearVertical(first, last, grid.GetSides());
    else
        grid.SetVerticalAttributes(first, last, grid.GetSides(), NewAttributes());
}

void CKeisenChangeDrawer::ChangeHorizontal(CKeisenLineGrid& grid, int32_t first, int32_t last) const {
    if (GetDrawFlag())
        grid.ClearHorizontal(first, last, grid.GetSides());
    else
        grid.SetHorizontalAttributes(first, last, grid.GetSides(), NewAttributes());
}

// Follows vertical lines upward from the greatest row among the runs to stop. A run joins in once
// the walk reaches its own row and leaves at the first half row without its line; it is then put
// back into runs with that row, so the caller still sees every column. An empty list succeeds at
// once.
int CKeisenChangeDrawer::ChangeColumnRuns(CKeisenLineGrid& grid, std::vector<ColumnRun>& runs, int32_t stop) {
    if (runs.empty()) return 1;
    int32_t greatest = runs.front().row;
    for (const ColumnRun& run : runs) greatest = std::max(greatest, run.row);
    std::vector<ColumnRun> ended;
    for (int32_t i = greatest; i >= stop && !runs.empty(); --i) {
        if (grid.SetHalfRow(i, true, false) == 0) {
            TakeGridError(grid);
            return 0;
        }
        if (grid.IsPastEnd()) break;
        if (!IsTableRow(grid)) break;
        if (!grid.IsLoaded()) static_cast<void>(grid.Load());
        const uint16_t side = grid.GetSides();
        for (auto run = runs.begin(); run != runs.end();) {
            if (run->row < i) {
                ++run;
            } else if (grid.HasVertical(run->x, side)) {
                ChangeVertical(grid, run->x, run->x);
                ++run;
            } else {
                // The line is absent at this height, so removal also takes one corner bit on each
                // side of x: 8 in column x and 2 in column x - 1.
                if (GetDrawFlag()) {
                    grid.ClearCornerMarks(run->x, side, 8);
                    grid.ClearCornerMarks(run->x - 1, side, 2);
                }
                ended.push_back({run->x, i});
                run = runs.erase(run);
            }
        }
        WidenTouched(i);
        // The half row at stop is left unwritten, and so is a row whose last run ends on an odd
        // half row. The grid still holds those changes, and writing them is up to the caller.
        if ((i % 2) == 0 && i != stop && WriteChangeRow(grid) == 0) return 0;
    }
    runs.insert(runs.end(), ended.begin(), ended.end());
    return 1;
}

int CKeisenChangeDrawer::ChangeWhole(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b) {
    CKeisenLineGrid grid;
    if (grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        TakeGridError(grid);
        return 0;
    }
    // Below the rectangle: the vertical lines that leave its bottom, followed down to where each
    // ends, are changed from there up.
    std::vector<ColumnRun> runs;
    if (b.y < kUnsetStart && grid.SetHalfRow(b.y + 1, true, false) != 0 && IsTableRow(grid)) {
        static_cast<void>(grid.Load());
        for (int32_t x = a.x; x <= b.x; ++x)
            if (grid.HasVertical(x, grid.GetSides())) runs.push_back({x, b.y + 1});
        // open holds the lines still unbroken, and the last half row each one reaches is noted in
        // runs. With b.y = 6, a line at x = 5 present on half rows 7 to 10 ends up with row 10.
        std::vector<ColumnRun> open = runs;
        for (int32_t h = b.y + 2; !open.empty() && h < kUnsetStart; ++h) {
            if (grid.SetHalfRow(h, true, false) == 0 || grid.IsPastEnd() || !IsTableRow(grid)) break;
            if (!grid.IsLoaded()) static_cast<void>(grid.Load());
            std::erase_if(open, [&](const ColumnRun& run) { return !grid.HasVertical(run.x, grid.GetSides()); });
            for (const ColumnRun& run : open)
                for (ColumnRun& reached : runs)
                    if (reached.x == run.x) reached.row = h;
        }
    }
    if (!runs.empty()) {
        int32_t smallest = runs.front().row;
        for (const ColumnRun& run : runs) smallest = std::min(smallest, run.row);
        if (ChangeColumnRuns(grid, runs, smallest) == 0) return 0;
        if ((smallest % 2) == 0 && IsTableRow(grid) && WriteChangeRow(grid) == 0) return 0;
    }
    // The rectangle's half rows: the horizontal lines followed beyond it on both sides.
    bool pending = false;
    for (int32_t c = b.y; c >= a.y; --c) {
        if (grid.SetHalfRow(c, true, false) == 0) {
            TakeGridError(grid);
            return 0;
        }
        if (!IsTableRow(grid)) continue;
        if (!grid.IsLoaded()) static_cast<void>(grid.Load());
        const uint16_t side = grid.GetSides();
        // Scans outward over columns that carry a horizontal line. With a.x = 5, b.x = 9 and a
        // line through columns 3 to 12, left stops at 2 and right at 13, so 3 to 4 and 9 to 12 are
        // changed besides 5 to 8.
        int32_t left = a.x - 1;
        while (left >= 0 && grid.HasHorizontal(left, side)) --left;
        int32_t right = b.x;
        while (right < grid.GetCount() && grid.HasHorizontal(right, side)) ++right;
        if (left + 1 <= a.x - 1) ChangeHorizontal(grid, left + 1, a.x - 1);
        if (b.x <= right - 1) ChangeHorizontal(grid, b.x, right - 1);
        ChangeHorizontal(grid, a.x, b.x - 1);
        if (c != a.y) ChangeVertical(grid, a.x, b.x);
        if (!GetDrawFlag() && settings_.ChangeCorner) {
            const auto corner = [&](int32_t x, int32_t mask) {
                if (settings_.RoundCorner)
                    grid.SetCornerMarks(x, side, mask, nullptr);
                else
                    grid.ClearCornerMarks(x, side, mask);
            };
            corner(a.x - 1, 3);
            for (int32_t x = a.x; x < b.x; ++x) corner(x, 15);
            corner(b.x, 12);
        }
        pending = true;
        // The top row waits, because following the vertical lines above may still change it.
        if ((c % 2) == 0 && c != a.y) {
            if (WriteChangeRow(grid) == 0) return 0;
            pending = false;
        }
        WidenTouched(c);
    }
    // Above the rectangle: the vertical lines that leave its top, followed up.
    std::vector<ColumnRun> above;
    if (grid.GetHalfRow() == a.y && IsTableRow(grid))
        for (int32_t x = a.x; x <= b.x; ++x)
            if (grid.HasVertical(x, grid.GetSides())) above.push_back({x, a.y});
    if (!above.empty()) {
        if (ChangeColumnRuns(grid, above, 0) == 0) return 0;
        pending = true;
    }
    // The last row changed is written whatever half row it ended on.
    if (pending && IsTableRow(grid) && WriteChangeRow(grid) == 0) return 0;
    if (lowestTouched_ > highestTouched_) return 1;
    return Refresh(lowestTouched_ / 2, highestTouched_ / 2);
}

// Flips the corner at one point by toggling the marks on both sides of the line at a.x together:
// for a.x = 6, bits 12 of column 6 and bits 3 of column 5.
int CKeisenChangeDrawer::SwitchCorner(const CKeisenHalfPoint& a) {
    CKeisenLineGrid grid;
    CKeisenLineGrid below;
    if (grid.BindToDrawer(*cursor_, key_, page_) == 0 || below.BindLike(grid) == 0) {
        TakeGridError(grid);
        return 0;
    }
    const bool haveBelow = a.y / 2 < kUnsetStart && below.SetRowWhole(a.y / 2 + 1, true, false) != 0 &&
                           IsTableRow(below) && below.Load() != 0;
    if (grid.SetHalfRow(a.y, true, false) == 0) {
        TakeGridError(grid);
        return 0;
    }
    if (IsTableRow(grid)) static_cast<void>(grid.Load());
    const CKeisenLineGrid* rowBelow = haveBelow ? &below : nullptr;
    grid.ToggleCornerMarks(a.x, grid.GetSides(), 12, rowBelow);
    grid.ToggleCornerMarks(a.x - 1, grid.GetSides(), 3, rowBelow);
    if (WriteChangeRow(grid) == 0) return 0;
    return Refresh(a.y / 2, a.y / 2);
}

// A row without any line left is ended as a table row instead of stored. A removal may have
// changed the columns, so the row is first aligned to ranges rebuilt from the grid; if that fails,
// nothing is stored.
int CKeisenChangeDrawer::WriteChangeRow(CKeisenLineGrid& grid) {
    if (!grid.HasAnyLine()) return EndTableRow(grid) ? 1 : 0;
    if (GetDrawFlag()) {
        std::vector<KeisenColumnRange> ranges = grid.BuildColumnRanges(0, grid.GetCount());
        if (grid.AlignRow(ranges) == 0) {
            TakeGridError(grid);
            return 0;
        }
    }
    if (grid.Store() == 0) {
        TakeGridError(grid);
        return 0;
    }
    return 1;
}

void CKeisenChangeDrawer::WidenTouched(int32_t halfRow) {
    lowestTouched_ = std::min(lowestTouched_, halfRow);
    highestTouched_ = std::max(highestTouched_, halfRow);
}

// ---- the virtual operations ----

int CKeisenChangeDrawer::PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) {
    if (CKeisenDrawer::PrepareLines(first, last) == 0) return 0;
    if (GetDrawFlag()) startLimit_ = LeftmostCell(first.y / 2);
    return 1;
}

// Changing existing lines adds no text and splits no line, so this and SplitLines only report
// success.
int CKeisenChangeDrawer::ExtendTextTo(const CKeisenHalfPoint&, int32_t) { return 1; }

int CKeisenChangeDrawer::SplitLines(const CKeisenHalfPoint&, const CKeisenHalfPoint&, int32_t) { return 1; }

int CKeisenChangeDrawer::Refresh(int32_t a, int32_t b) {
    return b == -1 || b >= a ? CKeisenDrawer::Refresh(a, b) : 1;
}

// Widens the range by the limits held in the members: with startLimit_ 10 and endLine_ 18, a call
// for 12 to 15 becomes 10 to 18. The start limit counts only for removal, and unset limits leave
// the range as given.
int CKeisenChangeDrawer::Relayout(int32_t a, int32_t b) {
    batchRelayout_ = true;
    if (GetDrawFlag() && startLimit_ != kUnsetStart) a = std::min(a, startLimit_);
    if (endLine_ != kUnsetEnd) b = std::max(b, endLine_);
    return CKeisenDrawer::Relayout(a, b);
}

int CKeisenChangeDrawer::Redraw(int32_t a, int32_t b) { return direct_ ? 1 : RedrawToEnd(a, b); }

// Only the first line is asked about. When the layout is not ready, error_ is cleared so that
// ChangeRange can report success without an old code standing.
int CKeisenChangeDrawer::CheckLines(int32_t first, int32_t) {
    if (cursor_ != nullptr && cursor_->NeedsLayout(first) == 0) return 1;
    error_ = 0;
    return 0;
}

}  // namespace vlk
