// The drawing pass of a drawer: the walk over the half rows a segment list covers, bottom up,
// with the corners of a box and the write of each row.

#include <algorithm>
#include <array>

#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_drawer.h"
#include "control/tablerows/keisen_text_aligner.h"
#include "control/tablerows/table_para_cursor.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_accessor.h"

namespace vlk {

namespace {

// The indent key of a paragraph's attribute block; a table row carries none.
constexpr uint16_t kIndentKey = 38;

// The side of an edge half row: 2 the bottom edge (odd), 1 the top edge.
uint16_t EdgeSide(int32_t halfRow) { return (halfRow % 2) != 0 ? 2 : 1; }

// The store of the cursor's text; null without one.
CTextStore* StoreOf(CParaCursor& cursor) {
    CTextAccessor* text = cursor.GetTextAccessor();
    return text != nullptr ? text->GetTextStore() : nullptr;
}

// Whether the attribute block at pos holds a grid item at all.
bool HasGridItem(CTextStore& store, int32_t pos) {
    CAttrBlock block(&store);
    int32_t length = 0;
    return pos >= 0 && block.Locate(pos) != 0 && block.GetValueLength(kLineGridItemKey, length) != 0;
}

}  // namespace

bool CKeisenDrawer::IsTableRow(const CKeisenLineGrid& grid) {
    return cursor_ != nullptr && !grid.IsPastEnd() && cursor_->SeekPara(grid.GetRow()) == grid.GetRow() &&
           cursor_->IsKeisenPara() != 0;
}

bool CKeisenDrawer::CheckRowsLoad(int32_t first, int32_t last) {
    // Only reads, and runs before PrepareLines, so a damaged row stops the operation while the
    // text is unchanged. Lines past the end are still to be made and end the check with success.
    CKeisenLineGrid grid;
    if (cursor_ == nullptr || grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        error_ = kErrorBind;
        return false;
    }
    for (int32_t line = std::max(first, 0); line <= last; ++line) {
        if (grid.SetRowWhole(line, true, false) == 0 || grid.IsPastEnd()) break;
        CTextStore* store = IsTableRow(grid) ? StoreOf(*cursor_) : nullptr;
        if (store == nullptr || !HasGridItem(*store, grid.GetFirstChar())) continue;
        // Checked as a load would check it, without decoding the row's lines.
        if (!LineGridItemIsWhole(*store, grid.GetFirstChar(), grid.GetCount())) {
            error_ = kErrorBind;
            return false;
        }
    }
    return true;
}

void CKeisenDrawer::TakeEdgeWords(CKeisenLineGrid& grid, const CKeisenLineGrid* previous, uint16_t side,
                                  const CKeisenHalfPoint& lo, const CKeisenHalfPoint& hi, int32_t words[4]) const {
    // The columns on either side of the left and right edges: lo.x 4 and hi.x 10 give 3, 4, 9 and
    // 10. The left column of a pair keeps the bits of 3, the right one those of 0xC.
    const std::array<int32_t, 4> at{lo.x - 1, lo.x, hi.x - 1, hi.x};
    const std::array<int32_t, 4> masks{3, 0xC, 3, 0xC};
    for (size_t i = 0; i < at.size(); ++i) {
        int32_t word = grid.GetCornerBits(at[i], side, previous, true) & masks[i];
        // Drawing falls back on the junction when there are no corner bits; erasing does so when
        // there are some, and otherwise keeps 0.
        if ((word == 0) == draw_) word = grid.GetJunction(at[i], side, previous) & masks[i];
        words[i] = word;
    }
}

void CKeisenDrawer::MarkBoxCorners(int32_t edge, uint16_t side, const CKeisenHalfPoint& lo, const CKeisenHalfPoint& hi,
                                   const int32_t words[4], CKeisenLineGrid& grid, const CKeisenLineGrid* below) {
    const auto clearEnds = [&] {
        grid.ClearCornerMarks(lo.x - 1, side, 3);
        grid.ClearCornerMarks(lo.x, side, 12);
        grid.ClearCornerMarks(hi.x - 1, side, 3);
        grid.ClearCornerMarks(hi.x, side, 12);
    };
    const auto mark = [&](int32_t x, int32_t kinds) { grid.SetCornerMarks(x, side, kinds, below); };
    // The words found before the merge are marked first, and erasing then clears the same four
    // columns. Without rounding the marks are cleared in either mode and the method ends; only
    // rounding goes on to the box's own corners.
    if (roundCorner_) {
        mark(lo.x - 1, words[0]);
        mark(lo.x, words[1]);
        mark(hi.x - 1, words[2]);
        mark(hi.x, words[3]);
    }
    if (!draw_) clearEnds();
    if (!roundCorner_) {
        if (draw_) clearEnds();
        return;
    }
    // A side with both words 0 had nothing to join, so its corner is marked on both sides of the
    // edge: at the bottom left, lo.x gets 4 and 8 and lo.x - 1 gets 1.
    const bool leftFree = words[0] == 0 && words[1] == 0;
    const bool rightFree = words[2] == 0 && words[3] == 0;
    if (edge == hi.y) {
        mark(lo.x, 4);
        mark(hi.x - 1, 1);
        if (leftFree) {
            mark(lo.x, 8);
            mark(lo.x - 1, 1);
        }
        if (rightFree) {
            mark(hi.x - 1, 2);
            mark(hi.x, 4);
        }
    }
    if (edge == lo.y) {
        mark(lo.x, 8);
        mark(hi.x - 1, 2);
        if (leftFree) {
            mark(lo.x, 4);
            mark(lo.x - 1, 2);
        }
        if (rightFree) {
            mark(hi.x - 1, 1);
            mark(hi.x, 8);
        }
    }
}

bool CKeisenDrawer::WriteRow(CKeisenLineGrid& grid) {
    if (grid.HasAnyLine()) {
        std::vector<KeisenColumnRange> ranges = grid.BuildColumnRanges(0, grid.GetCount());
        // Drawing needs the grid's aligner, erasing uses AlignRow. Either way the alignment comes
        // before Store, and a failure returns before the grid is stored.
        if (draw_) {
            CKeisenTextAligner* aligner = grid.GetAligner();
            if (aligner == nullptr || !grid.WriteRowWithAligner(*aligner, ranges)) {
                TakeGridError(grid);
                return false;
            }
            // One row with changed bits is enough: the flag stays set for the rest of the walk,
            // and Redraw then repaints the whole view.
            fullRedraw_ = fullRedraw_ || grid.GetChangedBits() != 0;
            CTextAccessor* text = cursor_->GetTextAccessor();
            int32_t indentLength = 0;
            CAttrBlock block(text != nullptr ? text->GetTextStore() : nullptr);
            const bool hasIndent = text != nullptr && grid.GetFirstChar() >= 0 && block.Locate(grid.GetFirstChar()) != 0 &&
                                   block.GetValueLength(kIndentKey, indentLength) != 0;
            if (hasIndent && (cursor_->SeekPara(grid.GetRow()) != grid.GetRow() ||
                              cursor_->RemoveParaAttrValue(kIndentKey, false) == 0)) {
                error_ = kErrorBind;
                return false;
            }
        } else if (grid.AlignRow(ranges) == 0) {
            TakeGridError(grid);
            return false;
        }
        if (grid.Store() == 0) {
            TakeGridError(grid);
            return false;
        }
        return true;
    }
    return EndTableRow(grid);
}

bool CKeisenDrawer::EndTableRow(CKeisenLineGrid& grid) {
    if (cursor_->SeekPara(grid.GetRow()) != grid.GetRow() || cursor_->IsKeisenPara() == 0) return true;
    if (grid.AlignRowPlain() == 0 || grid.RemoveItem() == 0) {
        TakeGridError(grid);
        return false;
    }
    // Rows come bottom up, so the first one ended sets the furthest line and later ones do not
    // lower it: row 9 gives 10, and for row 8 the test 10 < 8 fails.
    if (endLine_ < grid.GetRow()) endLine_ = grid.GetRow() + 1;
    return true;
}

bool CKeisenDrawer::ApplySegments(const CKeisenSegmentList& vertical, const CKeisenSegmentList& horizontal) {
    const KeisenHalfBox box = UnionBox(vertical, horizontal);
    if (box.IsEmpty() || box.MinY < 0) {
        error_ = kErrorBind;
        return false;
    }
    const CKeisenHalfPoint lo{box.MinX, box.MinY};
    const CKeisenHalfPoint hi{box.MaxX, box.MaxY};
    const int32_t firstLine = lo.y / 2;
    const int32_t lastLine = hi.y / 2;
    // The order matters: both checks only read, while PrepareLines may lengthen or split the text,
    // so a refusal by either check comes before any change.
    if (CheckLines(firstLine, lastLine) == 0 || !CheckRowsLoad(firstLine, lastLine) || PrepareLines(lo, hi) == 0)
        return false;

    CKeisenLineGrid grid;
    if (grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        TakeGridError(grid);
        return false;
    }
    if (form_ != nullptr && (grid.SetRowWhole(firstLine, true, false) == 0 ||
                             grid.InsertRows(true, lastLine - firstLine + 1, firstLine, false) == 0)) {
        TakeGridError(grid);
        return false;
    }
    // The lines prepared above (a form's rows inserted, texts extended or split) are laid out
    // once before the walk reads them.
    cursor_->GetTable().LayOutFlaggedLines(firstLine - 1, lastLine + 1);
    if (!WalkDeferred(firstLine - 1, lastLine, [&] { return WriteSegmentRows(grid, vertical, horizontal, lo, hi); })) {
        return false;
    }
    return Refresh(firstLine, lastLine) != 0;
}

bool CKeisenDrawer::WriteSegmentRows(CKeisenLineGrid& grid, const CKeisenSegmentList& vertical,
                                     const CKeisenSegmentList& horizontal, const CKeisenHalfPoint& lo,
                                     const CKeisenHalfPoint& hi) {
    const int32_t lastLine = hi.y / 2;
    // The first grid keeps the line beneath as it was written, for the corner marks. The second
    // keeps the half row visited before, as it stood ahead of that half row's merge, for reading
    // corners and junctions.
    CKeisenLineGrid below;
    CKeisenLineGrid previous;
    if (below.BindLike(grid) == 0 || previous.BindLike(grid) == 0) {
        TakeGridError(below.GetError() != 0 ? below : previous);
        return false;
    }
    bool haveBelow = false;
    // Both start from the table row under the range, if there is one. A plain line or an item that
    // does not load is no error here; the bottom edge then has no neighbour.
    if (lastLine < kUnsetStart && below.SetRowWhole(lastLine + 1, true, false) != 0 && IsTableRow(below)) {
        haveBelow = below.Load() != 0;
        haveBelow = haveBelow && previous.CopyFrom(below) != 0;
    }
    bool havePrevious = haveBelow;
    int32_t bottomWords[4] = {};
    int32_t topWords[4] = {};
    for (int32_t c = hi.y; c >= lo.y; --c) {
        if (grid.SetHalfRow(c, true, false) == 0) {
            TakeGridError(grid);
            return false;
        }
        const bool isTable = IsTableRow(grid);
        if (isTable && !grid.IsLoaded()) static_cast<void>(grid.Load());  // checked by CheckRowsLoad
        // True on the first visit to a line: its odd half row, or hi.y when that is even. The
        // words are taken before the merge below, or the box's own new lines would be read as
        // lines it meets. A box within one line takes both edges in the same visit.
        if (boxCorners_ && ((c % 2) != 0 || c == hi.y)) {
            const CKeisenLineGrid* prior = havePrevious ? &previous : nullptr;
            if (c / 2 == hi.y / 2) TakeEdgeWords(grid, prior, EdgeSide(hi.y), lo, hi, bottomWords);
            if (c / 2 == lo.y / 2) TakeEdgeWords(grid, prior, EdgeSide(lo.y), lo, hi, topWords);
        }
        if (previous.CopyFrom(grid) == 0) {
            TakeGridError(previous);
            return false;
        }
        if (draw_)
            grid.MergeSegments(vertical.Segments(), horizontal.Segments());
        else
            grid.ClearSegments(vertical.Segments(), horizontal.Segments());
        // A row is written once its top half row is merged, or at lo.y when the range starts on an
        // odd half row. The marks are set just before, so that they are stored with the row.
        if ((c % 2) == 0 || c == lo.y) {
            const CKeisenLineGrid* rowBelow = haveBelow ? &below : nullptr;
            if (boxCorners_ && c / 2 == hi.y / 2) MarkBoxCorners(hi.y, EdgeSide(hi.y), lo, hi, bottomWords, grid, rowBelow);
            if (boxCorners_ && c / 2 == lo.y / 2) MarkBoxCorners(lo.y, EdgeSide(lo.y), lo, hi, topWords, grid, rowBelow);
            if (!boxCorners_ && c == lo.y && (lo.y % 2) == 0) {
                // A trace: the vertical legs that start on its top half row meet the lines there.
                for (const KeisenGridSegment& leg : vertical.Segments()) {
                    // Only legs that start on this half row count. A leg at X1 6 marks column 6
                    // with 0xC and column 5 with 3, the same pairing as at a box edge.
                    if (leg.Y1 != c) continue;
                    grid.SetCornerMarks(leg.X1, 1, 0xC, rowBelow);
                    grid.SetCornerMarks(leg.X1 - 1, 1, 3, rowBelow);
                }
            }
            if (!WriteRow(grid)) return false;
            if (below.CopyFrom(grid) == 0) {
                TakeGridError(below);
                return false;
            }
            haveBelow = true;
        }
        // isTable dates from before the merge, so a line that was no table row when this visit
        // began is not used as a neighbour for the next corner words.
        havePrevious = isTable;
    }
    return true;
}

bool CKeisenDrawer::WalkDeferred(int32_t reread, int32_t last, const std::function<bool()>& walk) {
    CParaTable& table = cursor_->GetTable();
    bool walked = false;
    {
        // The inner scope ends the deferral before the flagged lines are laid out below.
        const CDeferredParaLayout deferred(table);
        walked = walk();
    }
    // This runs after a failed walk too, since rows written before the failure have already
    // changed. The cells are read again first, then the lines are laid out, and the walk's own
    // answer is returned.
    if (CAAreaLayout* area = GetAreaLayout()) area->Table().RereadRowsFrom(reread);
    table.LayOutFlaggedLines(reread, last + 1);
    return walked;
}

}  // namespace vlk
