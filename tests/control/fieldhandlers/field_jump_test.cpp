// The jump from a footnote's reference object to its target, found by the link entry that the
// mark and the note both name.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fields/field_handler.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kMark = 14;
constexpr uint16_t kNote = 15;
// A footnote field of one link unit and the result "1" takes 26 units.
constexpr int32_t kFootnoteUnits = 26;

class FieldJumpTest : public FieldTextFixture {
protected:
    // "a" [mark of link 3] "b" [mark of link 5] "cd" [note of link 5]: the fields' starts.
    static constexpr int32_t kFirstMark = 1;
    static constexpr int32_t kSecondMark = kFirstMark + kFootnoteUnits + 1;
    static constexpr int32_t kNoteStart = kSecondMark + kFootnoteUnits + 2;

    void SetUp() override {
        FieldTextFixture::SetUp();
        SetBodyText(u"abcd");
        ASSERT_EQ(AddField(kFirstMark, kMark, u"1", 0, {3}), kFootnoteUnits);
        ASSERT_EQ(AddField(kSecondMark, kMark, u"1", 0, {5}), kFootnoteUnits);
        ASSERT_EQ(AddField(kNoteStart, kNote, u"1", 0, {5}), kFootnoteUnits);
    }

    int32_t JumpFrom(int32_t pos) {
        CFieldHandler handler(&EditRoot());
        return handler.Jump(At(pos));
    }
    int32_t CaretIndex() { return EditRoot().GetCaret().GetCharIndex(); }
};

// From the note's start, its result, or right behind it, where the caret stands; the caret
// stands at an in-text item right behind it.
TEST_F(FieldJumpTest, ANoteGoesToTheMarkThatNamesItsLink) {
    const int32_t froms[] = {kNoteStart, ResultOf(kNoteStart, 1), ResultOf(kNoteStart, 1) + 1,
                             kNoteStart + kFootnoteUnits};
    for (const int32_t from : froms) {
        ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndex(0, 0, 1), 1);
        EXPECT_EQ(JumpFrom(from), 1) << from;
        EXPECT_EQ(CaretIndex(), kSecondMark + kFootnoteUnits) << from;
    }
}

TEST_F(FieldJumpTest, NothingElseJumpsAndTheCaretStays) {
    const int32_t memo = kNoteStart + kFootnoteUnits;
    ASSERT_GT(AddField(memo, 70, u"m", 0), 0);
    ASSERT_EQ(AddField(0, kNote, u"1", 0, {9}), kFootnoteUnits);  // a note whose mark is gone
    struct Case {
        int32_t pos;
        const char* what;
    };
    const Case cases[] = {
        {0, "a note without its mark"},
        {kFootnoteUnits + kFirstMark, "a mark whose note text does not exist"},
        {kFootnoteUnits, "plain text"},
        {kFootnoteUnits + memo, "a memo field"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndex(kFootnoteUnits, 0, 1), 1);
        EXPECT_EQ(JumpFrom(c.pos), 0) << c.what;
        EXPECT_EQ(CaretIndex(), kFootnoteUnits) << c.what;
        EXPECT_EQ(EditRoot().GetCaret().GetPosition().TextId, CTextPos::kBodyText) << c.what;
    }
}

TEST_F(FieldJumpTest, AFootnoteWithoutALinkEntryGoesToTheBodyText) {
    ASSERT_EQ(AddField(0, kMark, u"1", 0, {0xFFFF}), kFootnoteUnits);
    EXPECT_EQ(JumpFrom(0), 1);
    EXPECT_EQ(EditRoot().GetCaret().GetPosition().TextId, CTextPos::kBodyText);
}

}  // namespace
}  // namespace vlk::testing
