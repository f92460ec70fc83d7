#pragma once
// Moves a column boundary of a table (operation kind 7). Widening inserts half columns at the
// boundary, narrowing removes them. In the band variant every table line of the rows concerned
// changes and what stands right of the boundary moves with it; in the block variant only the
// piece of the boundary's vertical line between the two points moves and the rows keep their
// width. The change is clipped to the column limits, the ruled-line objects move first, then
// the rows are changed from the bottom up, each through its line grid.
//
// Errors besides the base's: 7 no room to move (widening without free space, narrowing past
// its limit), 8 not a table line, and the grid's and the ruled-line manager's codes copied.

#include <cstdint>
#include <optional>

#include "control/tablerows/keisen_column_limits.h"

namespace vlk {

class CKeisenModifyOperation;
class CKeisenRowCells;

class CKeisenColumnModifyDrawer final : public CKeisenColumnLimits {
public:
    static constexpr int32_t kErrorNoRoom = 7;

    // The base Init; the caret's range is dropped; with a modify operation the draw flag is set
    // for widening (its exec mode 3).
    [[nodiscard]] int Init(CVireonControl& control, IKeisenDrawOperation* operation) override;
    // Moves the boundary between the operation's two execution points.
    [[nodiscard]] int Execute(CVireonControl& control, IKeisenDrawOperation* operation) override;
    [[nodiscard]] int ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) override;
    [[nodiscard]] int SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) override;
    [[nodiscard]] int Relayout(int32_t a, int32_t b) override;
    [[nodiscard]] int Redraw(int32_t a, int32_t b) override;
    // In a layout box whose text continues in the next box, a change that reaches the box's last
    // line is refused (error 12), unless the move covers only the rows of its gesture.
    [[nodiscard]] int CheckLines(int32_t first, int32_t last) override;

    // The ruled-line service's move of the boundary at `from` to `to` in the text at the key and
    // page (flag 0 the band variant, else the block variant), as one undo step. 1 (also for a
    // move within one half column, which changes nothing); 0 with the error, which also goes to
    // the host: error 7 when the column limits leave no room for the move.
    [[nodiscard]] int MoveColumnEdge(CVireonControl& control, const CTextPos& from, const CTextPos& to,
                                     const CALayoutKey& key, int32_t page, bool keepRightEnds, int32_t flag);

    bool GetKeepRightEnds() const { return keepRightEnds_; }

private:
    enum class Variant { kWidenBand, kWidenBlock, kNarrowBand, kNarrowBlock };
    // What the row walk carries from one half row to the next.
    struct Carried {
        bool LineAtStart = false;  // narrowing: a vertical line at x below
        bool LineAtEnd = false;    // narrowing: at Q.x + 2 below; widening: at the new place
        int32_t NextRight = 0;     // widening in the block: the first vertical line at or right of x
    };

    [[nodiscard]] int ModifyColumns(CKeisenHalfPoint p, CKeisenHalfPoint q);
    // Clips p (upper left) and q (lower right) to the limits; false when there is no room.
    [[nodiscard]] bool ComputeRange(CKeisenHalfPoint& p, CKeisenHalfPoint& q);
    // The modify operation's gesture starts on a vertical line at half column x of its row.
    [[nodiscard]] bool StartsOnVerticalLine(int32_t x);
    void DecideKeepRightEnds();
    // The ruled-line objects of the rows concerned move with the change.
    [[nodiscard]] bool MoveObjects(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q);
    Variant GetVariant() const;
    // WalkRows with the re-layout of the written rows deferred to its end.
    [[nodiscard]] bool WalkRowsDeferred(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q);
    // The rows from the bottom of the range up: each half row's lines moved, each row written.
    [[nodiscard]] bool WalkRows(const CKeisenHalfPoint& p, const CKeisenHalfPoint& q);
    // The lines and corner marks of one half row: N the row being changed, O as it was.
    void MoveLines(CKeisenLineGrid& n, const CKeisenLineGrid& o, bool rangeRow, const Carried& carried) const;
    void MoveCorners(CKeisenLineGrid& n, const CKeisenLineGrid& o, const CKeisenLineGrid* below,
                     const Carried& carried) const;
    void WidenCorners(CKeisenLineGrid& n, const CKeisenLineGrid& o, const CKeisenLineGrid* below,
                      const Carried& carried) const;
    void NarrowCorners(CKeisenLineGrid& n, const CKeisenLineGrid& o, const CKeisenLineGrid* below,
                       const Carried& carried) const;
    // Writes a changed row (the variant's cell adjustment, then the grid). false ends the walk.
    [[nodiscard]] bool WriteChangedRow(CKeisenLineGrid& n, const CKeisenLineGrid& o, bool rangeRow);
    [[nodiscard]] bool WriteColumnRow(CKeisenLineGrid& grid, int32_t a, int32_t b,
                                      const std::optional<KeisenColumnRange>& range);
    // A row stored as it is (or ended as a table row without lines).
    [[nodiscard]] bool StoreRowAsIs(CKeisenLineGrid& grid);
    [[nodiscard]] bool LoadCells(CKeisenLineGrid& grid, CKeisenRowCells& cells);

    CVireonControl* control_ = nullptr;
    CKeisenModifyOperation* modify_ = nullptr;
    bool band_ = true;
    bool keepRightEnds_ = false;
    // The change: its left half column x, its width w, the lower right half column and the
    // half row range.
    int32_t x_ = 0;
    int32_t w_ = 0;
    int32_t right_ = 0;
};

}  // namespace vlk
