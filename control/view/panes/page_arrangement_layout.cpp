// The papers of a page layout manager as the page arrangement sees them.

#include <algorithm>
#include <limits>

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/page_arrangement.h"

namespace vlk {

// Writes only the shown size and body offset; FillRow sets paper and position. A side that is not
// kept is cut back to the bodies of the paper's pages: on a paper 21000 wide with a body from 3000
// to 18000, keeping only the left side shows 0 to 18000, so width 18000 and bodyX 0, while keeping
// neither gives width 15000 and bodyX 3000.
bool CLayoutArrangedPapers::MeasurePaper(int32_t paper, uint32_t keptSides, PaperSlot& slot) {
    CALayoutManager* current = GetManager();
    if (current == nullptr || !HasPaper(*current, paper)) return false;
    CALayoutManager& manager = *current;
    const int32_t firstPage = manager.PaperToPage(paper);
    CALayoutRect paperRect;
    if (!manager.GetPaperRect(manager.GetPageStyle(firstPage), paperRect)) return false;
    CALayoutRect shown = paperRect;
    if (keptSides != kKeepAll) {
        // The first body replaces the paper's rectangle, as a union with it could never be smaller
        // than the paper; when no page gives a body, the whole paper stays shown.
        bool any = false;
        const int32_t pages = manager.GetPaperPageCount(paper);
        for (int32_t page = firstPage; page < firstPage + pages; ++page) {
            CALayoutRect body;
            if (!manager.GetBodyRect(page, manager.GetPageStyle(page), body)) continue;
            shown = any ? CALayoutRect{std::min(shown.Left, body.Left), std::min(shown.Top, body.Top),
                                       std::max(shown.Right, body.Right), std::max(shown.Bottom, body.Bottom)}
                        : body;
            any = true;
        }
        if ((keptSides & kKeepTop) != 0) shown.Top = paperRect.Top;
        if ((keptSides & kKeepLeft) != 0) shown.Left = paperRect.Left;
        if ((keptSides & kKeepRight) != 0) shown.Right = paperRect.Right;
        if ((keptSides & kKeepBottom) != 0) shown.Bottom = paperRect.Bottom;
        shown = {std::max(shown.Left, paperRect.Left), std::max(shown.Top, paperRect.Top),
                 std::min(shown.Right, paperRect.Right), std::min(shown.Bottom, paperRect.Bottom)};
        // A body wholly outside the paper would leave crossed edges after the clipping, so the
        // size becomes zero instead of negative.
        if (shown.Right < shown.Left) shown.Right = shown.Left;
        if (shown.Bottom < shown.Top) shown.Bottom = shown.Top;
    }
    slot.width = shown.Width();
    slot.height = shown.Height();
    slot.bodyX = shown.Left - paperRect.Left;
    slot.bodyY = shown.Top - paperRect.Top;
    return true;
}

// Either paper leads to the same pair: with 5 as the odd paper, 5 gives first 4 directly, and 4
// finds it by looking at 5, which can lay out one paper more than was asked about.
PaperSpread CLayoutArrangedPapers::SpreadOf(int32_t paper) {
    PaperSpread spread;
    CALayoutManager* manager = GetManager();
    if (paper < 0 || manager == nullptr) return spread;
    if (IsOddFacingPaper(*manager, paper) != 0) {
        spread.first = paper - 1;
    } else if (paper < std::numeric_limits<int32_t>::max() && IsOddFacingPaper(*manager, paper + 1) != 0) {
        spread.first = paper;
    } else {
        return spread;
    }
    spread.second = spread.first + 1;
    const CTextAreaContext* style = manager->GetPageStyle(manager->PaperToPage(spread.first));
    // Without a style the first paper counts as drawn first.
    spread.firstDrawnFirst = style != nullptr && style->IsVertical() != 0 ? 0 : 1;
    return spread;
}

bool CLayoutArrangedPapers::HasPaper(CALayoutManager& manager, int32_t paper) {
    // The manager's paper count is the index of the last paper it reached.
    return paper >= 0 && manager.LayoutPapersTo(paper, 1) != 0 && paper <= manager.GetPaperCount() &&
           manager.GetPaper(paper) != nullptr;
}

// Paper 0 has no paper before it to pair with. HasPaper must come before the parity is read, since
// it lays the document out that far.
int CLayoutArrangedPapers::IsOddFacingPaper(CALayoutManager& manager, int32_t paper) {
    // The layout sets the parity of a paper only on the one after an even paper of its run.
    return paper > 0 && HasPaper(manager, paper) && manager.GetPaperParity(paper) != 0 ? 1 : 0;
}

int32_t CLayoutArrangedPapers::EndOfTextPaper() {
    CALayoutManager* current = GetManager();
    if (current == nullptr) return -1;
    CALayoutManager& manager = *current;
    (void)manager.LayoutAll();
    const CAAreaLayout* main = manager.GetMainArea();
    if (main == nullptr || manager.IsMainTextComplete() == 0) return -1;
    // The line before the table's end mark holds the text's last unit, a closing paragraph end
    // alone included: the caret can stand there.
    const int32_t page = manager.FindPageOfLine(main, std::max(main->GetLastLineIndex() - 1, 0));
    return page < 0 ? -1 : manager.PageToPaper(page);
}

}  // namespace vlk
