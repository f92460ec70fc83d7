/*
 * Checks that the page setup copy loads the document layout on the first read and answers from
 * that record until End drops it.
 */
#include "control/styles/page_setup_layout_copy.h"

#include <gtest/gtest.h>

#include "control/styles/page_pitch.h"

namespace vlk {
namespace {

// The copy loads once per End, and its getters answer from the loaded record.
TEST(PageSetupLayoutCopyTest, GettersAnswerFromTheCopyLoadedOnFirstRead) {
    CDocPageLayout document{};
    ResetDocPageLayout(document, 1, 1, 1);
    document.StartPage = 1;
    document.SpreadPrint = 1;
    document.CharSizeUnit = 3;
    document.InterCharUnit = 5;
    document.MarginUnit = 6;
    document.Block2CharPitch = 100;
    int loads = 0;
    // The loader captures by reference, so a later change to document reaches the copy with the
    // next load and not before.
    CPageSetupLayoutCopy copy([&](CDocPageLayout& out) {
        ++loads;
        out = document;
    });
    EXPECT_FALSE(copy.IsLoaded());
    // This first getter triggers the load. The result is one more than the stored start page, 1 +
    // 1 = 2.
    EXPECT_EQ(copy.StartPageBothSide(), 2);
    EXPECT_EQ(copy.SpreadPrint(), 1);
    EXPECT_EQ(copy.CharSizeUnit(), 3);
    EXPECT_EQ(copy.InterCharUnit(), 5);
    EXPECT_EQ(copy.MarginUnit(), 6);
    EXPECT_DOUBLE_EQ(copy.Block2CharPitch(), BlockCharPitch(document, 2) / 100.0);
    // Keeps the comparison above from passing with 0 on both sides.
    EXPECT_GT(copy.Block2CharPitch(), 0.0);
    EXPECT_EQ(copy.Block3CharPitch(), 0.0);  // unset
    EXPECT_EQ(loads, 1);

    document.StartPage = 4;
    EXPECT_EQ(copy.StartPageBothSide(), 2);  // the copy stays until End
    copy.End();
    EXPECT_FALSE(copy.IsLoaded());
    EXPECT_EQ(copy.StartPageBothSide(), 5);
    EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace vlk
