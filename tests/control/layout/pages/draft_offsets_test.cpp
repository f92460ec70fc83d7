// Where pages begin in the draft view and which page a draft offset falls on.

#include <gtest/gtest.h>

#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using DraftOffsetsTest = LineFlowFixture;

TEST_F(DraftOffsetsTest, PagesBeginFurtherDownTheDraftAndOffsetsFindTheirPages) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    EXPECT_EQ(document.manager->GetPageStartOffset(-1, 0), 0x7FFFFFFF);
    EXPECT_EQ(document.manager->GetPageStartOffset(0, 2), 0x7FFFFFFF);
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(150, 70)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_GE(document.manager->GetPageCount(), 5);

    int32_t tops[5] = {};
    for (int32_t page = 0; page < 5; ++page) {
        tops[page] = document.manager->GetPageStartOffset(page, 0);
        if (page > 0) { EXPECT_GT(tops[page], tops[page - 1]) << page; }
    }
    EXPECT_EQ(tops[0], 0);

    // Forward onto the top of page 3: page 3; a little less: page 2.
    int32_t offset = tops[3] - tops[0];
    EXPECT_EQ(document.manager->PageAtFlowOffset(0, offset), 3);
    EXPECT_EQ(offset, 0);
    offset = tops[3] - 1 - tops[1];
    EXPECT_EQ(document.manager->PageAtFlowOffset(1, offset), 2);
    EXPECT_EQ(offset, tops[3] - 1 - tops[2]);
    // Backward onto the top of page 2: the walk ends on page 1.
    offset = tops[2] - tops[4];
    EXPECT_EQ(document.manager->PageAtFlowOffset(4, offset), 1);
    EXPECT_EQ(offset, tops[2] - tops[1]);
    // Past the last laid-out page: page 0 with the offset left absolute.
    offset = 0x3FFFFFFF;
    EXPECT_EQ(document.manager->PageAtFlowOffset(0, offset), 0);
    EXPECT_EQ(offset, 0x3FFFFFFF);
}

}  // namespace
}  // namespace vlk::testing
