/*
 * Answers which paper holds a page, how many break pages come before a paper and where a parity
 * run starts, from two vectors that grow on demand. A question first fills the missing entries up
 * to the record it needs, each from the entry before it, then reads its answer there. After a
 * change the entries from the changed record on must be forgotten first, as nothing here notices
 * stale ones.
 */
#include "control/layout/pages/page_number_index.h"

#include <algorithm>

namespace vlk {

namespace {

bool ContinuesRun(const CALayoutPage& previous, const CALayoutPage& page) {
    constexpr uint16_t kCloses = CALayoutPage::kClosesRun | CALayoutPage::kClosesRun2;
    return previous.Style == page.Style && (previous.Flags & kCloses) == 0 && (page.Flags & CALayoutPage::kOpensRun) == 0;
}

}  // namespace

// Only ever shortens: with 10 sums kept, 3 leaves those of papers 0 to 2, while 12 changes nothing
// and a negative paper drops all.
void CPageNumberIndex::ForgetPapersFrom(int32_t paper) {
    if (static_cast<size_t>(std::max(paper, 0)) < paperSums_.size()) paperSums_.resize(static_cast<size_t>(std::max(paper, 0)));
}

void CPageNumberIndex::ForgetPagesFrom(int32_t page) {
    if (static_cast<size_t>(std::max(page, 0)) < runStarts_.size()) runStarts_.resize(static_cast<size_t>(std::max(page, 0)));
}

void CPageNumberIndex::SumPapersThrough(const Papers& papers, int32_t paper) {
    while (paperSums_.size() <= static_cast<size_t>(paper)) {
        const CALayoutPaper& record = *papers[paperSums_.size()];
        PaperSums sums = paperSums_.empty() ? PaperSums{} : paperSums_.back();
        sums.pages += record.PageCount;
        // The running maximum never falls, which the binary search needs: counts 2, -1, 3 give
        // sums 2, 1, 4 but maxima 2, 2, 4.
        sums.mostPages = paperSums_.empty() ? sums.pages : std::max(sums.mostPages, sums.pages);
        if (record.BreakState == 1) sums.breakPages += record.PageCount;
        paperSums_.push_back(sums);
    }
}

int32_t CPageNumberIndex::PaperOfPage(const Papers& papers, int32_t last, int32_t page) {
    const int32_t searched = std::min(last, static_cast<int32_t>(papers.size()) - 1);
    if (searched < 0) return 0;
    SumPapersThrough(papers, searched);
    // Sums may already reach past the last paper asked about, so the search stops there. With
    // maxima 2, 4, 5, page 2 gives paper 1.
    const auto end = paperSums_.begin() + searched + 1;
    const auto found = std::upper_bound(paperSums_.begin(), end, int64_t{page},
                                        [](int64_t value, const PaperSums& sums) { return value < sums.mostPages; });
    return static_cast<int32_t>(found - paperSums_.begin());
}

int64_t CPageNumberIndex::BreakPagesBefore(const Papers& papers, int32_t paper) {
    const int32_t last = std::min(paper, static_cast<int32_t>(papers.size())) - 1;
    if (last < 0) return 0;
    SumPapersThrough(papers, last);
    return paperSums_[static_cast<size_t>(last)].breakPages;
}

void CPageNumberIndex::FindRunsThrough(const Pages& pages, int32_t page) {
    while (runStarts_.size() <= static_cast<size_t>(page)) {
        const size_t p = runStarts_.size();
        // The start is copied along the run, so page must be an existing record's index.
        runStarts_.push_back(p > 0 && ContinuesRun(*pages[p - 1], *pages[p]) ? runStarts_.back() : static_cast<int32_t>(p));
    }
}

int32_t CPageNumberIndex::FirstPageOfRun(const Pages& pages, int32_t page) {
    FindRunsThrough(pages, page);
    return runStarts_[static_cast<size_t>(page)];
}

}  // namespace vlk
