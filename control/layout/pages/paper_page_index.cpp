// The paper of a page through the running page totals of the papers (see layout_manager.h):
// pages of one paper are consecutive, so the paper holding page g is the first whose running
// total passes g, found by a binary search over totals kept from one question to the next.

#include <algorithm>

#include "control/layout/pages/layout_manager.h"

namespace vlk {

void CALayoutManager::ExtendPageTotals(size_t n) const {
    for (size_t paper = pageTotalsValid_; paper <= n; ++paper) {
        const int64_t before = paper > 0 ? papers_[paper - 1]->pagesThrough_ : 0;
        papers_[paper]->pagesThrough_ = before + papers_[paper]->pageCount_;
    }
    pageTotalsValid_ = std::max(pageTotalsValid_, n + 1);
}

int32_t CALayoutManager::PageToPaper(int32_t page) const {
    if (!hasRecords_) return 0;
    if (page < 0) return page;
    if (papers_.empty() || paperCount_ < 0) return 0;
    // The papers counted: those up to paperCount that have records.
    const size_t last = std::min(static_cast<size_t>(paperCount_), papers_.size() - 1);
    ExtendPageTotals(last);
    const auto end = papers_.begin() + static_cast<std::ptrdiff_t>(last + 1);
    const auto holder = std::upper_bound(papers_.begin(), end, int64_t{page},
                                         [](int64_t g, const std::unique_ptr<CALayoutPaper>& paper) {
                                             return g < paper->pagesThrough_;
                                         });
    return static_cast<int32_t>(holder - papers_.begin());
}

void CALayoutManager::SetPaperPageCount(int32_t paper, int32_t count) {
    CALayoutPaper* record = GetPaper(paper);
    if (record == nullptr) return;
    record->pageCount_ = static_cast<int16_t>(std::clamp(count, 0, 2));
    InvalidatePageTotals(static_cast<size_t>(paper));
}

}  // namespace vlk
