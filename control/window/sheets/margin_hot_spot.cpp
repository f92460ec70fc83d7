/*
 * Finds which gap between papers lies under the pointer and which cursor belongs there. The hit
 * test turns the client point into logical coordinates, collects the papers the visible area
 * reaches and walks them, carrying the far edge of each paper as the start of the next gap. The
 * walk therefore needs the papers in stacking order. The cursor choice goes through the same hit
 * test, so the two agree on where a hot spot is, and nothing is kept between calls.
 */
#include "control/window/sheets/margin_hot_spot.h"

#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/cursors.h"

namespace vlk {

namespace {

constexpr int32_t kEditingMode = 1;
// A gap above the first paper starts no higher than this while the top margins show.
constexpr int32_t kLowestFirstGapTop = 162;

}  // namespace

bool MarginSwitchAllowed(const CVireSheet& sheet) {
    const CVireonControl* control = sheet.GetControl();
    const CViewSettings* settings = sheet.GetViewSettings();
    return control != nullptr && settings != nullptr && control->GetFunctionMode() == kEditingMode &&
           settings->GetScreenType() == kScreenImage && settings->GetMultiPageNumber(kTargetCurrent) < 2;
}

std::optional<int32_t> HitMarginHotSpot(CVireSheet& sheet, plat::gfx::Point point) {
    CPageArrangement* arrangement = sheet.GetPageArrangement();
    DrawHint hint;
    plat::gfx::Point at;
    plat::gfx::Rect view;
    if (arrangement == nullptr || !MarginSwitchAllowed(sheet) || sheet.PageAtPoint(point.x, point.y, hint) != 0 ||
        sheet.DeviceToLogicalPoint(point, at) == 0 || !sheet.ClientAreaLogical(view)) {
        return std::nullopt;
    }
    std::vector<int32_t> papers;
    arrangement->CollectPapers(CALayoutRect{view.left, view.top, view.right, view.bottom}, papers);
    const bool columns = arrangement->IsColumnForm() != 0;
    int64_t gapStart = columns ? view.right : view.top;
    // With a view top of 0 the first gap starts at 162, so a first paper whose top is at 100 has
    // no gap above it. Only the first gap is limited; later ones start at a paper's bottom.
    if (!columns && gapStart < kLowestFirstGapTop && (arrangement->GetParams().keptSides & kKeepTop) != 0) {
        gapStart = kLowestFirstGapTop;
    }
    for (const int32_t paper : papers) {
        CALayoutRect rect;
        CALayoutPoint offset;
        // A paper without a rectangle leaves gapStart alone, so the next gap reaches back to the
        // last paper that had one.
        if (!arrangement->GetPaperRect(paper, rect, offset)) continue;
        if (columns) {
            if (at.x <= gapStart && at.x >= rect.Right) {
                if (at.y >= rect.Top && at.y <= rect.Bottom) return paper;
                // The point is level with this gap but beside its paper, so the remaining papers
                // are not tried.
                return std::nullopt;
            }
            // Columns run leftward: a paper from 500 to 900 in a view ending at 1000 has its gap
            // at 900 to 1000, and the next gap starts at 500.
            gapStart = rect.Left;
        } else {
            if (at.y >= gapStart && at.y <= rect.Top) {
                if (at.x >= rect.Left && at.x <= rect.Right) return paper;
                return std::nullopt;
            }
            gapStart = rect.Bottom;
        }
    }
    return std::nullopt;
}

uint32_t MarginHotSpotCursor(CVireSheet& sheet, plat::gfx::Point point) {
    const CPageArrangement* arrangement = sheet.GetPageArrangement();
    if (arrangement == nullptr || !HitMarginHotSpot(sheet, point)) return plat::win::IDC_ARROW;
    // Stacked papers with all margins kept give 277 + 2 + 1 = 280; columns with a side hidden give
    // 277.
    const uint32_t stacked = arrangement->IsColumnForm() != 0 ? 0 : 2;
    const uint32_t allMargins = arrangement->GetParams().keptSides == kKeepAll ? 1 : 0;
    return kMarginHotSpotCursor + stacked + allMargins;
}

}  // namespace vlk
