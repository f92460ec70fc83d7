#pragma once
// How far a column boundary of a table may move and over which rows: searches over the table
// rows above and below the boundary's row through a line grid, and the limits they give.
//
// Points are half points: x the boundary's half column, y a half row. The low point's x is the
// smallest and the high point's x the greatest x the boundary may take; their y the first and
// last half row concerned (-1 on input: every row of the table block).

#include <cstdint>

#include "control/tablerows/keisen_drawer.h"

namespace vlk {

class CTextPos;

// What a search measured (each 0 when nothing limited it) and the starting row's width N.
struct KeisenLimitMeasures {
    int32_t Free = 0;     // C: half columns the rows can still take at their right end
    int32_t Left = 0;     // L: to the nearest vertical line on the left
    int32_t Right = 0;    // R: to the nearest vertical line on the right
    int32_t RunLeft = 0;  // F: to where the boundary's line run ends on the left
    int32_t RunRight = 0; // E: on the right
    int32_t Width = 0;    // N
};

enum class KeisenLimitVariant { kWiden, kNarrow, kBand, kBlock };

// Lo.x and Hi.x of a variant from its measures around p.x, kept to p.x's parity and inside the
// row (1 or 2 up to N - 1 or N - 2).
void FinishColumnLimits(KeisenLimitVariant variant, const KeisenLimitMeasures& m, const CKeisenHalfPoint& p,
                        CKeisenHalfPoint& lo, CKeisenHalfPoint& hi);

// The boundary's own place lies inside its limits: a limit that the row's end or a line put
// before it on the wrong side leaves it where it stands on that side (no move that way), and a
// move the other way keeps its whole length.
void KeepStartInside(const CKeisenHalfPoint& p, CKeisenHalfPoint& lo, CKeisenHalfPoint& hi);

class CKeisenColumnLimits : public CKeisenDrawer {
public:
    // The limits the editing engine asks for at a position of the text at the key and page:
    // flag 0 the band limits, else the block limits. 1; 0 with error 8 off a table line.
    [[nodiscard]] int FindColumnLimitsAt(CVireonControl& control, const CTextPos& position, CTextPos& low,
                                         CTextPos& high, const CALayoutKey& key, int32_t page, int32_t flag);
    // The limits of a column move that starts at start: widening lets the boundary go as far as
    // the rows' free space allows, narrowing up to the nearest lines. With rowSpan the rows of
    // low and high bound the search, else every row of the table block. Low and high receive
    // the limits (rows rounded to line boundaries, with their pages). 1; 0 with error 8 off a
    // table line, and 0 when widening finds no room (both limits then at the start).
    [[nodiscard]] int FindColumnLimits(CVireonControl& control, const CTextPos& start, CTextPos& low, CTextPos& high,
                                       bool widening, bool rowSpan);

    static constexpr int32_t kErrorNotTableLine = 8;

    // The searches; lo and hi are half rows in and out. false when the start row is no table row.
    [[nodiscard]] bool SearchBand(const CKeisenHalfPoint& p, int32_t& lo, int32_t& hi, bool narrowing,
                                  KeisenLimitMeasures& m);
    [[nodiscard]] bool SearchBlock(CKeisenHalfPoint p, int32_t& lo, int32_t& hi, KeisenLimitMeasures& m);
    // A search and its finish: lo.y and hi.y bound the rows in and give them out.
    [[nodiscard]] bool FindLimits(KeisenLimitVariant variant, const CKeisenHalfPoint& p, CKeisenHalfPoint& lo,
                                  CKeisenHalfPoint& hi);
    // A vertical line (either half) stands at p's half column on p's row.
    [[nodiscard]] bool HasVerticalLineAt(const CKeisenHalfPoint& p);
};

}  // namespace vlk
