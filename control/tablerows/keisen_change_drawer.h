#pragma once
// The drawer of a change (operation kind 5): deletes the table lines inside a rectangle (current
// mode 2, and for the service's direct calls), restyles them, or switches a corner between
// square and rounded (current mode 7).

#include <cstdint>
#include <vector>

#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_drawer.h"

namespace vlk {

class CKeisenChangeDrawer : public CKeisenDrawer {
public:
    // The draw flag means delete here.
    [[nodiscard]] int Init(CVireonControl& control, IKeisenDrawOperation* operation) override;
    [[nodiscard]] int Execute(CVireonControl& control, IKeisenDrawOperation* operation) override;
    [[nodiscard]] int PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last) override;
    [[nodiscard]] int ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag) override;
    [[nodiscard]] int SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag) override;
    [[nodiscard]] int Refresh(int32_t a, int32_t b) override;
    [[nodiscard]] int Relayout(int32_t a, int32_t b) override;
    [[nodiscard]] int Redraw(int32_t a, int32_t b) override;
    // Only whether line first is laid out: a line that still needs layout gives 0 with error 0.
    [[nodiscard]] int CheckLines(int32_t first, int32_t last) override;

    // Deletes every table line in the rectangle of lines line1..line2 and half columns x1..x2
    // of the text at the key and page (the service's direct call).
    [[nodiscard]] int RunChangeAction(CVireonControl& control, int32_t line1, int32_t x1, int32_t line2, int32_t x2,
                                      const CALayoutKey& key, int32_t page);
    // The change of the rectangle a (top left) to b (bottom right).
    [[nodiscard]] int ChangeRange(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b);

private:
    // Cell items of the table lines inside the rectangle lose their bold, italic, pattern and
    // colours.
    [[nodiscard]] int CleanCells(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b);
    [[nodiscard]] int ChangeBox(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b);
    // Every line through the rectangle over its whole length.
    [[nodiscard]] int ChangeWhole(const CKeisenHalfPoint& a, const CKeisenHalfPoint& b);
    // Follows the vertical lines of runs (x, the half row each reaches) up to half row stop,
    // changing them; a line that ends is noted with the half row where it ended.
    struct ColumnRun {
        int32_t x = 0;
        int32_t row = 0;
    };
    [[nodiscard]] int ChangeColumnRuns(CKeisenLineGrid& grid, std::vector<ColumnRun>& runs, int32_t stop);
    // The vertical (horizontal) lines first..last of the grid's side deleted or restyled.
    void ChangeVertical(CKeisenLineGrid& grid, int32_t first, int32_t last) const;
    void ChangeHorizontal(CKeisenLineGrid& grid, int32_t first, int32_t last) const;
    LineAttributeChange NewAttributes() const;
    [[nodiscard]] int SwitchCorner(const CKeisenHalfPoint& a);
    [[nodiscard]] int WriteChangeRow(CKeisenLineGrid& grid);
    void WidenTouched(int32_t halfRow);

    bool rangeOnly_ = true;
    KeisenChangeSettings settings_;
    int32_t lowestTouched_ = kUnsetStart;
    int32_t highestTouched_ = kUnsetEnd;
    bool direct_ = false;
};

}  // namespace vlk
