/*
 * Checks how the four margins of a page layout are settled and merged by their kinds, and how two
 * stored forms are brought into one common block. Kind -1 marks a margin with its own value, 3
 * takes margin 0, and 4 on margin 3 takes margin 2. The margin tests run tables of kinds over
 * fixed values, and the last test sets single bytes and reads them through the accessors.
 */
#include "control/recordstreams/page_layout_block.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vlk {
namespace {

using K = MarginValues;

StoredMargins Margins(K values, K kinds) { return StoredMargins{values, kinds}; }

// Margins are settled in order and in place. With kinds {-1, 3, 4, 3}, margin 1 becomes 10, margin
// 2 stops the run, and margin 3 keeps 40 though its kind 3 could be settled. A result of 0 can
// thus leave earlier margins changed.
TEST(PageLayoutMarginsTest, ResolveSettlesLinksAndStopsAtTheFirstUnsettledKind) {
    struct Case {
        K kinds;
        int result;
        K expected;
    };
    const K values{10, 20, 30, 40};
    const Case cases[] = {
        {{-1, 3, -1, 4}, 1, {10, 10, 30, 30}},
        {{-1, -1, 3, 3}, 1, {10, 20, 10, 10}},
        {{1, 3, 3, 3}, 0, {10, 20, 30, 40}},   // margin 0 of kind 1: all kept as they are
        {{-1, 3, 4, 3}, 0, {10, 10, 30, 40}},  // kind 4 on margin 2 stops there
        {{-1, 2, 3, 3}, 0, {10, 20, 30, 40}},
        {{-1, 3, -1, 5}, 0, {10, 10, 30, 40}},
        {{-1, -1, -1, 2}, 0, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        StoredMargins margins = Margins(values, c.kinds);
        EXPECT_EQ(ResolveMarginLinks(margins), c.result);
        EXPECT_EQ(margins.values, c.expected);
    }
}

// Kind 2 keeps the margin of the base. A link reads the merged margins and not the block's own
// values: with {-1, 3, 2, 4}, margin 3 takes the 3 that margin 2 kept from the base, not 30.
TEST(PageLayoutMarginsTest, MergeLaysOnlyTheBlocksOwnAndLinkedMarginsOver) {
    struct Case {
        K kinds;
        int result;
        K expected;
    };
    const K base{1, 2, 3, 4};
    const K values{10, 20, 30, 40};
    const Case cases[] = {
        {{2, -1, 2, 2}, 1, {1, 20, 3, 4}},  // only margin 1 replaced
        {{-1, 3, 2, 4}, 1, {10, 10, 3, 3}},
        {{4, -1, -1, -1}, 0, {1, 2, 3, 4}},
        {{-1, 5, -1, -1}, 0, {10, 2, 3, 4}},
        {{-1, -1, 4, -1}, 1, {10, 20, 3, 40}},  // kind 4 on margin 2 leaves it
        {{-1, -1, -1, 5}, 0, {10, 20, 30, 4}},
    };
    for (const Case& c : cases) {
        K m = base;
        EXPECT_EQ(MergeMargins(m, Margins(values, c.kinds)), c.result);
        EXPECT_EQ(m, c.expected);
    }
}

TEST(PageLayoutBlockTest, FormsPlaceMarginsAndCharactersPerLine) {
    std::array<uint8_t, 16> head{};
    std::iota(head.begin(), head.end(), uint8_t{1});
    std::array<uint8_t, 48> line{};
    line[0] = 40;   // mode 0
    // Each mode takes four bytes, so mode 2 starts at 8.
    line[8] = 25;   // mode 2
    line[28] = 7;   // margin 0
    line[36] = 0xFF;
    line[37] = 0xFF;  // kind -1
    const PageLayoutBlock document = DocumentPageLayout(head, line);
    EXPECT_EQ(document[0], 1);
    EXPECT_EQ(document[15], 16);
    EXPECT_EQ(CharsPerLineOfMode(document, 0), 40);
    EXPECT_EQ(CharsPerLineOfMode(document, 2), 25);
    // A mode outside the table gives 0.
    EXPECT_EQ(CharsPerLineOfMode(document, 9), 0);
    EXPECT_EQ(MarginsOfPageLayout(document).values[0], 7);
    EXPECT_EQ(MarginsOfPageLayout(document).kinds[0], -1);
    // A part of another size is left out.
    EXPECT_EQ(DocumentPageLayout(std::span(head).first(8), line)[0], 0);

    std::array<uint8_t, kFramePlacementBlockSize> placement{};
    placement[16] = 30;  // characters per line of mode 0
    placement[40] = 9;   // margin 0
    placement[48] = 3;   // kind of margin 0
    placement[56] = 0x5A;
    const PageLayoutBlock frame = PlacementAsPageLayout(placement);
    EXPECT_EQ(CharsPerLineOfMode(frame, 0), 30);
    EXPECT_EQ(MarginsOfPageLayout(frame).values[0], 9);
    EXPECT_EQ(MarginsOfPageLayout(frame).kinds[0], 3);
    // Byte 56 of the placement lands at 60 in the block, so this part is moved and not copied
    // straight across.
    EXPECT_EQ(frame[60], 0x5A);

    PageLayoutBlock block{};
    SetMarginsOfPageLayout(block, Margins({1, 2, 3, 4}, {-1, 3, 2, 4}));
    EXPECT_EQ(MarginsOfPageLayout(block).values, (K{1, 2, 3, 4}));
    // The kinds come back as set: storing margins does not settle their links.
    EXPECT_EQ(MarginsOfPageLayout(block).kinds, (K{-1, 3, 2, 4}));
}

}  // namespace
}  // namespace vlk
