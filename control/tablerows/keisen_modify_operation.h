#pragma once
// The modify side of the ruled-line operations: a gesture that moves a line boundary (kind 6)
// or a column boundary (kind 7) of a table. A column boundary moves only between the limits
// that the column search of the document's ruled-line service finds, over the whole table
// height (column operation 0) or over the rows the gesture spans (1).

#include <cstdint>
#include <vector>

#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_operation.h"

namespace vlk {

class CKeisenModifyOperation final : public CKeisenOperation, public IKeisenDrawOperation {
public:
    CKeisenModifyOperation() = default;

    // Base init, column operation 0, kind 6, exec mode 3.
    void InitModify(CVireonControl& control);
    // Exec mode 3 (automation ExecMode 1) inserts lines or widens a column, 2 (ExecMode 2)
    // removes lines or narrows a column; other values change nothing.
    void SetExecMode(int32_t mode);
    // Switches between kinds 6 and 7; nothing when equal.
    void SetOperation(int32_t kind);

    // ---- The gesture: 1 accepted, 0 refused (the error code says why) ----
    [[nodiscard]] int32_t SetStart(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t argument);
    [[nodiscard]] int32_t Track(const CTextPos& position);
    [[nodiscard]] int32_t SetEnd(const CTextPos& position, int32_t a, int32_t b, int32_t c);
    // The start and the current position with the sides the drawer needs: 1; 0 (error 4) when
    // memory runs out. None in state 1.
    [[nodiscard]] int32_t GetExecutionPoints(int32_t& kind, std::vector<CTextPos>& points);
    void Cancel();

    // ---- Settings ----
    // Kind 6 only.
    [[nodiscard]] int32_t SetLineSide(int32_t side);
    // In state 1: kind 7 takes it (1), kind 6 refuses (0); during a gesture 1 and no change.
    [[nodiscard]] int32_t SetColumnSide(int32_t side);
    int32_t GetColumnOperation() const { return columnOperation_; }
    void SetColumnOperation(int32_t operation);
    // 0 in state 1, else the moved span in whole lines (kind 6) or columns (kind 7) plus 1.
    int32_t ChangeWidth() const;
    bool HasExecOption() const;
    // Kind 7 only: both words of the option := (v ≠ 1).
    [[nodiscard]] int32_t SetExecOption(int32_t v);

    // ---- What the drawers read: the two execution points ----
    int32_t GetOperationKind() const override { return kind_; }
    int32_t GetCurrentMode() const override { return 0; }
    int32_t GetColumnSide() const override { return CKeisenOperation::GetColumnSide(); }
    bool IsRoundCorner() const override { return false; }
    [[nodiscard]] int BuildElements(std::vector<CKeisenLineElement>& elements) override;
    int32_t GetPartitionCount() const override { return 0; }
    [[nodiscard]] int GetDrawerPoints(std::vector<CTextPos>& points) override;
    KeisenChangeSettings GetChangeSettings() const override { return {}; }

    const CTextPos& GetLowLimit() const { return low_; }
    const CTextPos& GetHighLimit() const { return high_; }

private:
    void RecomputeTransientFlags();
    void FireModifyGuidance(int32_t direction, int32_t size);
    int32_t Direction() const { return kind_ == keisen_operation_kind::kColumnModify ? 2 : 1; }
    [[nodiscard]] bool FindLimits(int32_t columnOperation, bool& found);
    [[nodiscard]] bool FindLimitsWholeHeight();
    [[nodiscard]] bool FindLimitsRowSpan();
    [[nodiscard]] bool UpdateLimits();

    int32_t columnOperation_ = 0;
    CTextPos low_;
    CTextPos high_;
    int32_t wholeHeight_ = 0;
    int32_t rowSpan_ = 0;
};

}  // namespace vlk
