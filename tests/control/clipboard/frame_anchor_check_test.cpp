// Whether the caret's line has room left before its box's limit for frames anchored there.
#include <gtest/gtest.h>

#include <string>

#include "control/editing/caret_line_room.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

class FrameAnchorCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine.Create(), 1); }
    CEditPublic& Root() { return *GetEditRoot(engine.Control()); }
    void PlaceCaret(const std::u16string& body, int32_t index) {
        engine.SetBodyText(body);
        ASSERT_GE(Root().GetCaret().MoveToCharIndex(index, 0, 0), 0);
    }

    testing::FixedEngine engine;
};

// A short line has room left; a line that the text fills to the limit of its box has none.
TEST_F(FrameAnchorCheckTest, AFullLineHasNoRoom) {
    const std::u16string longLine(400, u'あ');
    PlaceCaret(longLine + u"\nZW", 0);
    EXPECT_FALSE(CaretLineHasRoom(Root()));
    PlaceCaret(longLine + u"\nZW", static_cast<int32_t>(longLine.size()) + 2);
    EXPECT_TRUE(CaretLineHasRoom(Root()));
}

}  // namespace
}  // namespace vlk
