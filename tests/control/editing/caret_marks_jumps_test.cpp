// The caret's marks and jumps over a laid-out body text: marks set, found, listed and removed,
// the jumps to a mark, a row, another text and a page point, and the way back.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

// Three paragraphs of one letter each; item n of every line stands at the same x.
constexpr char16_t kMarkedLines[] = u"abcdefghij\nklm\nnop";
// Move code that returns the caret to where it stood before the last jump that moved it.
constexpr int32_t kMarksJumpBackCode = 17;

// Lets a test choose the document's state word; the default 0 leaves marks allowed.
class MarkStateWordSite final : public IEditDocumentSite {
public:
    uint32_t state = 0;
    uint32_t StateWord() const override { return state; }
};

// Connects the settable state word to the edit object of the move fixture, so that the mark tests
// can switch the document's state while a caret is standing in the text.
class CaretMarksTest : public CaretMoveFixture {
protected:
    void SetUp() override {
        CaretMoveFixture::SetUp();
        Load(kMarkedLines);
        edit_->SetDocumentSite(&documentSite_);
    }
    // The site is detached before the base class destroys the edit object, since the pointer to it
    // is gone afterwards. The null check covers a set-up that ended before an edit object was
    // created.
    void TearDown() override {
        if (edit_ != nullptr) edit_->SetDocumentSite(nullptr);
        CaretMoveFixture::TearDown();
    }
    // Place is written (line, item) but MoveTo takes the item first, so the two are swapped here.
    // A failed assertion leaves only this helper, not the calling test.
    void StandAt(Place place) { ASSERT_EQ(Caret().MoveTo(place.item, place.line, -1, -1, 0, 1), 1); }

    MarkStateWordSite documentSite_;
};

TEST_F(CaretMarksTest, MarksAreSetFoundAndRemovedByNumberAndComment) {
    CEditCaret& caret = Caret();
    StandAt({1, 2});
    ASSERT_EQ(caret.SetMark(4, u"second line"), 0u);
    StandAt({0, 3});
    // AddMark takes no number and picks one itself; it must not reuse 4, as the search by comment
    // shows below.
    ASSERT_EQ(caret.AddMark(u"first"), 0u);
    EXPECT_EQ(caret.GetMarkCount(), 2);

    std::u16string text;
    EXPECT_EQ(caret.GetMarkComment(4, text, 6), 1);
    EXPECT_EQ(text, u"second");  // cut to the size asked
    EXPECT_EQ(caret.GetMarkText(4, text, 64), 2);
    EXPECT_EQ(text.substr(0, 1), u"m");
    // An unknown number returns 0 and also empties the string, which still held the text of mark
    // 4.
    EXPECT_EQ(caret.GetMarkComment(9, text, 64), 0);
    EXPECT_TRUE(text.empty());

    uint16_t number = 0xFFFF;
    ASSERT_EQ(caret.FindMarkByComment(u"first", number), 0u);
    EXPECT_NE(number, 4);
    EXPECT_NE(caret.FindMarkByComment(u"none", number), 0u);

    // The error is cleared first so that 103 can only come from the removals that follow: the
    // first one succeeds, the second finds no mark 4.
    caret.SetError(0);
    EXPECT_EQ(caret.RemoveMark(4), 1);
    EXPECT_EQ(caret.RemoveMark(4), 0);
    EXPECT_EQ(caret.GetError(), 103);
    EXPECT_EQ(caret.RemoveMarkByComment(u"first"), 0u);
    EXPECT_EQ(caret.GetMarkCount(), 0);
}

TEST_F(CaretMarksTest, AMarkSetRightAfterAnInputFieldGoesOnTheField) {
    SetBodyText(u"xy\nxy");
    CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
    fields.Init(Body(), nullptr);
    // The field goes in at character 1, between "x" and "y", and takes up length characters, so
    // the first character after it is 1 + length.
    const int32_t length = fields.InsertField(1, 50, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
    ASSERT_GT(length, 0);
    // The field was written straight into the text, so the layout is rebuilt before a caret is
    // placed over it.
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    StartCaret();
    // StartCaret created a new edit object, which does not know the site given to the one from
    // SetUp.
    edit_->SetDocumentSite(&documentSite_);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveToCharIndex(1 + length, 0, 1), 1);
    ASSERT_EQ(caret.SetMark(2, u"f"), 0u);
    CTextPositionTable* table = GetDocumentModel(Control())->GetPositionTable(0);
    ASSERT_NE(table, nullptr);
    int32_t store = -1;
    int32_t position = -1;
    ASSERT_TRUE(table->GetMarkPlace(2, store, position));
    // The caret stood at 1 + length, yet the mark is stored at 1, the field's first character.
    EXPECT_EQ(position, 1);
    // After a plain letter the mark stands at the caret.
    ASSERT_EQ(caret.MoveToCharIndex(length + 2, 0, 1), 1);
    ASSERT_EQ(caret.SetMark(3, u"g"), 0u);
    ASSERT_TRUE(table->GetMarkPlace(3, store, position));
    EXPECT_EQ(position, length + 2);
}

TEST_F(CaretMarksTest, MarksAreRefusedInReadOnlyStatesAndTheMarkModes) {
    CEditCaret& caret = Caret();
    struct Case {
        uint32_t state;
        int32_t functionMode;
        uint32_t result;
    };
    // Bits 0, 1 and 29 of the state word each refuse a mark on their own, while bit 2 does not.
    // The last two cases both set mark 0, so setting a number that is already in use is accepted
    // as well.
    const Case cases[] = {
        {1u << 0, 1, CEditCaret::kMarksNotHere},
        {1u << 1, 1, CEditCaret::kMarksNotHere},
        {1u << 29, 1, CEditCaret::kMarksNotHere},
        {1u << 2, 1, 0},
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        documentSite_.state = c.state;
        EXPECT_EQ(caret.SetMark(0, u"m"), c.result) << c.state;
    }
    // With the state word back at 0, a refusal in the loop below can only come from the function
    // mode.
    documentSite_.state = 0;
    for (const int32_t mode : {4, 5}) {
        static_cast<void>(Control().SetFunctionMode(mode));
        ASSERT_EQ(Control().GetFunctionMode(), mode);
        EXPECT_EQ(caret.AddMark(u"m"), CEditCaret::kMarksNotHere) << mode;
        EXPECT_FALSE(caret.MarksAllowed());
    }
}

TEST_F(CaretMarksTest, TheMarkListWalksTheCommentsInTheOrderAsked) {
    CEditCaret& caret = Caret();
    StandAt({0, 1});
    ASSERT_EQ(caret.AddMark(u"b"), 0u);
    StandAt({2, 1});
    ASSERT_EQ(caret.AddMark(u"a"), 0u);
    StandAt({1, 1});
    ASSERT_EQ(caret.AddMark(u"c"), 0u);
    // GetMarkListEntry starts a list in the given order and yields its first comment;
    // GetMarkListComment then yields the next one until it returns 0. The loop relies on that
    // order of calls.
    const auto walk = [&](int32_t sortType) {
        std::vector<std::u16string> names;
        std::u16string name;
        for (int32_t more = caret.GetMarkListEntry(sortType, name, 64); more != 0;
             more = caret.GetMarkListComment(name, 64)) {
            names.push_back(name);
        }
        return names;
    };
    EXPECT_EQ(walk(2), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_EQ(walk(1), (std::vector<std::u16string>{u"b", u"c", u"a"}));
}

TEST_F(CaretMarksTest, AMarkFoundAtARangesEnd) {
    CEditCaret& caret = Caret();
    StandAt({1, 1});
    ASSERT_EQ(caret.SetMark(7, u""), 0u);
    // No move follows, so the range is still empty and its end is the caret's place, where mark 7
    // stands.
    ASSERT_EQ(caret.BeginRange(CRangeUnit::kTypeCharacters), 1);
    uint16_t number = 0;
    // Starting at -1 shows that the 0 expected below was really written by the call.
    int32_t flag = -1;
    EXPECT_EQ(caret.GetMarkAt(*caret.GetCurrentRange(), number, flag), 1);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(flag, 0);
}

TEST_F(CaretMarksTest, JumpMarkGoesToTheMarkAndJumpBackReturns) {
    CEditCaret& caret = Caret();
    StandAt({2, 2});
    ASSERT_EQ(caret.SetMark(0, u"x"), 0u);
    StandAt({0, 5});
    // JumpMark returns 0 both for a mark it reaches and for an unknown number, so only the caret's
    // place tells the two apart.
    EXPECT_EQ(caret.JumpMark(0), 0u);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 2}));
    // A number that no mark holds: 0 and nothing moves.
    EXPECT_EQ(caret.JumpMark(42), 0u);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 2}));
    // The way back leads to (0, 5), the place before the jump to mark 0: the jump to the unknown
    // number 42 left the record untouched.
    ASSERT_EQ(caret.Move(kMarksJumpBackCode, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 5}));
}

TEST_F(CaretMarksTest, JumpKeepsWhatIsNotGivenAndStopsAtThePagesLastRow) {
    CEditCaret& caret = Caret();
    StandAt({1, 2});
    const CEditCaret::CJumpRecord plain;
    // The arguments are page, row and column, and -1 leaves each as it is.
    EXPECT_EQ(caret.Jump(-1, -1, -1, plain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    EXPECT_EQ(caret.Jump(0, 99, 1, plain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
    // A page past the layout's last is its last page.
    EXPECT_EQ(caret.Jump(0x7FFFFFFF, 0, 4, plain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 4}));
    // With wrap, a column past the row's end continues at the next row's start.
    CEditCaret::CJumpRecord wrap;
    wrap.wrap = 1;
    EXPECT_EQ(caret.Jump(0, 1, 50, wrap), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 0}));
    // Only the latest jump is undone: the caret returns to (0, 4), not to the places before it.
    ASSERT_EQ(caret.Move(kMarksJumpBackCode, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 4}));
}

TEST_F(CaretMarksTest, JumpTextToTheCaretsOwnBlockSucceedsWithoutMoving) {
    CEditCaret& caret = Caret();
    StandAt({1, 2});
    caret.SetError(0);
    // The body text is already the caret's own, so the call reports success and the item within
    // the line is kept.
    EXPECT_EQ(caret.JumpText(1, -1), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    // No footnote text on the page, no decoration text: refused with error 100.
    for (const int32_t type : {20, 10, 7}) {
        caret.SetError(0);
        EXPECT_EQ(caret.JumpText(type, -1), 0) << type;
        EXPECT_EQ(caret.GetError(), 100) << type;
        EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    }
}

TEST_F(CaretMarksTest, JumpPositionTakesAPagePointAndRefusesOthers) {
    CEditCaret& caret = Caret();
    StandAt({2, 1});
    // The point and page are read while the caret stands on (2, 1), then the caret moves away, so
    // the jump has to find its way back from the coordinates alone.
    const CALayoutPoint target = caret.GetPoint();
    const int32_t page = caret.GetPosition().Page;
    StandAt({0, 6});
    ASSERT_EQ(caret.JumpPosition(target.X, target.Y, page), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
    struct Case {
        int32_t x, y, page, error;
    };
    const Case cases[] = {
        {target.X, target.Y, 500, 104},   // no such page
        {-50000, -50000, page, 102},      // no text block at the point
    };
    // Each refusal has its own error code, and the caret stays where the successful jump left it.
    for (const Case& c : cases) {
        caret.SetError(0);
        EXPECT_EQ(caret.JumpPosition(c.x, c.y, c.page), 0);
        EXPECT_EQ(caret.GetError(), c.error);
        EXPECT_EQ(PlaceOf(caret), (Place{2, 1}));
    }
}

TEST_F(CaretMarksTest, HostileNumbersAreRefusedAndTheCaretStaysInTheText) {
    CEditCaret& caret = Caret();
    StandAt({1, 1});
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    const CEditCaret::CJumpRecord plain;
    CEditCaret::CJumpRecord recorded;
    recorded.columnKind = 3;
    // Besides the two extremes, -2 is tried because it lies just below the -1 that stands for "not
    // given".
    for (const int32_t value : {kMin, -2, kMax}) {
        SCOPED_TRACE(value);
        static_cast<void>(caret.Jump(value, value, value, plain));
        static_cast<void>(caret.Jump(-1, value, value, recorded));
        static_cast<void>(caret.JumpColumn(value, value, 3));
        static_cast<void>(caret.JumpText(value, value));
        static_cast<void>(caret.JumpPosition(value, value, value));
        static_cast<void>(caret.PageScroll(value));
        static_cast<void>(caret.LineScroll(value));
        const CTextPos& pos = caret.GetPosition();
        EXPECT_EQ(pos.TextId, CTextPos::kBodyText);
        EXPECT_GE(pos.Line, 0);
        EXPECT_LE(pos.Line, 2);
    }
    EXPECT_EQ(caret.SetMark(0xFFFF, u"past the last identifier"), CEditCaret::kMarkRefused);
    ASSERT_EQ(caret.SetMark(0, u"m"), 0u);
    std::u16string text;
    // The largest possible limit must not upset the size calculation; a result of 0 or more is
    // enough here.
    EXPECT_GE(caret.GetMarkText(0, text, SIZE_MAX), 0);
    // A limit of 0 still returns 1 because the mark exists, unlike the 0 for an unknown number;
    // only the comment is cut to nothing.
    EXPECT_EQ(caret.GetMarkComment(0, text, 0), 1);
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace vlk::testing
