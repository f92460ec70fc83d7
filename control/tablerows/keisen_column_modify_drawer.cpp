/*
 * Moves a column boundary of a table, for a drawing operation (Execute) or for a direct call with
 * two text positions (MoveColumnEdge). Both end in ModifyColumns, which clips the points to the
 * column limits, checks the rows, moves the ruled-line objects and then rewrites the rows from the
 * bottom up. ComputeRange leaves the change in x_, w_ and right_, while band_, draw_ and
 * keepRightEnds_ choose the rules; all of them must be settled before the objects and rows are
 * touched. A row's failure is kept in error_ while the walk goes on, so success is judged only at
 * the end.
 */
#include "control/tablerows/keisen_column_modify_drawer.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_column_cells.h"
#include "control/tablerows/keisen_manager_access.h"
#include "control/tablerows/keisen_modify_operation.h"
#include "control/tablerows/table_para_cursor.h"

namespace vlk {

namespace {

// The column of a half column v, as the ruled-line manager counts them.
int32_t ColumnOf(int32_t v) { return v == 0 ? 0 : (v - 1) / 2; }

// A missing area, an unknown line and a line without cells all give false, so a climb over table
// rows stops at the first of them.
bool LaidOutWithCells(CAAreaLayout* area, int32_t line) {
    const CALayoutLine* laid = area != nullptr ? area->GetLine(line) : nullptr;
    return laid != nullptr && laid->Cells != nullptr && !laid->Cells->Cells.empty();
}

}  // namespace

// modify_ stays the switch between the two callers: later steps take a null modify_ as the direct
// call of MoveColumnEdge and anything else as a gesture.
int CKeisenColumnModifyDrawer::Init(CVireonControl& control, IKeisenDrawOperation* operation) {
    control_ = &control;
    return InitModify(control, operation, modify_);
}

int CKeisenColumnModifyDrawer::Execute(CVireonControl& control, IKeisenDrawOperation* operation) {
    // A gesture uses the band rules for lines and cells; only MoveColumnEdge with a non-zero flag
    // turns to the block rules.
    band_ = true;
    if (Init(control, operation) == 0) return 0;
    if (modify_ == nullptr) {
        error_ = kErrorBind;
        return 0;
    }
    if (BindAtStart() == 0) return 0;
    std::vector<CTextPos> points;
    int32_t kind = 0;
    if (modify_->GetExecutionPoints(kind, points) == 0) {
        error_ = kErrorMemory;
        return 0;
    }
    CKeisenHalfPoint p;
    CKeisenHalfPoint q;
    // The two points may come in either order, since ComputeRange sorts their x and takes the rows
    // from the limits.
    if (points.size() < 2 || !CKeisenHalfPoint::FromPos(points[0], p) || !CKeisenHalfPoint::FromPos(points[1], q)) {
        error_ = kErrorBind;
        return 0;
    }
    return ModifyColumns(p, q);
}

int CKeisenColumnModifyDrawer::MoveColumnEdge(CVireonControl& control, const CTextPos& from, const CTextPos& to,
                                              const CALayoutKey& key, int32_t page, bool keepRightEnds, int32_t flag) {
    band_ = flag == 0;
    // The undo step is stored before anything is bound or changed, so that the whole move can be
    // taken back at once.
    if (CUndoJournal* journal = control.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    if (Init(control, nullptr) == 0 || BindAt(key, page) == 0) return 0;
    // The caller's choice holds to the end, because DecideKeepRightEnds returns at once when there
    // is no modify operation.
    keepRightEnds_ = keepRightEnds;
    CKeisenHalfPoint p;
    CKeisenHalfPoint q;
    if (!CKeisenHalfPoint::FromPos(from, p) || !CKeisenHalfPoint::FromPos(to, q)) {
        error_ = kErrorBind;
    } else if (ModifyColumns(p, q) != 0 || error_ == 0) {
        return 1;  // a move within one half column asks for nothing
    }
    static_cast<void>(control.ConfirmInstruction(CKeisenOperation::ErrorToLastError(error_), 1));
    return 0;
}

// The order matters: everything that can refuse the move comes before MoveObjects, the first step
// that changes anything. p and q are copies because ComputeRange replaces them with the clipped
// corners.
int CKeisenColumnModifyDrawer::ModifyColumns(CKeisenHalfPoint p, CKeisenHalfPoint q) {
    if (!ComputeRange(p, q)) return 0;
    const int32_t first = p.y / 2;
    const int32_t last = q.y / 2;
    // The block variant also works on the half row above the range. With p.y 6 that is half row 5,
    // so row 2 must load although the range starts in row 3; with p.y 7 it is half row 6, still
    // row 3.
    const int32_t edgeRow = band_ ? first : std::max(p.y - 1, 0) / 2;
    // Every row the walk reads must load before anything moves.
    if (CheckLines(first, last) == 0 || !CheckRowsLoad(edgeRow, last) || PrepareLines(p, q) == 0) return 0;
    DecideKeepRightEnds();
    // The range is stretched to the lower half row of the text's last paragraph: paragraph 4 gives
    // half row 9, and 9 / 2 is row 4 again.
    if (lastNeedsLayout_) q.y = 2 * cursor_->GetTable().GetTextLastPara() + 1;
    // When the objects cannot be moved, no row has been written yet and the move ends here.
    if (!MoveObjects(p, q)) return 0;
    const bool walked = WalkRowsDeferred(p, q);
    // The ruled-line frames anchored right of the change stay where they are.
    const int refreshed = Refresh(first, last);
    // A row that could not be written leaves its error: the change is reported as failed.
    return walked && error_ == 0 ? refreshed : 0;
}

// Turns the two points into the upper left and lower right corner of the change. On success q.x is
// not below p.x, so w_ is at least 2, which the corner rules rely on to keep the old and new
// places apart.
bool CKeisenColumnModifyDrawer::ComputeRange(CKeisenHalfPoint& p, CKeisenHalfPoint& q) {
    if (p.x == q.x) {
        // A gesture that ends where it starts has nothing to move: an operation's step is
        // refused, the service's call is a no-op.
        if (modify_ != nullptr) error_ = kErrorNoRoom;
        return false;
    }
    // Without an operation the direction decides: a move to the right widens, one to the left
    // narrows.
    if (modify_ == nullptr) SetDrawFlag(p.x < q.x);
    KeisenLimitVariant variant = band_ ? KeisenLimitVariant::kBand : KeisenLimitVariant::kBlock;
    CKeisenHalfPoint lo = p;
    CKeisenHalfPoint hi = p;
    lo.y = hi.y = -1;
    if (modify_ != nullptr) {
        variant = draw_ ? KeisenLimitVariant::kWiden : KeisenLimitVariant::kNarrow;
        // A column operation limits the search to the rows between its two points; otherwise the
        // -1 set above lets it take in the whole table block.
        if (modify_->GetColumnOperation() != 0) {
            lo.y = std::min(p.y, q.y);
            hi.y = std::max(p.y, q.y);
        }
    }
    if (!FindLimits(variant, p, lo, hi)) {
        if (error_ == 0) error_ = kErrorNotTableLine;
        return false;
    }
    // The service's move ends where the ruler's limits let it (FindColumnLimitsAt).
    if (modify_ == nullptr) KeepStartInside(p, lo, hi);
    // Kept apart because p is overwritten before q is worked out from the same starting x.
    const CKeisenHalfPoint from = p;
    // Narrowing from a vertical line towards the left moves that line to the gesture's end: the
    // half columns between them go, and the line is no part of them.
    const bool lineMovesLeft = modify_ != nullptr && !draw_ && q.x < from.x && StartsOnVerticalLine(from.x);
    p = {std::max(std::min(from.x, q.x), lo.x), lo.y};
    q = {std::min(std::max(from.x, q.x), hi.x), hi.y};
    // The end point itself is left out when a boundary goes from one place to another. From 5 to
    // 9, q.x becomes 7 and w_ is 4; without the step q.x stays 9 and w_ is 6. If the limits hold
    // both ends at 5, q.x becomes 3 and the test further down refuses the move.
    if (modify_ == nullptr || lineMovesLeft) q.x -= 2;
    // Widening without free space, and (instead of a silent success) narrowing past the limit.
    if (modify_ != nullptr && (draw_ ? hi.x < lo.x : hi.x < p.x)) {
        error_ = kErrorNoRoom;
        return false;
    }
    if (q.x < p.x || q.y < p.y) {
        // The limits leave nothing of the move: no room, for a gesture and for the service's
        // call alike (a move that changes nothing is no success).
        error_ = kErrorNoRoom;
        return false;
    }
    // From here on x_ + w_ equals right_ + 2. The walk uses both forms for the same half column,
    // the far end of the change, so the three fields must be set together.
    x_ = p.x;
    right_ = q.x;
    w_ = q.x - p.x + 2;
    return true;
}

bool CKeisenColumnModifyDrawer::StartsOnVerticalLine(int32_t x) {
    // The execution points carry the rows of the limits; the gesture's start has its own row.
    CKeisenHalfPoint start;
    // A start position that gives no half point counts as standing on no line.
    return CKeisenHalfPoint::FromPos(modify_->GetStartPosition(), start) && HasVerticalLineAt({x, start.y});
}

// For a gesture the operation's exec option counts only when a vertical line stands at the first
// drawer point, on its half row or the next one. MoveObjects and the row walk both read the
// result, so it has to be known before them.
void CKeisenColumnModifyDrawer::DecideKeepRightEnds() {
    if (modify_ == nullptr) return;
    keepRightEnds_ = false;
    std::vector<CTextPos> points;
    CKeisenHalfPoint f;
    if (modify_->GetDrawerPoints(points) == 0 || points.empty() || !CKeisenHalfPoint::FromPos(points.front(), f)) return;
    CKeisenLineGrid grid;
    if (grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        TakeGridError(grid);
        return;
    }
    const auto lineAt = [&](int32_t halfRow) {
        // The row is loaded only if the grid does not hold it already, so looking at the second
        // half row of the same row need not read it again.
        return grid.SetHalfRow(halfRow, true, false) != 0 && (grid.IsLoaded() || grid.Load() != 0) &&
               grid.HasVertical(f.x, grid.GetSides());
    };
    if (lineAt(f.y) || (f.y < kUnsetStart && lineAt(f.y + 1))) keepRightEnds_ = modify_->HasExecOption();
}

bool CKeisenColumnModifyDrawer::MoveObjects(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q) {
    CKeisenManagerAccess access(*control_);
    CKeisenManager* manager = access.Get();
    if (manager == nullptr) return true;  // a document without ruled-line objects
    // The rows are counted from firstPara through the row of q.y. In the band variant p.y 7 and
    // q.y 11 give paragraph 3, side 2 and count 3; in the block variant p.y 6 gives paragraph 2
    // and side 2, so the row above the range is included.
    const int32_t firstPara = band_ ? p.y / 2 : std::max(p.y / 2 - 1, 0);
    const bool oddTop = (p.y % 2) != 0;
    const int32_t side = band_ ? (oddTop ? 2 : 1) : (oddTop ? 1 : 2);
    const int32_t count = q.y / 2 - firstPara + 1;
    // Half columns become whole columns here. With p.x 5 and q.x 7, column is 2, half is 0 and
    // width is 3 - 2 + 1 = 2, matching a w_ of 4 half columns; p.x 6 gives the same column with
    // half 1. Half column 0 has no pair and is passed as column 0 with half -1.
    const int32_t column = ColumnOf(p.x);
    const int32_t half = p.x == 0 ? -1 : (p.x - 1) % 2;
    const int32_t width = ColumnOf(q.x) - column + 1;
    const KeisenLayoutKey key = ToKeisenLayoutKey(key_);
    const int moved = draw_ ? manager->InsertColumns(key, page_, firstPara, side, count, column, half, width, band_, keepRightEnds_)
                            : manager->DeleteColumns(key, page_, firstPara, side, count, column, half, width, band_);
    if (moved != 0) return true;
    // When the manager gives no code of its own, kErrorBind stands in, so a failed move does not
    // leave error_ at 0.
    error_ = manager->GetLastError() != 0 ? manager->GetLastError() : kErrorBind;
    return false;
}

CKeisenColumnModifyDrawer::Variant CKeisenColumnModifyDrawer::GetVariant() const {
    if (draw_) return band_ ? Variant::kWidenBand : Variant::kWidenBlock;
    return band_ ? Variant::kNarrowBand : Variant::kNarrowBlock;
}

bool CKeisenColumnModifyDrawer::WalkRowsDeferred(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q) {
    // The written rows and the line before them are laid out again once the walk is done.
    const int32_t top = band_ ? p.y / 2 : std::max(p.y - 1, 0) / 2;
    return WalkDeferred(top - 1, q.y / 2, [&] { return WalkRows(p, q); });
}

// Goes from the lowest half row up, because the corner marks of a row depend on the row under it
// as already changed. n is the row being changed, o the same row as it was, and below the row
// under it: first the one beneath the range, then a copy of each row just handled.
bool CKeisenColumnModifyDrawer::WalkRows(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q) {
    CKeisenLineGrid n;
    CKeisenLineGrid o;
    CKeisenLineGrid below;
    if (n.BindToDrawer(*cursor_, key_, page_) == 0 || o.BindLike(n) == 0 || below.BindLike(n) == 0) {
        TakeGridError(n.GetError() != 0 ? n : o.GetError() != 0 ? o : below);
        return false;
    }
    // The row under the range, and the lines the rules look at on the half row under it.
    const int32_t under = q.y < kUnsetStart ? q.y + 1 : q.y;
    bool haveBelow = below.SetRowWhole(q.y / 2 + 1, true, false) != 0 && IsTableRow(below) && below.Load() != 0;
    Carried carried;
    const Variant variant = GetVariant();
    CKeisenLineGrid probe;
    if (probe.BindLike(n) != 0 && probe.SetHalfRow(under, true, false) != 0 && IsTableRow(probe) && probe.Load() != 0) {
        // These values stand in for a half row already walked, so the first step can see which
        // lines continue under the range. The search starts at x_ - 1 so that a line at x_ itself
        // is found; without any line NextRight is the row's count.
        const uint16_t side = probe.GetSides();
        carried.LineAtStart = probe.HasVertical(x_, side);
        carried.LineAtEnd = probe.HasVertical(right_ + 2, side);
        const int32_t next = probe.NextVerticalLine(x_ - 1, side);
        carried.NextRight = next >= 0 ? next : probe.GetCount();
    } else {
        carried.NextRight = std::max(probe.GetCount() - 1, 0);
    }

    // The block variant takes one half row more at the top. There only horizontal lines and corner
    // marks are adjusted, since that half row lies outside the range and its vertical line stays.
    const int32_t end = band_ ? p.y : std::max(p.y - 1, 0);
    for (int32_t i = q.y; i >= end; --i) {
        if (o.SetHalfRow(i, false, false) == 0 || n.SetHalfRow(i, false, false) == 0) {
            TakeGridError(o.GetError() != 0 ? o : n);
            return false;
        }
        if (!IsTableRow(n)) {
            // A line that is no table row breaks the table, so the next row above must not join
            // its corners to the row found before the gap.
            haveBelow = false;
            continue;
        }
        // N starts as the row was: O's lines, not a second read of the row's item.
        if ((!o.IsLoaded() && o.Load() == 0) || (!n.IsLoaded() && n.LoadLike(o) == 0)) {
            error_ = kErrorBind;
            return false;
        }
        const bool rangeRow = i >= p.y;
        const CKeisenLineGrid* rowBelow = haveBelow ? &below : nullptr;
        MoveLines(n, o, rangeRow, carried);
        MoveCorners(n, o, rowBelow, carried);
        // An even half row is the upper half, so the row is complete. The test for end covers a
        // range that starts in a lower half: from 8 down to 5 the writes come at 8, 6 and 5.
        if ((i % 2) == 0 || i == end) {
            if (!WriteChangedRow(n, o, rangeRow)) return false;
            if (below.CopyFrom(n) == 0) {
                TakeGridError(below);
                return false;
            }
            haveBelow = true;
        }
        const uint16_t side = o.GetSides();
        // The block widening hands on the lines as changed, because the next half row must meet
        // the moved line. The other variants hand on the old lines, whose places x_ and right_ + 2
        // are still meant in old half columns.
        if (variant == Variant::kWidenBlock) {
            const int32_t next = n.NextVerticalLine(x_ - 1, side);
            carried.NextRight = next >= 0 ? next : n.GetCount();
            carried.LineAtEnd = n.HasVertical(right_ + 2, side);
        } else {
            carried.LineAtStart = o.HasVertical(x_, side);
            carried.LineAtEnd = o.HasVertical(right_ + 2, side);
        }
    }
    return true;
}

// ---- lines ----

void CKeisenColumnModifyDrawer::MoveLines(CKeisenLineGrid& n, const CKeisenLineGrid& o, bool rangeRow,
                                          const Carried& carried) const {
    // Templates and line tests read o, so they do not depend on what has already been moved in n.
    // With x 5 and w 4, e is 9: the boundary's new place when widening, and the old half column
    // that closes up to x when narrowing.
    const uint16_t s = n.GetSides();
    const int32_t x = x_;
    const int32_t w = w_;
    const int32_t last = n.GetCount() - 1;
    const int32_t e = x + w;
    // The horizontal lines over the new (or the kept) half columns in the block variants.
    const auto fillBlock = [&](int32_t from, int32_t to, int32_t clearTo, std::initializer_list<int32_t> templates) {
        // The first template half column that carries a horizontal line in o fills the whole
        // stretch and the others are not looked at. Only when none does is the stretch cleared,
        // and then just up to clearTo.
        for (const int32_t t : templates) {
            if (o.HasHorizontal(t, s)) {
                n.CopyHorizontalFrom(t, from, to, s);
                return;
            }
        }
        n.ClearHorizontal(from, clearTo, s);
    };
    switch (GetVariant()) {
        case Variant::kWidenBand:
            // Everything from x on shifts by w, so a line at 5 goes to 9 and one at 12 to 16. The
            // gap from 5 to 8 is filled when a horizontal line reached the boundary from the left
            // at 4.
            if (!keepRightEnds_) {
                n.MoveVerticalRange(x, last, e, s);
                n.MoveHorizontalRange(x, last, e, s);
                if (o.HasHorizontal(x - 1, s)) n.CopyHorizontalFrom(x - 1, x, e - 1, s);
                return;
            }
            // The boundary's line stays at x and is copied to e, so only what lies right of it is
            // shifted, from x + 1 to e + 1.
            n.MoveVerticalRange(x + 1, last, e + 1, s);
            n.CopyRange(x, x, e, s);
            if (o.HasHorizontal(x - 1, s)) {
                n.MoveHorizontalRange(x, last, e, s);
                n.CopyHorizontalFrom(x - 1, x, e - 1, s);
            } else if (o.HasHorizontal(x, s)) {
                // Here the horizontal line starts at the boundary. Its piece at x stays and the
                // new half columns x + 1 to e are filled from it, so the line still begins at the
                // line kept there.
                n.MoveHorizontalRange(x + 1, last, e + 1, s);
                n.CopyHorizontalFrom(x, x + 1, e, s);
            }
            return;
        case Variant::kWidenBlock: {
            if (rangeRow) {
                if (keepRightEnds_) {
                    n.CopyRange(x, x, e, s);
                } else {
                    n.MoveVerticalRange(x, x, e, s);
                }
            }
            // Clearing stops before the next vertical line found on the half row below. With x 5,
            // e 9 and NextRight 8 only 5 to 7 are cleared, though filling would run to 8.
            const int32_t clearTo = std::min(e - 1, carried.NextRight - 1);
            if (keepRightEnds_) {
                fillBlock(x, e - 1, clearTo, {x - 1, x});
            } else {
                fillBlock(x, e - 1, clearTo, {x - 1});
            }
            return;
        }
        case Variant::kNarrowBand:
            // A line at x with none at e has to survive, so the shift starts one half column
            // later: with x 5 and e 9, 10 goes to 6. Otherwise 9 goes to 5; doing that in the
            // first case would put the empty place over the line.
            if (o.HasVertical(x, s) && !o.HasVertical(e, s)) {
                n.MoveVerticalRange(e + 1, last, x + 1, s);
            } else {
                n.MoveVerticalRange(e, last, x, s);
            }
            // With a vertical line at x, here or on the half row below, the horizontal lines close
            // up to x. Without one the shift takes one half column more on the left, from e - 1 to
            // x - 1, so 8 goes to 4.
            if (carried.LineAtStart || o.HasVertical(x, s)) {
                n.MoveHorizontalRange(e, last, x, s);
            } else {
                n.MoveHorizontalRange(e - 1, last, x - 1, s);
            }
            return;
        case Variant::kNarrowBlock:
            // Above the range the boundary's line is left alone and only the horizontal lines over
            // the given-up half columns are redone.
            if (rangeRow) {
                if (keepRightEnds_) {
                    n.CopyRange(e, e, x, s);
                } else {
                    n.MoveVerticalRange(e, e, x, s);
                }
            }
            if (keepRightEnds_) {
                fillBlock(x, e - 1, e - 1, {e, e - 1});
            } else {
                fillBlock(x, e - 1, e - 1, {e});
            }
            return;
    }
}

// ---- corner marks ----

namespace {

// The corner-mark work of one half row: N's marks set or cleared after O's.
struct CornerEdit {
    // Marks are read from o and written to n, so an earlier edit never changes a later test; only
    // the order of writes to the same place counts. Marks 1 and 2 are handled on the half column
    // left of a boundary, 4 and 8 on the boundary's own, and 4 * m or m / 4 leads from one side to
    // the other.
    CKeisenLineGrid& n;
    const CKeisenLineGrid& o;
    const CKeisenLineGrid* below;
    uint16_t s;

    int32_t Bits(int32_t p) const { return o.GetCornerBits(p, s, below, false); }
    bool Has(int32_t p, int32_t mark) const { return (Bits(p) & mark) != 0; }
    void Set(int32_t p, int32_t marks) const { n.SetCornerMarks(p, s, marks, below); }
    void Clear(int32_t p, int32_t marks) const { n.ClearCornerMarks(p, s, marks); }
    // Each mark of the pair set at `to` when O has it at `from`, else cleared there.
    void Take(int32_t from, int32_t to, std::initializer_list<int32_t> marks) const {
        for (const int32_t m : marks) {
            if (Has(from, m)) {
                Set(to, m);
            } else {
                Clear(to, m);
            }
        }
    }
    // Exactly one of the marks `one` and `other` at p.
    bool Only(int32_t p, int32_t one, int32_t other) const { return Has(p, one) && !Has(p, other); }
};

}  // namespace

void CKeisenColumnModifyDrawer::MoveCorners(CKeisenLineGrid& n, const CKeisenLineGrid& o, const CKeisenLineGrid* below,
                                            const Carried& carried) const {
    if (draw_) {
        WidenCorners(n, o, below, carried);
    } else {
        NarrowCorners(n, o, below, carried);
    }
}

// The marks follow the boundary from x to a, with c the half column just left of it. With x 5 and
// w 4, the marks 1 and 2 go from 4 to 8 and the marks 4 and 8 from 5 to 9.
void CKeisenColumnModifyDrawer::WidenCorners(CKeisenLineGrid& n, const CKeisenLineGrid& o, const CKeisenLineGrid* below,
                                             const Carried& carried) const {
    const CornerEdit edit{n, o, below, n.GetSides()};
    const uint16_t s = edit.s;
    const int32_t x = x_;
    const int32_t c = x + w_ - 1;
    const int32_t a = x + w_;
    if (band_) {
        if (!keepRightEnds_) {
            edit.Take(x - 1, c, {1, 2});
            edit.Take(x, a, {4, 8});
            for (const int32_t m : {1, 2})
                if (edit.Has(x - 1, m)) edit.Clear(x - 1, m);
            for (const int32_t m : {4, 8})
                if (edit.Has(x, m)) edit.Clear(x, m);
            return;
        }
        // The boundary now stands at both x and a, so a mark on its left side is also mirrored to
        // the right side of the line kept at x.
        for (const int32_t m : {1, 2}) {
            if (edit.Has(x - 1, m)) {
                edit.Set(c, m);
                edit.Set(x - 1, m);
                edit.Set(x, 4 * m);
            } else {
                edit.Clear(c, m);
                edit.Clear(x - 1, m);
                edit.Clear(x, 4 * m);
            }
        }
        for (const int32_t m : {4, 8}) {
            if (edit.Has(x, m)) {
                edit.Set(a, m);
                edit.Set(x, m);
                edit.Set(c, m / 4);
            } else {
                // Only the new place is cleared. Mark m at x may just have been set by the loop
                // above as the mirror of a left mark, and clearing it here would lose that.
                edit.Clear(a, m);
            }
        }
        return;
    }
    edit.Take(x - 1, c, {1, 2});
    edit.Take(x, a, {4, 8});
    // The horizontal line ended at the old boundary. If o has one at the new place, the marks go
    // to its right side, otherwise to its left side at a - 1.
    if ((edit.Bits(x - 1) & 3) != 0 && !o.HasHorizontal(x, s)) {
        if (o.HasHorizontal(a, s)) {
            edit.Set(a, 12);
        } else {
            edit.Set(a - 1, 3);
        }
    }
    if ((edit.Bits(x) & 12) != 0 && !o.HasHorizontal(x - 1, s)) edit.Set(a, 12);
    // Marks of one kind only on both sides get the other kind too when a vertical line continues
    // at the new place. This test looks at the half row below, the next one at the half row
    // itself.
    if (edit.Only(x - 1, 1, 2) && edit.Only(x, 4, 8) && carried.LineAtEnd) {
        edit.Set(c, 2);
        edit.Set(a, 8);
    }
    if (edit.Only(x - 1, 2, 1) && edit.Only(x, 8, 4) && o.HasVertical(a, s)) {
        edit.Set(c, 1);
        edit.Set(a, 4);
    }
    if (!keepRightEnds_) return;
    // This loop must come before the one for marks 1 and 2. With mark 1 at x - 1 but no mark 4 at
    // x, it clears 4 at x and the next loop sets it again as the mirror.
    for (const int32_t m : {4, 8}) {
        if (edit.Has(x, m)) {
            edit.Set(x, m);
            edit.Set(c, m / 4);
        } else {
            edit.Clear(x, m);
        }
    }
    for (const int32_t m : {1, 2}) {
        if (!edit.Has(x - 1, m)) continue;
        edit.Set(x - 1, m);
        edit.Set(x, 4 * m);
    }
}

void CKeisenColumnModifyDrawer::NarrowCorners(CKeisenLineGrid& n, const CKeisenLineGrid& o, const CKeisenLineGrid* below,
                                              const Carried& carried) const {
    const CornerEdit edit{n, o, below, n.GetSides()};
    const uint16_t s = edit.s;
    const int32_t x = x_;
    const int32_t a = x + w_;
    const int32_t f = x - 1;
    // If a vertical line stands at a, on this half row or the one below, its marks come to x; with
    // a 9 and x 5, those of 8 go to 4 and those of 9 to 5. Otherwise the boundary at x keeps its
    // own marks.
    const int32_t from = o.HasVertical(a, s) || carried.LineAtEnd ? a : x;
    edit.Take(from - 1, f, {1, 2});
    edit.Take(from, x, {4, 8});
    // The horizontal line began at the old place a. If one already reaches x from the left, the
    // marks go to that side, otherwise to the right side at x.
    if ((edit.Bits(a) & 12) != 0 && !o.HasHorizontal(a - 1, s)) {
        if (o.HasHorizontal(f, s)) {
            edit.Set(f, 3);
        } else {
            edit.Set(x, 12);
        }
    }
    if ((edit.Bits(a - 1) & 3) != 0 && !o.HasHorizontal(a, s)) edit.Set(f, 3);
    if (edit.Only(a, 4, 8) && edit.Only(a - 1, 1, 2) && carried.LineAtStart) {
        edit.Set(x, 8);
        edit.Set(f, 2);
    }
    if (edit.Only(a, 8, 4) && edit.Only(a - 1, 2, 1) && o.HasVertical(x, s)) {
        edit.Set(x, 4);
        edit.Set(f, 1);
    }
    if (band_ || !keepRightEnds_) return;
    // The line at a stays as well as the one at x, so marks are mirrored between them. The first
    // loop may clear a mark at kept that the second sets again, so their order must not be
    // swapped.
    const int32_t kept = a - 1;
    for (const int32_t m : {1, 2}) {
        if (edit.Has(kept, m)) {
            edit.Set(kept, m);
            edit.Set(x, 4 * m);
        } else {
            edit.Clear(kept, m);
        }
    }
    for (const int32_t m : {4, 8}) {
        if (!edit.Has(a, m)) continue;
        edit.Set(a, m);
        edit.Set(kept, m / 4);
    }
}

// ---- writing the rows ----

bool CKeisenColumnModifyDrawer::LoadCells(CKeisenLineGrid& grid, CKeisenRowCells& cells) {
    if (grid.LoadRowCells(cells) != 0) return true;
    TakeGridError(grid);
    return false;
}

bool CKeisenColumnModifyDrawer::WriteChangedRow(CKeisenLineGrid& n, const CKeisenLineGrid& o, bool rangeRow) {
    CKeisenRowCells cells;
    // Above the range an odd half row belongs to a row whose boundary does not move, so its cells
    // stay as they are: p.y 6 ends the walk at 5, the lower half of row 2. With p.y 7 it ends at
    // 6, in the range's own row 3, which does need its cells adjusted.
    const bool oddEdge = !rangeRow && (n.GetHalfRow() % 2) != 0;
    if (oddEdge) return StoreRowAsIs(n);
    if (!LoadCells(n, cells)) return true;  // the error stays; the walk goes on
    switch (GetVariant()) {
        case Variant::kWidenBand: {
            const KeisenBoundaryOffset offset = BoundaryOffset(o, cells, x_);
            // The cell change starts at the boundary less the offset found for it. If none is
            // found and the right ends are kept, x_ itself is used.
            const int32_t a = keepRightEnds_ && !offset.Found ? x_ : x_ - offset.Offset;
            std::optional<KeisenColumnRange> range;
            if (offset.Found || keepRightEnds_) range = RangeWithin(n.BuildColumnRanges(0, n.GetCount()), a, w_);
            // A row that fails here leaves its code in error_ and the walk goes on to the rows
            // above; ModifyColumns then reports the whole move as failed.
            static_cast<void>(WriteColumnRow(n, a, w_, range));
            break;
        }
        case Variant::kNarrowBand:
            static_cast<void>(WriteColumnRow(n, x_ + CellOffsetAt(o, cells, x_), w_, std::nullopt));
            break;
        case Variant::kWidenBlock:
            static_cast<void>(WriteColumnRow(n, x_, w_, CellRangeForward(n, cells, x_, w_, keepRightEnds_)));
            break;
        case Variant::kNarrowBlock:
            // The boundary is given at its old place with a negative distance: with x_ 5 and w_ 4
            // it starts at 9 and moves by -4. The cell is looked up from right_ + 2, the same half
            // column.
            static_cast<void>(
                WriteColumnRow(n, x_ + w_, -w_, CellRangeBackward(n, cells, right_ + 2, w_, keepRightEnds_)));
            break;
    }
    return true;
}

bool CKeisenColumnModifyDrawer::WriteColumnRow(CKeisenLineGrid& grid, int32_t a, int32_t b,
                                               const std::optional<KeisenColumnRange>& range) {
    // A row left without any line has no cells to adjust and goes on to be ended as a table row.
    if (!grid.HasAnyLine()) return StoreRowAsIs(grid);
    // A range from 0 to 0 counts as no cell, so the plain adjustment without a cell is used.
    const KeisenColumnRange* cell = range.has_value() && (range->Start != 0 || range->End != 0) ? &*range : nullptr;
    int adjusted = 0;
    switch (GetVariant()) {
        case Variant::kWidenBand:
            adjusted = cell != nullptr ? grid.WidenCellsWithCell(a, b, *cell) : grid.WidenCells(a, b);
            break;
        case Variant::kWidenBlock:
            adjusted = cell != nullptr ? grid.MoveBoundaryWithCell(a, b, *cell)
                       : keepRightEnds_ ? grid.MoveBoundaryChecked(a, b)
                                        : grid.MoveBoundary(a, b);
            break;
        case Variant::kNarrowBand:
            adjusted = grid.RemoveColumns(a, b);
            break;
        case Variant::kNarrowBlock:
            adjusted = cell != nullptr ? grid.MoveBoundaryEndWithCell(a, b, *cell)
                       : keepRightEnds_ ? grid.MoveBoundaryEndOnly(a, b)
                                        : grid.MoveBoundaryKeepStart(a, b);
            break;
    }
    // One row with changed bits is enough to ask for a full redraw, and later rows do not take the
    // request back.
    fullRedraw_ = fullRedraw_ || grid.GetChangedBits() != 0;
    // The cells are adjusted before the row is stored, and a row whose adjustment failed is not
    // stored at all.
    if (adjusted == 0 || grid.Store() == 0) {
        TakeGridError(grid);
        return false;
    }
    return true;
}

// Without lines the row is no longer part of a table and is ended as one instead of being stored.
bool CKeisenColumnModifyDrawer::StoreRowAsIs(CKeisenLineGrid& grid) {
    if (!grid.HasAnyLine()) return EndTableRow(grid);
    if (grid.Store() != 0) return true;
    TakeGridError(grid);
    return false;
}

// ---- the slots ----

int CKeisenColumnModifyDrawer::ExtendTextTo(const CKeisenHalfPoint&, int32_t) { return 1; }

// Nothing is split for a column move; the 1 keeps this step from counting as a failure.
int CKeisenColumnModifyDrawer::SplitLines(const CKeisenHalfPoint&, const CKeisenHalfPoint&, int32_t) { return 1; }

// A column operation starts the new layout higher up: it climbs over the lines laid out with cells
// and stops at the first one without. If 3 to 5 have cells and 2 has none, a goes from 5 to 2;
// past the top it becomes 0.
int CKeisenColumnModifyDrawer::Relayout(int32_t a, int32_t b) {
    if (modify_ != nullptr && modify_->GetColumnOperation() != 0) {
        CAAreaLayout* area = GetAreaLayout();
        while (a >= 0 && LaidOutWithCells(area, a)) --a;
        a = std::max(a, 0);
    }
    batchRelayout_ = false;
    return CKeisenDrawer::Relayout(a, b);
}

int CKeisenColumnModifyDrawer::CheckLines(int32_t /*first*/, int32_t last) {
    // Only a column operation of exactly 1 skips the test, while ComputeRange and Relayout take
    // any non-zero value as a column operation.
    if (modify_ != nullptr && modify_->GetColumnOperation() == 1) return 1;
    // In a layout box whose text runs on into the next box, the rows up to the box's last line
    // may not change width; those above it may.
    return StaysAboveContinuingBoxEnd(last) ? 1 : 0;
}

// The end b is not used: drawing goes on past the changed rows, as a new layout can shift what
// follows them.
int CKeisenColumnModifyDrawer::Redraw(int32_t a, int32_t /*b*/) { return RedrawToEnd(a, -1); }

}  // namespace vlk
