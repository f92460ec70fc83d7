// The line cursor's relayout after edits: lines added at the text's end, a line made to start a
// paragraph of its own, and the pending-relayout range of fast typing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/para_cursor.h"
#include "control/editing/pending_relayout.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

class ParaCursorRelayoutTest : public EditEngineFixture {
protected:
    std::u16string BodyText() {
        CTextStore* body = Body();
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        if (!text.empty()) static_cast<void>(body->GetChars(0, static_cast<int32_t>(text.size()), text.data()));
        return text;
    }
};

TEST_F(ParaCursorRelayoutTest, ALineBeyondTheEndIsMadeWithParagraphBreaks) {
    SetBodyText(u"abc");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.GetTable().GetLastParaIndex(), 0);
    EXPECT_EQ(cursor.LayoutPara(0, false), 1);
    EXPECT_EQ(BodyText(), u"abc");
    EXPECT_EQ(cursor.LayoutPara(3, true), 1);
    EXPECT_EQ(BodyText(), u"abc\n\n\n");
    EXPECT_EQ(cursor.GetTable().GetLastParaIndex(), 3);
    // A line far past the text is refused, the text left as it was.
    EXPECT_EQ(cursor.LayoutPara(1 << 30, true), 0);
    EXPECT_EQ(cursor.GetError(), CParaCursor::kErrorStoreRefused);
    EXPECT_EQ(BodyText(), u"abc\n\n\n");
}

TEST_F(ParaCursorRelayoutTest, ARebrokenLineStartsItsOwnParagraph) {
    SetBodyText(std::u16string(300, u'亜') + u"\nnext");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    EXPECT_EQ(cursor.RebreakBefore(true, 0), 1);  // the first line of its paragraph already
    ASSERT_EQ(cursor.SeekPara(1), 1);
    ASSERT_EQ(cursor.GetGroupFirstPara(), 0);
    const int32_t start = cursor.GetParaStart();
    EXPECT_EQ(cursor.RebreakBefore(true, 0), 1);
    EXPECT_EQ(BodyText()[static_cast<size_t>(start)], u'\n');
    ASSERT_EQ(cursor.SeekPara(1), 1);
    EXPECT_EQ(cursor.GetGroupFirstPara(), 1);
    EXPECT_EQ(cursor.GetParaStart(), start + 1);
}

TEST_F(ParaCursorRelayoutTest, APendingRangeThatGrewALineIsLaidOutOnFlush) {
    SetBodyText(std::u16string(300, u'亜') + u"\nnext");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const int32_t lines = cursor.GetTable().GetLastParaIndex();
    const int32_t length = cursor.GetParaLength();
    CPendingRelayout pending;
    EXPECT_FALSE(pending.HasPending());
    const std::u16string fill(static_cast<size_t>(length), u'井');
    ASSERT_EQ(cursor.InsertChars(0, length, fill.data(), false), length);
    pending.Add(cursor, 0);
    EXPECT_TRUE(pending.HasPending());
    EXPECT_EQ(pending.Low(), 0);
    EXPECT_TRUE(pending.Changed());
    EXPECT_TRUE(pending.Flush(cursor));
    EXPECT_FALSE(pending.HasPending());
    EXPECT_EQ(cursor.GetTable().GetLastParaIndex(), lines + 1);
}

}  // namespace
}  // namespace vlk::testing
