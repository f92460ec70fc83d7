#pragma once
// The pointing highlight of table calculation in one control's view: the text of the cell
// pointed at (of an empty cell, its end mark) shown in reverse video while the user points out a
// calculation's cells. It outlives the command that made it, so it reaches its control only
// while that control lives, and its edit root takes it away when the root goes (DropOf).

#include <cstdint>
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

    void ShowCell(int32_t start, int32_t end) override;
    void Hide() override;

    // Whether this is the highlight of that edit root's view.
    bool BelongsTo(const CEditPublic& root) const { return &root == &root_ && live_.IsLive(); }
    // The edit root goes: the process-wide calculation lets go of that root's highlight (taken
    // off the view while the root still reaches it), so nothing is left holding the root.
    static void DropOf(const CEditPublic& root);
    const std::vector<CHighlightRect>& GetShown() const { return shown_; }

private:
    // The rectangles of the cell text [start, end) of the caret's text; false when its
    // characters cannot be placed.
    bool CellRects(int32_t start, int32_t end, std::vector<CHighlightRect>& rects);

    CEditPublic& root_;
    CLiveControlRef live_;
    std::vector<CHighlightRect> shown_;
    bool handed_ = false;
};

}  // namespace vlk
