/*
 * Checks where the page arrangement places papers, as rows running down or as columns running
 * left, and how it finds them again by point, rectangle or spread. FakePapers answers the
 * arrangement's questions about paper size, spreads and the end of the text, so each expected
 * coordinate can be worked out from a few constants. Arranged joins such papers to an arrangement
 * built from view settings. The arrangement goes on asking the papers after its setup, so a test
 * may change the fake's fields first and then read rows, heights or entries.
 */
#include "control/view/panes/page_arrangement.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "control/view/panes/view_settings.h"

namespace vlk {
namespace {

// A4 is 210 by 297 mm, so lengths here are in hundredths of a millimetre.
constexpr int32_t kWidth = 21000;
constexpr int32_t kHeight = 29700;
constexpr int32_t kMargin = 2000;  // each side of the fake papers' text body

// A document of `count` A4 papers whose body lies kMargin inside each edge.
class FakePapers final : public IArrangedPapers {
public:
    explicit FakePapers(int32_t count) : count_(count) {}
    // A side that is not kept loses its margin, and the body offset says how much was cut at the
    // left and top. With only left and right kept, the slot is 21000 wide and 29700 - 4000 = 25700
    // high, with offset (0, 2000).
    bool MeasurePaper(int32_t paper, uint32_t kept, PaperSlot& slot) override {
        // Counted before the range check, so questions about papers that do not exist count too.
        // NoRowPastTheLastPaper relies on this to bound the work.
        ++measured;
        if (paper < 0 || paper >= count_) return false;
        const int32_t left = (kept & kKeepLeft) != 0 ? 0 : kMargin;
        const int32_t top = (kept & kKeepTop) != 0 ? 0 : kMargin;
        slot.width = kWidth - left - ((kept & kKeepRight) != 0 ? 0 : kMargin);
        slot.height = kHeight - top - ((kept & kKeepBottom) != 0 ? 0 : kMargin);
        slot.bodyX = left;
        slot.bodyY = top;
        return true;
    }
    PaperSpread SpreadOf(int32_t paper) override {
        PaperSpread spread;
        // Paper 0 and papers outside the document get a default spread, that is, none.
        if (!spreadsFromOdd || paper < 1 || paper >= count_) return spread;
        // Papers 3 and 4 both give first 3 and second 4. With four papers, paper 3 still names 4
        // as its partner although the document has no such paper.
        spread.first = paper % 2 == 1 ? paper : paper - 1;
        spread.second = spread.first + 1;
        spread.firstDrawnFirst = firstDrawnFirst;
        return spread;
    }
    int32_t EndOfTextPaper() override { return endOfText; }
    int measured = 0;
    bool spreadsFromOdd = false;  // papers 1 and 2, 3 and 4 … form spreads, the last even without its partner
    int firstDrawnFirst = 1;
    int32_t endOfText = -1;

private:
    int32_t count_;
};

struct Arranged {
    // Declared before the arrangement and so destroyed after it, which matters because the
    // arrangement keeps asking these papers.
    FakePapers papers;
    std::unique_ptr<CPageArrangement> arrangement;
    int changed = 0;
    Arranged(int32_t count, const CViewSettings& settings, int vertical) : papers(count) {
        ArrangeDocumentFacts facts;
        facts.vertical = vertical;
        changed = SetUpArrangement(arrangement, papers, settings, facts);
    }
    CALayoutRect Rect(int32_t paper) {
        CALayoutRect rect;
        CALayoutPoint offset;
        EXPECT_TRUE(arrangement->GetPaperRect(paper, rect, offset)) << paper;
        return rect;
    }
};

TEST(PageArrangement, HiddenMarginsOnePaperPerRow) {
    CViewSettings settings;  // margin area hidden, one paper per row
    Arranged rows(3, settings, 0);
    ASSERT_EQ(rows.changed, 1);
    const ArrangeParams& params = rows.arrangement->GetParams();
    EXPECT_EQ(params.keptSides, kKeepLeft | kKeepRight);
    EXPECT_EQ(params.gapX, 250);  // the kept sides keep the paper space
    EXPECT_EQ(params.gapY, 400);
    EXPECT_EQ(params.outerMarginY, 325);
    const int32_t shownHeight = kHeight - 2 * kMargin;
    // With a shown height of 25700 the first paper spans 325 to 26025, and its left edge is half
    // of the 250 gap. Each further row starts 25700 + 400 = 26100 lower, so paper 2 begins at
    // 52525.
    EXPECT_EQ(rows.Rect(0), (CALayoutRect{125, 325, 125 + kWidth, 325 + shownHeight}));
    EXPECT_EQ(rows.Rect(2), (CALayoutRect{125, 325 + 2 * (shownHeight + 400), 125 + kWidth, 325 + 3 * shownHeight + 800}));
    EXPECT_EQ(rows.arrangement->GetRows().size(), 3U);
    CALayoutRect rect;
    CALayoutPoint offset;
    ASSERT_TRUE(rows.arrangement->GetPaperRect(1, rect, offset));
    EXPECT_EQ(offset, (CALayoutPoint{0, kMargin}));

    int32_t paper = -1;
    // The point is at y = 26525, which is 100 below the top of paper 1 at 26425. The next probe,
    // at 26125, falls between the two papers and must find none.
    EXPECT_EQ(rows.arrangement->PaperAtPoint(300, 325 + shownHeight + 500, paper), 1);
    EXPECT_EQ(paper, 1);
    EXPECT_EQ(rows.arrangement->PaperAtPoint(300, 325 + shownHeight + 100, paper), 0);  // in the gap
    // Setting up again with the same settings and facts reports 0, for no change.
    EXPECT_EQ(SetUpArrangement(rows.arrangement, rows.papers, settings, {}), 0);
}

TEST(PageArrangement, VerticalColumnsRunLeftFromOuterMargin) {
    CViewSettings settings;
    Arranged columns(3, settings, 1);
    ASSERT_EQ(columns.arrangement->IsColumnForm(), 1);
    const ArrangeParams& params = columns.arrangement->GetParams();
    EXPECT_EQ(params.keptSides, kKeepTop | kKeepBottom);
    EXPECT_EQ(params.gapX, 400);
    EXPECT_EQ(params.gapY, 250);
    const int32_t shownWidth = kWidth - 2 * kMargin;
    // Columns lie at negative x. The shown width is 17000, so the first column runs from -17325 to
    // -325 and the second has its right edge at -17725.
    EXPECT_EQ(columns.Rect(0), (CALayoutRect{-325 - shownWidth, 125, -325, 125 + kHeight}));
    EXPECT_EQ(columns.Rect(1).Right, -325 - shownWidth - 400);

    int32_t paper = -1;
    EXPECT_EQ(columns.arrangement->PaperAtPoint(-324, 1000, paper), 0);  // right of the first column
    EXPECT_EQ(columns.arrangement->PaperAtPoint(-326, 1000, paper), 1);
    EXPECT_EQ(paper, 0);
    EXPECT_EQ(columns.arrangement->PaperAtPoint(-325 - shownWidth - 500, 1000, paper), 1);
    EXPECT_EQ(paper, 1);

    std::vector<int32_t> found;
    // The left edge, -35225, reaches 100 into the third column, whose right edge is at -35125. The
    // right edge, -400, is just inside the first, so all three papers are met.
    columns.arrangement->CollectPapers({-325 - 2 * shownWidth - 900, 0, -400, 1000}, found);
    EXPECT_EQ(found, (std::vector<int32_t>{0, 1, 2}));
    // The sum is one gap, the outer margin, three widths and the two gaps between them: 400 + 325
    // + 51000 + 800 = 52525.
    EXPECT_EQ(columns.arrangement->GetRowsExtent(), 400 + 325 + 3 * shownWidth + 800);
}

TEST(PageArrangement, WrapFromMultiPageNumberAndDeco100) {
    CViewSettings settings;
    settings.SetMultiPageNumber(2, kTargetAll);  // all sides kept: gaps are the paper spaces
    Arranged two(5, settings, 0);
    EXPECT_EQ(two.arrangement->GetParams().keptSides, kKeepAll);
    // Two papers, each with its gap, give 2 * 21250 = 42500 as the width at which a row wraps.
    EXPECT_EQ(two.arrangement->GetParams().wrapExtent, 2 * (kWidth + 250));
    EXPECT_EQ(two.Rect(1).Top, two.Rect(0).Top);
    EXPECT_EQ(two.Rect(1).Left, 125 + kWidth + 250);
    EXPECT_GT(two.Rect(2).Top, two.Rect(1).Top);
    std::vector<int32_t> found;
    // The rectangle reaches one unit below the top of paper 2, which is enough to take in the
    // whole second row, papers 2 and 3.
    two.arrangement->CollectPapers({0, 0, 100000, two.Rect(2).Top + 1}, found);
    EXPECT_EQ(found, (std::vector<int32_t>{0, 1, 2, 3}));

    // The page number setting of 2 is still in force; the expected wrap extent of 0 shows that
    // this setting overrides it.
    settings.SetPageDeco100(1, kTargetAll);
    Arranged single(5, settings, 0);
    EXPECT_EQ(single.arrangement->GetParams().wrapExtent, 0);
    for (int32_t paper = 0; paper < 5; ++paper) EXPECT_EQ(single.Rect(paper).Left, 125);
    EXPECT_EQ(single.arrangement->GetRows().size(), 5U);
}

TEST(PageArrangement, SpreadPapersShareTheirSlotPosition) {
    CViewSettings settings;
    Arranged doc(4, settings, 0);
    doc.papers.spreadsFromOdd = true;
    // The first call changes the mode and returns 1, and repeating it returns 0.
    ASSERT_EQ(doc.arrangement->SetSpreadMode(1), 1);
    EXPECT_EQ(doc.arrangement->SetSpreadMode(1), 0);
    EXPECT_EQ(doc.Rect(1), doc.Rect(2));
    EXPECT_GT(doc.Rect(1).Top, doc.Rect(0).Top);
    EXPECT_GT(doc.Rect(3).Top, doc.Rect(2).Top);  // a spread missing its second paper still has a row
    EXPECT_EQ(doc.arrangement->GetRowsExtent(), doc.Rect(3).Bottom + doc.arrangement->GetParams().gapY);
    // The rows are paper 0, papers 1 and 2 together, and paper 3 with its partner absent.
    EXPECT_EQ(doc.arrangement->GetRows().size(), 3U);
    std::vector<int32_t> found;
    doc.arrangement->CollectPapers(doc.Rect(1), found);
    EXPECT_EQ(found, (std::vector<int32_t>{1, 2}));
}

TEST(PageArrangement, DocumentHeightReachesAGapPastTheEndOfTextPaper) {
    constexpr int32_t kShownHeight = kHeight - 2 * kMargin;
    constexpr int32_t kShownWidth = kWidth - 2 * kMargin;
    struct Case {
        int vertical;
        int32_t multiPageNumber;
        int32_t endOfText;
        int32_t height;
    };
    // The first row comes to 325 + 77100 + 800 + 400 = 78625, the lower edge of paper 2 plus one
    // gap. With no end known the height covers only the first row: 325 + 25700 + 400 = 26425. An
    // end of 9 in a document of five papers falls back to all five columns: 725 + 85000 + 1600 =
    // 87325.
    const Case cases[] = {
        {0, 1, 2, 325 + 3 * kShownHeight + 2 * 400 + 400},  // margins hidden: gaps of 400
        {0, 2, 2, 500 + 2 * kHeight + 250 + 250},           // paper 2 opens row 1; papers 3 and 4 do not count
        {1, 1, 1, 400 + 325 + 2 * kShownWidth + 400},       // columns: a gap left of the paper
        {0, 1, -1, 325 + kShownHeight + 400},               // no end known: the rows as built
        {1, 1, 9, 400 + 325 + 5 * kShownWidth + 4 * 400},   // an end past the last paper: every column
    };
    for (const Case& c : cases) {
        CViewSettings settings;
        settings.SetMultiPageNumber(c.multiPageNumber, kTargetAll);
        Arranged doc(5, settings, c.vertical);
        doc.papers.endOfText = c.endOfText;
        EXPECT_EQ(doc.arrangement->GetDocumentHeight(), c.height)
            << "vertical " << c.vertical << ", multi " << c.multiPageNumber << ", end " << c.endOfText;
    }
}

TEST(PageArrangement, EntryOfASpreadHoldsBothPapersInDisplayOrder) {
    struct Case {
        int spreadMode;
        int firstDrawnFirst;
        int32_t paper;
        std::vector<int32_t> entry;
    };
    const Case cases[] = {
        {0, 1, 2, {2}},     // no spread mode: the paper alone
        {1, 1, 0, {0}},     // a paper of no spread
        {1, 1, 1, {1, 2}},  // the spread's first paper
        {1, 1, 2, {1, 2}},  // its second paper
        {1, 0, 2, {2, 1}},  // the second paper drawn first
        {1, 0, 1, {2, 1}},
    };
    CViewSettings settings;
    for (const Case& c : cases) {
        Arranged doc(4, settings, 0);
        doc.papers.spreadsFromOdd = true;
        doc.papers.firstDrawnFirst = c.firstDrawnFirst;
        (void)doc.arrangement->SetSpreadMode(c.spreadMode);
        // The vector starts filled to show that the call replaces its contents instead of adding
        // to them.
        std::vector<int32_t> entry{7, 8, 9};  // an earlier entry's papers
        doc.arrangement->GetEntryPapers(c.paper, entry);
        EXPECT_EQ(entry, c.entry) << "spread mode " << c.spreadMode << ", paper " << c.paper;
    }
}

TEST(PageArrangement, NoRowPastTheLastPaper) {
    CViewSettings settings;
    for (const int vertical : {0, 1}) {
        Arranged doc(4, settings, vertical);
        CALayoutRect rect;
        CALayoutPoint offset;
        // Asking for the largest paper number must stop at the fourth row instead of trying every
        // number up to it; the bound on measured below would catch that.
        EXPECT_FALSE(doc.arrangement->GetPaperRect(std::numeric_limits<int32_t>::max(), rect, offset));
        EXPECT_FALSE(doc.arrangement->GetPaperRect(-1, rect, offset));
        EXPECT_EQ(doc.arrangement->GetRows().size(), 4U);
        // Rows grow towards positive y and columns towards negative x, so the farthest position
        // has the opposite sign in the two forms.
        const int32_t far = vertical != 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        EXPECT_EQ(doc.arrangement->EnsureRowsTo(far), 0);
        std::vector<int32_t> found;
        doc.arrangement->CollectPapers({std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(),
                                        std::numeric_limits<int32_t>::max()},
                                       found);
        EXPECT_EQ(found, (std::vector<int32_t>{0, 1, 2, 3}));
        EXPECT_LT(doc.papers.measured, 20);
    }
}

TEST(PageArrangement, HugeMultiPageNumberStaysInRange) {
    CViewSettings settings;
    settings.SetMultiPageNumber(std::numeric_limits<int32_t>::max(), kTargetAll);
    settings.SetPaperSpace(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), kTargetAll);
    Arranged wide(3, settings, 0);
    // The product of the page number and the widened paper is held at the largest 32-bit value
    // instead of wrapping to a negative extent.
    EXPECT_EQ(wide.arrangement->GetParams().wrapExtent, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(wide.arrangement->GetParams().outerMarginY, std::numeric_limits<int32_t>::max());
    CALayoutRect rect;
    CALayoutPoint offset;
    // Rows would start beyond the surface's range: the papers are not placed, nothing overflows.
    EXPECT_FALSE(wide.arrangement->GetPaperRect(2, rect, offset));
}

}  // namespace
}  // namespace vlk
