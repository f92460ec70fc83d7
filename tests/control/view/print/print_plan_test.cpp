/*
 * Checks how a print plan turns a page count, a page range, an odd or even selection, reversal and
 * copy settings into sheets to print. The page count is set first, then the range, and the sheet
 * list is built from both. A fake paper source maps each page to the paper of the same number and
 * says which papers share a sheet. The plan keeps using that source after the list is built, so a
 * changed drawing order shows in later queries.
 */
#include "control/view/print/print_plan.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vlk {
namespace {

// One page a paper; papers listed in `pairs` start a pair with the paper after them, drawn in
// the order `order` gives (0: the first paper first).
class FakePapers final : public IPrintPapers {
public:
    int32_t PageToPaper(int32_t page) override { return page; }
    // Paper numbers are 0-based. With pairs {1, 4}, papers 1 and 4 give 1, papers 2 and 5 give 2,
    // and papers 0 and 3 give 0.
    int32_t GetPaperPairKind(int32_t paper) override {
        for (const int32_t first : pairs) {
            if (paper == first) return 1;
            if (paper == first + 1) return 2;
        }
        return 0;
    }
    // The place within the pair: with order 0 the first paper gives 0 and the second 1, with any
    // other order the reverse. The result means something only for a paper that belongs to a pair.
    int32_t GetPaperPairOrder(int32_t paper) override {
        const bool isFirst = GetPaperPairKind(paper) == 1;
        return isFirst == (order == 0) ? 0 : 1;
    }
    std::vector<int32_t> pairs;
    int32_t order = 0;
};

// The sheets' papers in print order, 1-based as a user counts them.
std::vector<int32_t> Printed(CPrintPlan& plan) {
    std::vector<int32_t> papers;
    for (int32_t k = 0; k < plan.sheetCount; ++k) {
        for (int32_t unit = 0; unit < plan.GetSheetUnits(k); ++unit) {
            bool isPair = false;
            papers.push_back(plan.GetSheetPaper(k, unit, isPair) + 1);
        }
    }
    return papers;
}

TEST(PrintPlanTest, SelectionAndReversalOnFivePapers) {
    struct Case {
        int32_t selection;
        int32_t reverse;
        std::vector<int32_t> printed;
    } cases[] = {
        {0, 0, {1, 2, 3, 4, 5}}, {1, 0, {1, 3, 5}}, {2, 0, {2, 4}},
        {1, 1, {5, 3, 1}},       {2, 1, {4, 2}},    {0, 1, {5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        FakePapers papers;
        CPrintPlan plan(papers);
        plan.SetPageCount(5);
        ASSERT_EQ(plan.SetPageRange(1, 10000), 0);
        // Selection 1 keeps the odd papers and 2 the even ones, counted from 1. Reversal then
        // turns the kept papers round, so selection 1 on five papers gives 5, 3, 1.
        ASSERT_EQ(plan.BuildSheetList(c.selection, c.reverse, 1), 0);
        EXPECT_EQ(Printed(plan), c.printed) << c.selection << " " << c.reverse;
        EXPECT_EQ(plan.sheetCount, static_cast<int32_t>(c.printed.size()));
    }
}

TEST(PrintPlanTest, PairsPrintOnOneSheetInTheirDrawingOrder) {
    FakePapers papers;
    papers.pairs = {1, 4};  // papers 2-3 and 5-6 (1-based); 6 lies outside the range
    CPrintPlan plan(papers);
    plan.SetPageCount(5);
    ASSERT_EQ(plan.SetPageRange(1, 5), 0);
    ASSERT_EQ(plan.BuildSheetList(0, 0, 1), 0);
    EXPECT_EQ(plan.sheetCount, 4);  // 1, 2+3, 4, 5 (its pair is cut off)
    EXPECT_EQ(Printed(plan), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    bool isPair = false;
    EXPECT_EQ(plan.GetSheetPaper(1, 0, isPair), 1);
    EXPECT_TRUE(isPair);  // the paper that started the pair
    papers.order = 1;     // the second paper drawn first (vertical writing)
    // The list is not built again; the new order is picked up at the query. The flag follows the
    // paper that started the pair and not the unit, so unit 0 now reports false.
    EXPECT_EQ(plan.GetSheetPaper(1, 0, isPair), 2);
    EXPECT_FALSE(isPair);
    EXPECT_EQ(Printed(plan), (std::vector<int32_t>{1, 3, 2, 4, 5}));
}

TEST(PrintPlanTest, CopiesByDeviceOrByProgram) {
    struct Case {
        int32_t copies, maximum;
        bool byProgram;
        int32_t loops, device;
    } cases[] = {
        {3, 99, false, 1, 3}, {3, 99, true, 3, 1}, {3, 1, false, 3, 1},
        {150, 99, false, 1, 99}, {0, 99, false, 1, 1}, {-4, 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        FakePapers papers;
        CPrintPlan plan(papers);
        // The device makes the copies unless the program is asked to or the device can make only
        // one. A request of 150 with a maximum of 99 is cut to 99 rather than split over loops,
        // and zero or negative requests give one copy.
        plan.SetCopies(c.copies, c.maximum, c.byProgram);
        EXPECT_EQ(plan.loopCopies, c.loops) << c.copies << " " << c.maximum << " " << c.byProgram;
        EXPECT_EQ(plan.deviceCopies, c.device) << c.copies << " " << c.maximum << " " << c.byProgram;
    }
}

TEST(PrintPlanTest, PageAndRecordRanges) {
    FakePapers papers;
    CPrintPlan plan(papers);
    plan.SetPageCount(4);
    EXPECT_EQ(plan.SetPageRange(5, 9), kPlanNothingToPrint);
    EXPECT_FALSE(plan.GetRange().has_value());
    ASSERT_EQ(plan.SetPageRange(3, 2), 0);  // To below From prints From
    EXPECT_EQ(plan.lastPage, 3);
    ASSERT_EQ(plan.SetPageRange(2, 10000), 0);
    EXPECT_EQ(plan.lastPage, 4);
    EXPECT_EQ(plan.paperCount, 3);
    ASSERT_TRUE(plan.GetRange().has_value());
    // Contains takes 0-based pages: pages 2 to 4 as the user counts them are 1 to 3 here.
    EXPECT_FALSE(plan.GetRange()->Contains(0));
    EXPECT_TRUE(plan.GetRange()->Contains(3));

    struct Case {
        int32_t from, to, count;
        int32_t merge, first, last;
    } cases[] = {{2, 10000, 5, 1, 2, 5}, {2, 1, 5, 1, 2, 2}, {6, 9, 5, 0, 0, 0}, {1, 9, 0, 0, 0, 0},
                   {INT32_MIN, 3, 5, 1, 1, 3}, {-4, -9, 5, 1, 1, 1}};
    for (const Case& c : cases) {
        // From is raised to at least 1 before To is compared with it, so -4 to -9 gives record 1
        // alone. The same plan serves all cases, so a range without records must also clear the
        // values left by the case before.
        plan.SetRecordRange(c.from, c.to, c.count);
        EXPECT_EQ(plan.merge, c.merge) << c.from;
        EXPECT_EQ(plan.firstRecord, c.first) << c.from;
        EXPECT_EQ(plan.lastRecord, c.last) << c.from;
    }
}

TEST(PrintPlanTest, NoSheetLeftAfterTheSelection) {
    FakePapers papers;
    CPrintPlan plan(papers);
    plan.SetPageCount(1);
    ASSERT_EQ(plan.SetPageRange(1, 1), 0);
    // The page range is valid, but the only paper is odd, so an even selection leaves nothing.
    // Emptiness can thus show up at this step even after the range was accepted.
    EXPECT_EQ(plan.BuildSheetList(2, 0, 1), kPlanNothingToPrint);
    EXPECT_EQ(plan.sheetCount, 0);
}

}  // namespace
}  // namespace vlk
