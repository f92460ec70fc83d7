/*
 * Answers the print plan's questions about papers from the layout manager and the page
 * arrangement's spreads, looking each spread up afresh.
 */
#include "control/view/print/print_papers.h"

#include "control/layout/pages/layout_manager.h"

namespace vlk {

CLayoutPrintPapers::CLayoutPrintPapers(CALayoutManager& manager) : manager_(manager), papers_(manager) {}

int32_t CLayoutPrintPapers::PageToPaper(int32_t page) { return manager_.PageToPaper(page); }

int32_t CLayoutPrintPapers::GetPaperPairKind(int32_t paper) {
    const PaperSpread spread = papers_.SpreadOf(paper);
    if (spread.first < 0 || spread.second < 0) return 0;
    return spread.first == paper ? 1 : 2;
}

int32_t CLayoutPrintPapers::GetPaperPairOrder(int32_t paper) {
    // The paper's place in the spread's drawing order: 0 drawn first, 1 second.
    const PaperSpread spread = papers_.SpreadOf(paper);
    // For the spread 4 and 5 with firstDrawnFirst 0, paper 4 gives 1 and paper 5 gives 0.
    const bool isFirst = spread.first == paper;
    return isFirst == (spread.firstDrawnFirst != 0) ? 0 : 1;
}

}  // namespace vlk
