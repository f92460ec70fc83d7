// The proofreading interface's document operations: the caret put into any text, one unit
// inserted or deleted (as hyphen marks are), and the page and line of a position on a body of
// several pages.

#include <gtest/gtest.h>

#include <string>

#include "control/editing/edit_caret.h"
#include "tests/control/automation/proofread/proofread_areas_fixture.h"

namespace vlk::testing {
namespace {

using PelmoInterfaceCaretTest = ProofreadAreasFixture;

TEST_F(PelmoInterfaceCaretTest, MoveCaretGoesIntoTheTextAtTheIndexOrRefuses) {
    SetBodyText(u"abc\ndef");
    static_cast<void>(Proofread());
    const int32_t frame = AddAnchoredBox(4, u"box");
    Relayout();
    const auto boxText = static_cast<uint16_t>(Model().GetFrameTable()->GetFrameTextStoreId(frame));
    CIPelmoIf& pelmo = Interface();
    ASSERT_TRUE(pelmo.MoveCaret(0, 2));
    EXPECT_EQ(Root().GetCaret().GetPosition().TextId, 0);
    EXPECT_EQ(Root().GetCaret().GetPosition().CharIndex, 2);
    ASSERT_TRUE(pelmo.MoveCaret(boxText, 2));
    EXPECT_EQ(Root().GetCaret().GetPosition().TextId, boxText);
    EXPECT_EQ(Root().GetCaret().GetPosition().CharIndex, 2);
    // Outside the text, or a text that does not exist: the caret stays.
    EXPECT_FALSE(pelmo.MoveCaret(0, 99));
    EXPECT_FALSE(pelmo.MoveCaret(0, -1));
    EXPECT_FALSE(pelmo.MoveCaret(7777, 0));
    EXPECT_EQ(Root().GetCaret().GetPosition().TextId, boxText);
}

TEST_F(PelmoInterfaceCaretTest, OneUnitIsInsertedOrDeletedAndTheTargetsAreMarkedForRedraw) {
    SetBodyText(u"abc");
    static_cast<void>(Proofread());
    CIPelmoIf& pelmo = Interface();
    EXPECT_EQ(pelmo.GetUnit(0, 1), u'b');
    EXPECT_EQ(pelmo.GetUnit(0, -1), -1);
    EXPECT_EQ(pelmo.GetUnit(0, 99), -1);

    ASSERT_TRUE(pelmo.InsertUnit(0, 1, 0x0004, false));
    EXPECT_EQ(TextOf(Store(0)), std::u16string(u"a\u0004bc"));
    EXPECT_FALSE(pelmo.IsRedrawPending());
    ASSERT_TRUE(pelmo.DeleteUnit(0, 1, true));
    EXPECT_EQ(TextOf(Store(0)), u"abc");
    EXPECT_TRUE(pelmo.IsRedrawPending());

    // Never the end mark, nothing outside the text, never the start of an item alone.
    const int32_t endMark = Store(0).GetCount() - 1;
    EXPECT_FALSE(pelmo.DeleteUnit(0, endMark, false));
    EXPECT_FALSE(pelmo.DeleteUnit(0, -1, false));
    EXPECT_FALSE(pelmo.InsertUnit(0, endMark + 1, u'x', false));
    EXPECT_FALSE(pelmo.InsertUnit(7777, 0, u'x', false));
    AddAnchoredBox(1, u"box");
    ASSERT_EQ(pelmo.GetUnit(0, 1), 0x001C);
    const int32_t length = Store(0).GetCount();
    EXPECT_FALSE(pelmo.DeleteUnit(0, 1, false));
    EXPECT_EQ(Store(0).GetCount(), length);

    ASSERT_TRUE(pelmo.BuildTargets(false));
    ASSERT_TRUE(pelmo.RedrawTargets());
    EXPECT_FALSE(pelmo.IsRedrawPending());
}

TEST_F(PelmoInterfaceCaretTest, PageAndLineOfEveryLineOfABodyOfSeveralPages) {
    std::u16string body;
    constexpr int kLines = 160;
    for (int n = 0; n < kLines; ++n) body += u"line\n";
    SetBodyText(body);
    static_cast<void>(Proofread());
    CIPelmoIf& pelmo = Interface();
    int32_t page = 0;
    int32_t firstOfPage = 0;
    for (int n = 0; n < kLines; ++n) {
        const int32_t position = n * 5 + 2;  // inside line n
        const int32_t now = pelmo.GetPageOf(0, position);
        ASSERT_GE(now, page) << n;
        ASSERT_LE(now, page + 1) << n;
        if (now != page) {
            page = now;
            firstOfPage = n;
        }
        EXPECT_EQ(pelmo.GetLineOf(true, 0, position), n);
        EXPECT_EQ(pelmo.GetLineOf(false, 0, position), n - firstOfPage) << n;
    }
    EXPECT_GT(page, 1);  // the body runs over several pages
    EXPECT_EQ(pelmo.GetPageOf(0, -1), -1);
    EXPECT_EQ(pelmo.GetLineOf(false, 0, static_cast<int32_t>(body.size()) + 5), -1);
    EXPECT_EQ(pelmo.GetPageOf(7777, 0), -1);
}

}  // namespace
}  // namespace vlk::testing
