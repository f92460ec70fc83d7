#pragma once
// What page numbering asks of the pagination's records, kept so that no question walks every
// paper or page before it: over the papers in order, the pages up to each paper and those of
// them on papers that start after a break; over the pages, the first page of each one's parity
// run. The sums hold for the records up to the first one changed since they were taken: whoever
// changes a paper's page count or break state, a page's style or run flags, or drops records
// forgets them from there on (records added at the end change no sum before them).

#include <cstdint>
#include <memory>
#include <vector>

#include "control/layout/pages/layout_paper_page.h"

namespace vlk {

class CPageNumberIndex {
public:
    using Papers = std::vector<std::unique_ptr<CALayoutPaper>>;
    using Pages = std::vector<std::unique_ptr<CALayoutPage>>;

    void ForgetPapersFrom(int32_t paper);
    void ForgetPagesFrom(int32_t page);
    void ForgetAll() {
        ForgetPapersFrom(0);
        ForgetPagesFrom(0);
    }

    // The first of papers 0..last whose pages, with those of the papers before it, are more than
    // page (0 or more); last + 1, or the number of papers when that is smaller, when none is.
    int32_t PaperOfPage(const Papers& papers, int32_t last, int32_t page);
    // The pages of the papers before `paper` that start after a break (break state 1).
    int64_t BreakPagesBefore(const Papers& papers, int32_t paper);
    // The first page of the parity run that holds page (a record): the run goes back while the
    // page before has the same style and closes no run, and the page after it opens none.
    int32_t FirstPageOfRun(const Pages& pages, int32_t page);

private:
    struct PaperSums {
        int64_t pages = 0;       // the pages of this paper and of those before it
        int64_t mostPages = 0;   // the most of `pages` up to this paper (page counts may be damaged)
        int64_t breakPages = 0;  // of those, the pages of papers that start after a break
    };
    void SumPapersThrough(const Papers& papers, int32_t paper);
    void FindRunsThrough(const Pages& pages, int32_t page);

    std::vector<PaperSums> paperSums_;
    std::vector<int32_t> runStarts_;
};

}  // namespace vlk
