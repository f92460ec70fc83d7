#pragma once
// The pointing highlight of table calculation in one control's view: the items of the caret's
// row line between the cell columns around the caret, shown in reverse video while the user
// points out a calculation's cells. It outlives the command that made it, so it reaches its
// control only while that control lives.

#include <vector>

#include "control/core/shell/live_control.h"
#include "control/editing/range_highlight.h"
#include "control/keisen/table_calc_text.h"

namespace vlk {

class CEditPublic;

class CTableCalcHighlight final : public ITableCalcHighlight {
public:
    explicit CTableCalcHighlight(CEditPublic& root);
    ~CTableCalcHighlight() override;
    CTableCalcHighlight(const CTableCalcHighlight&) = delete;
    CTableCalcHighlight& operator=(const CTableCalcHighlight&) = delete;

    void ShowCaretCell() override;
    void Hide() override;

    // Whether this is the highlight of that edit root's view.
    bool BelongsTo(const CEditPublic& root) const { return &root == &root_ && live_.IsLive(); }
    const std::vector<CHighlightRect>& GetShown() const { return shown_; }

private:
    // The rectangles of the caret's cell; false when the caret is in no cell.
    bool CaretCellRects(std::vector<CHighlightRect>& rects);

    CEditPublic& root_;
    CLiveControlRef live_;
    std::vector<CHighlightRect> shown_;
    bool handed_ = false;
};

}  // namespace vlk
