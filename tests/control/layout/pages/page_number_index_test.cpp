// The sums of page numbering over the pagination's records: every answer is the one a walk of
// the records from the first gives, also after records changed and were forgotten from there.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/layout/pages/page_number_index.h"

namespace vlk::testing {
namespace {

using Papers = CPageNumberIndex::Papers;
using Pages = CPageNumberIndex::Pages;

Papers MakePapers(const std::vector<int16_t>& pageCounts, const std::vector<int16_t>& breakStates) {
    Papers papers;
    for (size_t i = 0; i < pageCounts.size(); ++i) {
        papers.push_back(std::make_unique<CALayoutPaper>());
        papers.back()->PageCount = pageCounts[i];
        papers.back()->BreakState = i < breakStates.size() ? breakStates[i] : 0;
    }
    return papers;
}

// The walks the sums stand for.
int32_t WalkedPaperOfPage(const Papers& papers, int32_t last, int32_t page) {
    int64_t sum = 0;
    int32_t paper = 0;
    for (; paper <= last && paper < static_cast<int32_t>(papers.size()); ++paper) {
        sum += papers[static_cast<size_t>(paper)]->PageCount;
        if (sum > page) return paper;
    }
    return paper;
}

int64_t WalkedBreakPages(const Papers& papers, int32_t paper) {
    int64_t pages = 0;
    for (int32_t p = 0; p < paper && p < static_cast<int32_t>(papers.size()); ++p) {
        if (papers[static_cast<size_t>(p)]->BreakState == 1) pages += papers[static_cast<size_t>(p)]->PageCount;
    }
    return pages;
}

void ExpectWalkedAnswers(CPageNumberIndex& index, const Papers& papers) {
    for (int32_t last = -1; last <= static_cast<int32_t>(papers.size()) + 1; ++last) {
        for (int32_t page = 0; page < 12; ++page) {
            EXPECT_EQ(index.PaperOfPage(papers, last, page), WalkedPaperOfPage(papers, last, page)) << last << " " << page;
        }
    }
    for (int32_t paper = 0; paper <= static_cast<int32_t>(papers.size()) + 1; ++paper) {
        EXPECT_EQ(index.BreakPagesBefore(papers, paper), WalkedBreakPages(papers, paper)) << paper;
    }
}

TEST(PageNumberIndexTest, PapersOfPagesAndBreakPagesAreThoseOfAWalk) {
    // Split papers, papers after a break, and a damaged negative page count.
    Papers papers = MakePapers({1, 2, 1, 2, -3, 1, 2, 1}, {0, 1, 2, 1, 0, 1, 0, 1});
    CPageNumberIndex index;
    ExpectWalkedAnswers(index, papers);

    // A paper changed through its record and forgotten from there on.
    papers[2]->PageCount = 2;
    papers[2]->BreakState = 1;
    index.ForgetPapersFrom(2);
    ExpectWalkedAnswers(index, papers);

    // Papers dropped from the end and others added.
    papers.resize(3);
    index.ForgetPapersFrom(3);
    papers.push_back(std::make_unique<CALayoutPaper>());
    papers.back()->PageCount = 1;
    ExpectWalkedAnswers(index, papers);
    EXPECT_EQ(index.PaperOfPage(Papers(), 4, 3), 0);
}

TEST(PageNumberIndexTest, AParityRunGoesBackWhileStyleAndFlagsLetIt) {
    struct PageSpec {
        uint8_t style;
        uint16_t flags;
    };
    const std::vector<PageSpec> specs = {
        {0, 0}, {0, 0}, {0, CALayoutPage::kClosesRun}, {0, 0}, {1, 0}, {1, CALayoutPage::kOpensRun},
        {1, CALayoutPage::kClosesRun2}, {1, 0}, {1, 0},
    };
    Pages pages;
    for (const PageSpec& spec : specs) {
        pages.push_back(std::make_unique<CALayoutPage>());
        pages.back()->Style = spec.style;
        pages.back()->Flags = spec.flags;
    }
    CPageNumberIndex index;
    const std::vector<int32_t> firsts = {0, 0, 0, 3, 4, 5, 5, 7, 7};
    for (size_t page = 0; page < firsts.size(); ++page) {
        EXPECT_EQ(index.FirstPageOfRun(pages, static_cast<int32_t>(page)), firsts[page]) << page;
    }
    // The run no longer closed at page 2: pages 3 on are taken again.
    pages[2]->Flags = 0;
    index.ForgetPagesFrom(2);
    EXPECT_EQ(index.FirstPageOfRun(pages, 3), 0);
    EXPECT_EQ(index.FirstPageOfRun(pages, 8), 7);
}

}  // namespace
}  // namespace vlk::testing
