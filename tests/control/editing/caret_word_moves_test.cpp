// The caret's word and sentence moves: the word classes, where each move lands in mixed
// Japanese and Latin text, fields as words of their own, and the ends of the text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/word_classes.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

using CaretWordMovesTest = CaretMoveFixture;

constexpr int32_t kNextWord = 23;
constexpr int32_t kPrevWord = 24;
constexpr int32_t kSentenceStart = 15;
constexpr int32_t kSentenceEnd = 16;

TEST(WordClassesTest, ClassesOfScriptsAndTheWordRule) {
    // The less obvious rows: the long vowel mark counts as Katakana, the iteration mark and a lone
    // high surrogate (0xD842) as ideographs, and the ideographic space as a blank. Tab, line end
    // and the item start 0x1C fall into kOther.
    const struct {
        char16_t unit;
        int32_t wordClass;
    } cases[] = {
        {u'a', word_class::kLatin},      {u'7', word_class::kLatin},        {0xE9, word_class::kLatin},
        {u'あ', word_class::kHiragana},  {u'カ', word_class::kKatakana},    {u'ー', word_class::kKatakana},
        {0xFF76, word_class::kHalfWidthKatakana}, {u'漢', word_class::kIdeograph}, {u'々', word_class::kIdeograph},
        {0xD842, word_class::kIdeograph}, {u'Ａ', word_class::kFullWidthLatin}, {u' ', word_class::kBlank},
        {0x3000, word_class::kBlank},    {u'。', word_class::kPunctuation}, {u'・', word_class::kPunctuation},
        {u',', word_class::kPunctuation}, {u'\t', word_class::kOther},     {u'\n', word_class::kOther},
        {0x1C, word_class::kOther},      {0xFFFF, word_class::kOther},
    };
    for (const auto& c : cases) EXPECT_EQ(WordClassOfUnit(c.unit), c.wordClass) << static_cast<int>(c.unit);
    // The first argument is the class of the word so far, the second that of the next unit. A
    // blank continues a word but a word never continues a blank, so blanks belong to the word
    // before them. Two kOther units do not join, which makes each of them a word of its own.
    EXPECT_TRUE(ContinuesWord(word_class::kLatin, word_class::kLatin));
    EXPECT_TRUE(ContinuesWord(word_class::kLatin, word_class::kBlank));
    EXPECT_TRUE(ContinuesWord(word_class::kOther, word_class::kBlank));
    EXPECT_FALSE(ContinuesWord(word_class::kNoElement, word_class::kBlank));
    EXPECT_FALSE(ContinuesWord(word_class::kOther, word_class::kOther));
    EXPECT_FALSE(ContinuesWord(word_class::kBlank, word_class::kLatin));
    EXPECT_FALSE(ContinuesWord(word_class::kHiragana, word_class::kKatakana));
}

// abc··def·かなカナ漢字、。·xyz¶next: words start at 0, 5, 9, 11, 13, 15, 18, the break at 21,
// the next paragraph at 22, the text ends at 26.
constexpr char16_t kWords[] = u"abc  def かなカナ漢字、。 xyz\nnext";

TEST_F(CaretWordMovesTest, WordMovesStopAtClassChangesAndTakeTrailingBlanks) {
    // From 0 the Latin word runs over its two blanks to 5, where d begins. Going back from 7,
    // inside "def", stops at that word's start, 5; from 5 itself it goes on to 0. At either end of
    // the text the caret stays, the result is 0 and the error is kPlacementRefused.
    const struct {
        int32_t code;
        int32_t from;
        int32_t to;
        int32_t result;
    } cases[] = {
        {kNextWord, 0, 5, 1},   {kNextWord, 1, 5, 1},   {kNextWord, 5, 9, 1},   {kNextWord, 9, 11, 1},
        {kNextWord, 11, 13, 1}, {kNextWord, 13, 15, 1}, {kNextWord, 15, 18, 1}, {kNextWord, 18, 21, 1},
        {kNextWord, 21, 22, 1}, {kNextWord, 22, 26, 1}, {kNextWord, 26, 26, 0},
        {kPrevWord, 26, 22, 1}, {kPrevWord, 22, 21, 1}, {kPrevWord, 21, 18, 1}, {kPrevWord, 18, 15, 1},
        {kPrevWord, 9, 5, 1},   {kPrevWord, 7, 5, 1},   {kPrevWord, 5, 0, 1},   {kPrevWord, 2, 0, 1},
        {kPrevWord, 0, 0, 0},
    };
    Load(kWords);
    CEditCaret& caret = Caret();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " from " << c.from);
        ASSERT_EQ(caret.MoveToCharIndex(c.from, 0, 1), 1);
        ASSERT_EQ(caret.GetCharIndex(), c.from);
        // Clears whatever the placement left behind, so the error checked below is the move's own.
        caret.SetError(0);
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), c.result);
        EXPECT_EQ(caret.GetCharIndex(), c.to);
        EXPECT_EQ(caret.GetError(), c.result == 1 ? 0 : caret_error::kPlacementRefused);
    }
}

TEST_F(CaretWordMovesTest, LeftAndRightByWordsAreTheWordMoves) {
    Load(kWords);
    CEditCaret& caret = Caret();
    caret.SetStateBits(3 << 8);  // movement unit 3: words
    // Code 3 goes right and code 2 left. The stops 5, 9 and 5 again are those the table above
    // gives for kNextWord and kPrevWord.
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), 5);
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), 9);
    ASSERT_EQ(caret.Move(2, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), 5);
}

TEST_F(CaretWordMovesTest, WordMovesPassAFieldTheCaretCannotStandBefore) {
    SetBodyText(u"abcd");
    CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
    fields.Init(Body(), nullptr);
    const int32_t fieldLength = fields.InsertField(2, 50, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
    ASSERT_GT(fieldLength, 0);
    // The field went straight into the text store, so the layout is reset and built anew before
    // the caret is started on it.
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    StartCaret();
    // The caret cannot stand before the field, only after it.
    const int32_t afterField = 2 + fieldLength;
    const struct {
        int32_t code;
        int32_t to;
    } steps[] = {{kNextWord, afterField}, {kNextWord, afterField + 2}, {kPrevWord, afterField}, {kPrevWord, 0}};
    CEditCaret& caret = Caret();
    // The steps run on from one another without repositioning. The first move would end at 2,
    // where "ab" stops, but that is before the field, so it goes on behind it. For the same reason
    // the last move skips 2 and lands on 0.
    for (const auto& step : steps) {
        ASSERT_EQ(caret.Move(step.code, CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(caret.GetCharIndex(), step.to) << "code " << step.code;
    }
}

TEST_F(CaretWordMovesTest, ALongRunOfFieldsTheCaretCannotStandBeforeIsPassedInOneMove) {
    // Each field is a word of its own and none is a caret stop: the move back passes them all.
    constexpr int32_t kFields = 300;
    SetBodyText(u"ab");
    CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
    fields.Init(Body(), nullptr);
    for (int32_t i = 0; i < kFields; ++i) {
        // Every insertion is at index 1, so the 300 fields end up side by side between a and b.
        ASSERT_GT(fields.InsertField(1, 50, 0, 0, nullptr, 0, 1, 0, 1, u"", nullptr, nullptr), 0);
    }
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    StartCaret();
    CEditCaret& caret = Caret();
    // The index of b: the store's count takes in one more unit after it.
    const int32_t beforeB = Body()->GetCount() - 2;
    ASSERT_EQ(caret.MoveToCharIndex(beforeB, 0, 1), 1);
    ASSERT_EQ(caret.GetCharIndex(), beforeB);
    // Index 1, right after a, is also before a field and so no stop. The single move must
    // therefore cross 300 words and the letter a as well.
    ASSERT_EQ(caret.Move(kPrevWord, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), 0);
}

TEST_F(CaretWordMovesTest, DamagedItemUnitsAreWalkedUnitByUnit) {
    // Item starts whose lengths are cut off or far too long: each counts as one unit.
    const std::u16string text = u"ab\u001C\u0000\uFFFF\u7FFFcd \u001C\u0010\u0001\u0000ef";
    Load(text);
    CEditCaret& caret = Caret();
    // The counter turns a walk that never reports its end into a failure at the twentieth move
    // instead of a hang.
    int32_t moves = 0;
    while (caret.Move(kNextWord, CEditCaret::kSelectPlain) == 1) ASSERT_LT(++moves, 20);
    EXPECT_GE(caret.GetCharIndex(), static_cast<int32_t>(text.size()) - 2);
    moves = 0;
    while (caret.Move(kPrevWord, CEditCaret::kSelectPlain) == 1) ASSERT_LT(++moves, 20);
    EXPECT_EQ(caret.GetCharIndex(), 0);
}

// 一文目。二文目.三¶四文目。: sentences start at 0, 4, 8, the next paragraph at 10; the text
// ends at 14.
constexpr char16_t kSentences[] = u"一文目。二文目.三\n四文目。";

TEST_F(CaretWordMovesTest, SentenceMovesGoByFullStopsAndParagraphEnds) {
    // An end move lands behind the full stop, which is where the next sentence starts: 0 to 4. The
    // Latin full stop at 7 and the line end at 9 close a sentence too, giving 8 and 10. A start
    // move from inside a sentence goes to its start, 6 to 4, and from a start to the one before, 4
    // to 0.
    const struct {
        int32_t code;
        int32_t from;
        int32_t to;
        int32_t result;
    } cases[] = {
        {kSentenceEnd, 0, 4, 1},    {kSentenceEnd, 2, 4, 1},    {kSentenceEnd, 4, 8, 1},
        {kSentenceEnd, 8, 10, 1},   {kSentenceEnd, 9, 10, 1},   {kSentenceEnd, 10, 14, 1},
        {kSentenceEnd, 14, 14, 0},
        {kSentenceStart, 14, 10, 1}, {kSentenceStart, 10, 8, 1}, {kSentenceStart, 8, 4, 1},
        {kSentenceStart, 6, 4, 1},   {kSentenceStart, 4, 0, 1},  {kSentenceStart, 0, 0, 0},
    };
    Load(kSentences);
    CEditCaret& caret = Caret();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " from " << c.from);
        ASSERT_EQ(caret.MoveToCharIndex(c.from, 0, 1), 1);
        caret.SetError(0);
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), c.result);
        EXPECT_EQ(caret.GetCharIndex(), c.to);
        EXPECT_EQ(caret.GetError(), c.result == 1 ? 0 : caret_error::kPlacementRefused);
        // Checked for the refused moves at 14 and 0 as well, so the caret must be visible even
        // when it could not move.
        EXPECT_EQ(caret.GetState() & caret_state::kVisibleOff, 0u) << "the hidden caret shows again";
    }
}

}  // namespace
}  // namespace vlk::testing
