/*
 * Compares and measures grid positions by folding a whole number and its half side into one 64-bit
 * coordinate. Moves work on the two parts directly and store them back. Lines and columns go
 * through the same helpers, each axis on its own.
 */
#include "control/tablerows/keisen_grid_steps.h"

#include <algorithm>
#include <utility>

#include "platform/util/saturate.h"

namespace vlk::keisen_grid {

namespace {

int64_t Coordinate(int32_t whole, int32_t side) { return 2 * int64_t{whole} + (side == 1 ? 1 : 0); }

int32_t Distance(int64_t from, int64_t to, bool absolute) {
    const int64_t d = to - from;
    return plat::SaturateInt32(absolute && d < 0 ? -d : d);
}

// n half steps on one axis: whole steps n / 2, and an odd n flips the side, moving one further
// when the flip crosses a boundary.
void Move(int32_t& whole, int32_t& side, int32_t n) {
    // The division rounds towards zero, so the odd half step left over has the sign of n. From
    // whole 5, side 0, n = -3 gives 5 - 1 = 4, then the flip steps back to 3 with side 1:
    // coordinate 10 becomes 7.
    int64_t w = int64_t{whole} + n / 2;
    if (n % 2 != 0) {
        if (n < 0 && side == 0) --w;
        if (n > 0 && side == 1) ++w;
        side = side == 1 ? 0 : 1;
    }
    whole = plat::SaturateInt32(w);
}

}  // namespace

int64_t LineCoordinate(const CTextPos& p) { return Coordinate(p.Line, p.LineHalf); }
int64_t ColumnCoordinate(const CTextPos& p) { return Coordinate(p.Item, p.ColumnHalf); }

int32_t LineDistance(const CTextPos& a, const CTextPos& b, bool absolute) {
    return Distance(LineCoordinate(a), LineCoordinate(b), absolute);
}
int32_t ColumnDistance(const CTextPos& a, const CTextPos& b, bool absolute) {
    return Distance(ColumnCoordinate(a), ColumnCoordinate(b), absolute);
}

void MoveLines(CTextPos& p, int32_t n) { Move(p.Line, p.LineHalf, n); }
void MoveColumns(CTextPos& p, int32_t n) { Move(p.Item, p.ColumnHalf, n); }

void Normalise(CTextPos& a, CTextPos& b) {
    if (IsBelow(a, b)) {
        std::swap(a.Line, b.Line);
        std::swap(a.LineHalf, b.LineHalf);
        std::swap(a.Page, b.Page);
    }
    if (IsRightOf(a, b)) {
        std::swap(a.Item, b.Item);
        std::swap(a.ColumnHalf, b.ColumnHalf);
    }
}

bool SameLine(const CTextPos& a, const CTextPos& b) {
    return a.TextId == b.TextId && LineCoordinate(a) == LineCoordinate(b);
}
bool SameColumn(const CTextPos& a, const CTextPos& b) {
    return a.TextId == b.TextId && ColumnCoordinate(a) == ColumnCoordinate(b);
}
bool SameGridPoint(const CTextPos& a, const CTextPos& b) { return SameLine(a, b) && SameColumn(a, b); }

}  // namespace vlk::keisen_grid
