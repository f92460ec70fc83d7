/*
 * Computes how far a column boundary may move left and right from a point, and over which half
 * rows. FindColumnLimits and FindColumnLimitsAt bind the text, check that the point is on a table
 * line and turn the results back into text positions. Between these steps FindLimits lets
 * SearchBand or SearchBlock walk the rows and keep the smallest distances, from which
 * FinishColumnLimits makes the x limits. A row bound of -1 tells a search to find the extent
 * itself.
 */
#include "control/tablerows/keisen_column_limits.h"

#include <algorithm>
#include <limits>

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/table_para_cursor.h"

namespace vlk {

namespace {

constexpr int32_t kUnset = std::numeric_limits<int32_t>::max();
constexpr uint16_t kBothHalves = 3;

// Saturates instead of wrapping, so a distance too large for int32 becomes kUnset and lowers
// nothing in a later min.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), kUnset));
}

// The measure, 0 when nothing lowered it.
int32_t Measured(int32_t v) { return v == kUnset ? 0 : v; }

}  // namespace

void FinishColumnLimits(KeisenLimitVariant variant, const KeisenLimitMeasures& m, const CKeisenHalfPoint& p,
                        CKeisenHalfPoint& lo, CKeisenHalfPoint& hi) {
    int64_t low = p.x;
    int64_t high = p.x;
    switch (variant) {
    case KeisenLimitVariant::kWiden:
        low = int64_t{p.x} - m.Free + 2;
        high = int64_t{p.x} + m.Free - 2;
        break;
    case KeisenLimitVariant::kNarrow:
        low = int64_t{p.x} - m.Left;
        high = int64_t{p.x} + m.Right - 2;
        break;
    case KeisenLimitVariant::kBand:
        low = int64_t{p.x} - m.Left;
        high = int64_t{p.x} + m.Free;
        break;
    case KeisenLimitVariant::kBlock:
        low = int64_t{p.x} - m.RunLeft;
        high = int64_t{p.x} + m.RunRight;
        break;
    }
    // Both limits move inwards to the parity of p.x and are then kept off the row's edges.
    // Widening at p.x = 21 with Free 9 and Width 60 gives 14 and 28, which become 15 and 27. In
    // that width an odd p.x is held to 1..59 and an even one to 2..58.
    const int64_t parity = p.x & 1;
    if ((low & 1) != parity) ++low;
    if ((high & 1) != parity) --high;
    low = std::max<int64_t>(low, parity != 0 ? 1 : 2);
    high = std::min<int64_t>(high, int64_t{m.Width} - (parity != 0 ? 1 : 2));
    lo.x = Clamp32(low);
    hi.x = Clamp32(high);
}

// Clamping or a negative measure can push a limit past the start: at p.x = 0 the clamp makes the
// lower limit 2, and this brings it back to 0.
void KeepStartInside(const CKeisenHalfPoint& p, CKeisenHalfPoint& lo, CKeisenHalfPoint& hi) {
    lo.x = std::min(lo.x, p.x);
    hi.x = std::max(hi.x, p.x);
}

bool CKeisenColumnLimits::SearchBand(const CKeisenHalfPoint& p, int32_t& lo, int32_t& hi, bool narrowing,
                                     KeisenLimitMeasures& m) {
    CKeisenLineGrid grid;
    if (cursor_ == nullptr || grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        TakeGridError(grid);
        return false;
    }
    CAAreaLayout* area = GetAreaLayout();
    // Without given bounds the walk goes both ways from p.y. The choice is fixed here because lo
    // is overwritten while a walk that depends on it is still to come.
    const bool block = lo == -1 || hi == 1;
    const int32_t startRow = block ? p.y / 2 : lo / 2;
    if (grid.SetRowWhole(startRow, true, false) == 0 || cursor_->SeekPara(startRow) != startRow || cursor_->IsKeisenPara() == 0)
        return false;
    const int32_t n = grid.GetCount();
    int32_t c = kUnset;
    int32_t l = kUnset;
    int32_t r = kUnset;
    // Measures rows from d on and returns the first row it did not measure. The upward and
    // downward walks lower the same three minima.
    const auto walk = [&](int32_t d, int32_t step) {
        while (d >= 0 && (c != 0 || l != 0 || r != 0) && (block || d <= hi / 2)) {
            const CALayoutLine* line = area != nullptr ? area->GetLine(d) : nullptr;
            if (grid.SetRowWhole(d, true, false) == 0 || grid.IsPastEnd() || grid.GetCount() != n || line == nullptr ||
                line->Cells == nullptr || line->Cells->Cells.empty())
                break;
            static_cast<void>(grid.LoadFlags());
            if (c != 0) {
                const CALineCell& last = *line->Cells->Cells.back();
                if (last.RightColumn != n) {
                    c = 0;
                } else {
                    c = std::min(c, n - last.LeftColumn - (last.ShiftedLength != 0 ? 2 : 0));
                    int32_t i = n - 1;
                    while (i >= 0 && !grid.HasHorizontal(i, kBothHalves) && !grid.HasVertical(i + 1, kBothHalves)) --i;
                    // Here i is the last position with a horizontal line, or with a vertical line
                    // just after it. With n = 60, i = 49 leaves 60 - 49 - 2 - 1 = 8 and i = 48
                    // leaves 10. A line up to the row's end gives -2, which puts the upper limit
                    // below p.x until FindColumnLimits or KeepStartInside corrects it.
                    if (i >= 0) c = std::min(c, n - i - 2 - ((i + 1) % 2 == 0 ? 1 : 0));
                }
            }
            if (l != 0 || r != 0) {
                int32_t g = p.x;
                while (g > 0 && !grid.HasVertical(g - 1, kBothHalves)) --g;
                const int32_t distance = p.x - g + 1;
                // With p.x = 20 and the nearest line to the left at 12, g stops at 13 and the
                // distance is 8; narrowing makes it 6 if this row has a line at p.x.
                if (distance < l) l = distance - (narrowing && grid.HasVertical(p.x, kBothHalves) ? 2 : 0);
                int32_t next = p.x + 1;
                while (next < n && !grid.HasVertical(next, kBothHalves)) ++next;
                r = std::min(r, next - p.x);
            }
            d += step;
        }
        return d;
    };
    if (block) {
        // The walks return the rows just outside the measured ones: for rows 3 to 6 they give 2
        // and 7, hence half rows 6 to 13.
        lo = 2 * walk(p.y / 2, -1) + 2;
        hi = 2 * walk(p.y / 2 + 1, 1) - 1;
    } else {
        hi = 2 * walk(lo / 2, 1) - 1;
    }
    // In a layout box whose text goes on in the next box the rows stop a line before the box's
    // last line (the chain's text is one area: the walk may pass the box's last line); without
    // that line there are no limits (error 12).
    const int32_t boxLast = ContinuingBoxLastLine();
    if (boxLast == kBoxLastLineUnknown) {
        error_ = kErrorPastBoxLine;
        return false;
    }
    if (boxLast >= 0 && hi / 2 >= boxLast) hi = std::max(2 * boxLast - 1, lo);
    m.Free = Measured(c);
    m.Left = Measured(l);
    m.Right = Measured(r);
    m.Width = n;
    return true;
}

bool CKeisenColumnLimits::SearchBlock(CKeisenHalfPoint p, int32_t& lo, int32_t& hi, KeisenLimitMeasures& m) {
    CKeisenLineGrid grid;
    if (cursor_ == nullptr || grid.BindToDrawer(*cursor_, key_, page_) == 0) {
        TakeGridError(grid);
        return false;
    }
    CAAreaLayout* area = GetAreaLayout();
    // When the half row of p has no vertical line at p.x, the other half of the same row is taken,
    // 7 for 6 or 6 for 7. Otherwise the upward walk would stop at once.
    if (grid.SetHalfRow(p.y, true, false) != 0 && cursor_->SeekPara(p.y / 2) == p.y / 2 && cursor_->IsKeisenPara() != 0 &&
        grid.LoadFlags() != 0 && !grid.HasVertical(p.x, grid.GetSides()))
        p.y += (p.y % 2) != 0 ? -1 : 1;
    const bool block = lo == -1 || hi == 1;
    const int32_t startRow = block ? p.y / 2 : lo / 2;
    if (grid.SetRowWhole(startRow, true, false) == 0 || cursor_->SeekPara(startRow) != startRow || cursor_->IsKeisenPara() == 0)
        return false;
    const int32_t n = grid.GetCount();
    int32_t f = kUnset;
    int32_t e = kUnset;
    // Sets the grid to half row h and loads it; false when it is no row of the block.
    const auto stand = [&](int32_t h) {
        const CALayoutLine* line = area != nullptr ? area->GetLine(h / 2) : nullptr;
        if (grid.SetHalfRow(h, true, false) == 0 || grid.IsPastEnd() || line == nullptr || line->Cells == nullptr ||
            line->Cells->Cells.empty())
            return false;
        static_cast<void>(grid.LoadFlags());
        return true;
    };
    // Follows the vertical line at p.x by half rows and returns the first one not measured.
    // byWidth reports a stop at a row of another width, whose positions are then not compared.
    const auto walk = [&](int32_t h, int32_t step, bool& byWidth) {
        byWidth = false;
        while (h >= 0 && (e != 0 || f != 0) && (block || h <= hi)) {
            if (!stand(h)) break;
            if (grid.GetCount() != n) {
                byWidth = true;
                break;
            }
            const uint16_t side = grid.GetSides();
            if (!grid.HasVertical(p.x, side)) break;
            if (f != 0) {
                const bool o = grid.HasHorizontal(p.x - 1, side);
                int32_t j = p.x - 1;
                while (j >= 0 && !grid.HasVertical(j, side) && grid.HasHorizontal(j, side) == o) --j;
                // The run ends at a vertical line or where the horizontal line begins or breaks
                // off. With p.x = 20, no change from 19 down to 13 and a vertical line at 12, f is
                // 8.
                f = std::min(f, p.x - j);
            }
            if (e != 0) {
                const bool o = grid.HasHorizontal(p.x, side);
                int32_t i = p.x + 1;
                while (i < n && !grid.HasVertical(i, side) && grid.HasHorizontal(i, side) == o) ++i;
                e = std::min(e, i - p.x);
            }
            h += step;
        }
        return h;
    };
    // The row helpers: the grid stands on half row h; -1 when the row cannot be set, 0 when it
    // is no table row, 1 when it is loaded.
    const auto rowState = [&](int32_t h) {
        if (h < 0 || grid.SetHalfRow(h, true, false) == 0) return -1;
        if (grid.IsPastEnd() || cursor_->SeekPara(h / 2) != h / 2 || cursor_->IsKeisenPara() == 0) return 0;
        static_cast<void>(grid.LoadFlags());
        return 1;
    };
    // A row that cannot be set must not limit the left side: p.x minus this value saturates to
    // kUnset. A row outside the table gives 1 or n - 1 instead, just inside the edges.
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    // Where the run of equal horizontal state that ends at x - 1 begins.
    const auto runStartLeft = [&](int32_t h, int32_t x) {
        const int state = rowState(h);
        if (state <= 0) return state < 0 ? kLowest : 1;
        const uint16_t side = grid.GetSides();
        const bool o = grid.HasHorizontal(x - 1, side);
        int32_t j = x - 1;
        while (j > 0 && grid.HasHorizontal(j - 1, side) == o) --j;
        return j;
    };
    // The first position after x whose horizontal state differs from x's.
    const auto runEndRight = [&](int32_t h, int32_t x) {
        const int state = rowState(h);
        if (state <= 0) return state < 0 ? kUnset : n - 1;
        const uint16_t side = grid.GetSides();
        const bool o = grid.HasHorizontal(x, side);
        int32_t i = x + 1;
        while (i < n && grid.HasHorizontal(i, side) == o) ++i;
        return i;
    };
    // The first vertical line at or after x, at or before x going left.
    const auto nextVerticalRight = [&](int32_t h, int32_t x) {
        const int state = rowState(h);
        if (state <= 0) return state < 0 ? kUnset : n - 1;
        const int32_t found = grid.NextVerticalLine(x - 1, grid.GetSides());
        return found < 0 ? n : found;
    };
    const auto nextVerticalLeft = [&](int32_t h, int32_t x) {
        const int state = rowState(h);
        if (state <= 0) return state < 0 ? kLowest : 1;
        return grid.PrevVerticalLine(x + 1, grid.GetSides());
    };
    bool byWidth = false;
    if (block) {
        const int32_t up = walk(p.y, -1, byWidth);
        if (!byWidth) {
            // The half row where the line ended limits the move too, since other lines may run
            // past that end. The vertical searches start beside p.x, so a line at p.x itself does
            // not count.
            f = std::min({f, Clamp32(int64_t{p.x} - runStartLeft(up, p.x)), Clamp32(int64_t{p.x} - nextVerticalLeft(up, p.x - 1))});
            e = std::min({e, Clamp32(int64_t{runEndRight(up, p.x)} - p.x), Clamp32(int64_t{nextVerticalRight(up, p.x + 1)} - p.x)});
        }
        lo = up + 1;
        const int32_t down = walk(p.y + 1, 1, byWidth);
        if (!byWidth) {
            f = std::min(f, Clamp32(int64_t{p.x} - runStartLeft(down, p.x)));
            e = std::min(e, Clamp32(int64_t{runEndRight(down, p.x)} - p.x));
        }
        hi = down - 1;
    } else {
        // With given bounds only the distances are measured; lo and hi stay as passed.
        static_cast<void>(walk(lo, 1, byWidth));
    }
    m.RunLeft = Measured(f);
    m.RunRight = Measured(e);
    m.Width = n;
    return true;
}

bool CKeisenColumnLimits::FindLimits(KeisenLimitVariant variant, const CKeisenHalfPoint& p, CKeisenHalfPoint& lo,
                                     CKeisenHalfPoint& hi) {
    // The searches work on copies, because SearchBand can change its bounds and still fail; the
    // caller's points change only on success.
    int32_t low = lo.y;
    int32_t high = hi.y;
    KeisenLimitMeasures m;
    const bool found = variant == KeisenLimitVariant::kBlock
                           ? SearchBlock(p, low, high, m)
                           : SearchBand(p, low, high, variant == KeisenLimitVariant::kNarrow, m);
    if (!found) return false;
    lo.y = low;
    hi.y = high;
    FinishColumnLimits(variant, m, p, lo, hi);
    return true;
}

bool CKeisenColumnLimits::HasVerticalLineAt(const CKeisenHalfPoint& p) {
    CKeisenLineGrid grid;
    return cursor_ != nullptr && grid.BindToDrawer(*cursor_, key_, page_) != 0 &&
           grid.SetRowWhole(p.y / 2, true, false) != 0 && grid.LoadFlags() != 0 && grid.HasVertical(p.x, kBothHalves);
}

// With rowSpan, low and high are also inputs whose rows bound the search. Once the start is
// accepted as a table line both are written, even when the result is 0; the earlier returns leave
// them untouched.
int CKeisenColumnLimits::FindColumnLimits(CVireonControl& control, const CTextPos& start, CTextPos& low,
                                          CTextPos& high, bool widening, bool rowSpan) {
    if (Init(control, nullptr) == 0) return 0;
    CEditLayoutState& state = editRoot_->GetLayoutState();
    if (BindAt(start.GetLayoutKey(state), start.ComputePage(state)) == 0) return 0;
    CKeisenHalfPoint p;
    // The search moves the cursor, so its paragraph is noted here and sought again at the end.
    const int32_t resume = cursor_->GetCurrentPara();
    if (!CKeisenHalfPoint::FromPos(start, p) || !CheckParagraph(p.y / 2) || !RequireTableLine()) {
        error_ = kErrorNotTableLine;
        return 0;
    }
    CKeisenHalfPoint lo = p;
    CKeisenHalfPoint hi = p;
    CKeisenHalfPoint bound;
    if (rowSpan && CKeisenHalfPoint::FromPos(low, bound)) lo.y = bound.y;
    if (rowSpan && CKeisenHalfPoint::FromPos(high, bound)) hi.y = bound.y;
    if (!rowSpan) lo.y = hi.y = -1;
    int result = 0;
    if (widening) {
        result = FindLimits(KeisenLimitVariant::kWiden, p, lo, hi) ? 1 : 0;
        // A Free below 2 makes the limits cross, for example 22 and 18 at p.x = 20 with Free 0.
        // That means no room, so both return to the start.
        if (hi.x < lo.x) {
            lo.x = hi.x = p.x;
            result = 0;
        }
    } else {
        result = FindLimits(KeisenLimitVariant::kNarrow, p, lo, hi) ? 1 : 0;
        // With p.x = 20 and Right 1 the upper limit comes out as 19, then 18 after the parity
        // step; this lifts it back to 20.
        hi.x = std::max(hi.x, p.x);
    }
    for (CKeisenHalfPoint* limit : {&lo, &hi}) {
        if (limit->y < 0) limit->y = p.y;  // a search that did not run keeps the start's row
        // An odd half row is moved to the first half of its row: 13 becomes 12, still row 6.
        if ((limit->y % 2) != 0) --limit->y;
    }
    low = start;
    high = start;
    lo.ToPos(low);
    hi.ToPos(high);
    low.Page = cursor_->GetParaPage(low.Line);
    high.Page = cursor_->GetParaPage(high.Line);
    static_cast<void>(cursor_->SeekPara(resume));
    return result;
}

// Returns 1 whenever the position is on a table line, even if nothing can move: without a vertical
// line there, both limits equal the position. Flag 0 measures whole rows, other values follow the
// line itself by half rows.
int CKeisenColumnLimits::FindColumnLimitsAt(CVireonControl& control, const CTextPos& position, CTextPos& low,
                                            CTextPos& high, const CALayoutKey& key, int32_t page, int32_t flag) {
    if (Init(control, nullptr) == 0 || BindAt(key, page) == 0) return 0;
    CKeisenHalfPoint p;
    if (!CKeisenHalfPoint::FromPos(position, p) || !CheckParagraph(p.y / 2) || !RequireTableLine()) {
        error_ = kErrorNotTableLine;
        return 0;
    }
    CKeisenHalfPoint lo = p;
    CKeisenHalfPoint hi = p;
    if (HasVerticalLineAt(p)) {
        lo.y = hi.y = -1;
        // A failed search leaves the position itself as both limits.
        if (!FindLimits(flag == 0 ? KeisenLimitVariant::kBand : KeisenLimitVariant::kBlock, p, lo, hi)) lo = hi = p;
        KeepStartInside(p, lo, hi);
    }
    low = position;
    high = position;
    lo.ToPos(low);
    hi.ToPos(high);
    return 1;
}

}  // namespace vlk
