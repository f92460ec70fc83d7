/*
 * Checks how a caret gives up its place and gets it back. A saved position is read from bytes,
 * fitted to the current text on restoring and used up by that, while the places remembered on a
 * change of text are kept per class of text and can be read back as an item, an offset or a half
 * cell. The steps of a test share one caret, so what one step leaves behind is where the next
 * begins. Where the layout decides a result, the expected value is mostly asked of a paragraph
 * cursor.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

class EditCaretMemoryTest : public EditEngineFixture {
protected:
    CEditCaret& Caret() { return EditRoot().GetCaret(); }
};

// A saved position: header (first word, 0), page, character index, item, line, text id,
// two unused words; big-endian.
std::vector<uint8_t> SavedPosition(uint16_t first, int32_t page, int32_t index, int32_t item, int32_t line,
                                   uint32_t text) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(first), 0, 9};
    // The list order is the order in the record. The cast to unsigned keeps the bits of a negative
    // number, so an item of -5 is written as FFFFFFFB and can be read back as -5.
    for (const uint32_t word : {static_cast<uint32_t>(page), static_cast<uint32_t>(index), static_cast<uint32_t>(item),
                                static_cast<uint32_t>(line), text}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
    // These bring the record to 4 + 20 + 4 = 28 bytes.
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    return bytes;
}

// Of the 28 bytes the first 24 are needed: 24 are accepted, 23 are refused. The refused record of
// full length differs from the good one only in its first word, 1 instead of 0; the second header
// word is 9 in both, so it does not decide.
TEST_F(EditCaretMemoryTest, OnlyAWholeSavedPositionWithAZeroHeaderIsKept) {
    const std::vector<uint8_t> good = SavedPosition(0, 0, 3, 2, 1, 0);
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t result;
    };
    const Case cases[] = {
        {good, 1},
        {std::vector<uint8_t>(good.begin(), good.end() - 4), 1},   // the unused words missing
        {std::vector<uint8_t>(good.begin(), good.end() - 5), 0},   // position cut short
        {std::vector<uint8_t>(good.begin(), good.begin() + 3), 0}, // header cut short
        {SavedPosition(1, 0, 3, 2, 1, 0), 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Caret().LoadSavedPosition(c.bytes), c.result) << c.bytes.size();
        // A refused load follows an accepted one on the same caret, so this also shows that a
        // refusal drops the position held before.
        EXPECT_EQ(Caret().HasSavedPosition(), c.result == 1);
    }
}

TEST_F(EditCaretMemoryTest, TheRestoredPositionIsClampedToTheTextAndScaledWhenAsked) {
    SetBodyText(u"一二三四五六七八\r二\r三\r");
    struct Case {
        int32_t item;
        int32_t line;
        int32_t scaleNumerator;  // 0: no scaling
        int32_t scaleDenominator;
        int32_t wantItem;  // -1: the line's last item
        int32_t wantLine;  // -1: the text's last line
    };
    const Case cases[] = {
        {1, 2, 0, 0, 1, 2},
        {-5, -7, 0, 0, 0, 0},
        {3, 1000000, 0, 0, 0, -1},
        {6, 0, 2, 3, 4, 0},
        {6, 0, 0, 3, 0, 0},
        {5, 1, 0, 0, -1, 1},
        {INT32_MAX, 0, INT32_MAX, 1, -1, 0},
    };
    for (const Case& c : cases) {
        // Page 99 and character index 77 do not belong to the item and line given; the checks
        // below expect page 0 and the item's own index, so neither may be taken over from the
        // record.
        ASSERT_EQ(Caret().LoadSavedPosition(SavedPosition(0, 99, 77, c.item, c.line, 0)), 1);
        if (c.scaleDenominator != 0) Caret().SetSavedItemScale(c.scaleNumerator, c.scaleDenominator);
        EXPECT_EQ(Caret().RestoreSavedPosition(), 1);
        CParaCursor cursor(State());
        EXPECT_EQ(Caret().GetParaIndex(), c.wantLine >= 0 ? c.wantLine : cursor.GetTable().GetLastParaIndex())
            << c.item << " " << c.line;
        // The cursor answers for the paragraph it stands on, so it must be moved to the caret's
        // paragraph before its last item and character positions can be compared.
        ASSERT_EQ(cursor.SeekPara(Caret().GetParaIndex()), Caret().GetParaIndex());
        EXPECT_EQ(Caret().GetLineInPara(), c.wantItem >= 0 ? c.wantItem : cursor.GetLastLineIndex())
            << c.item << " " << c.line;
        EXPECT_EQ(Caret().GetPosition().Page, 0);
        // The caret was placed there: its character index is the item's.
        EXPECT_EQ(Caret().GetCharIndex(), cursor.GetPosInLine(Caret().GetLineInPara(), 0, false));
        // A scale serves one restore. If the flag stayed set, the unscaled case after 0/3 would be
        // scaled too.
        EXPECT_EQ(Caret().GetState2() & caret_state2::kScaleSaved, 0u);
        EXPECT_FALSE(Caret().HasSavedPosition());
    }
    // Nothing saved: nothing changes.
    EXPECT_EQ(Caret().RestoreSavedPosition(), 1);
}

TEST_F(EditCaretMemoryTest, ASavedPositionInATextThatIsNotThereGivesError103) {
    Caret().GetPosition().Line = 1;
    ASSERT_EQ(Caret().LoadSavedPosition(SavedPosition(0, 0, 0, 0, 0, 0x1234)), 1);
    EXPECT_EQ(Caret().RestoreSavedPosition(), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kModeObjectFailed);
    EXPECT_EQ(Caret().GetParaIndex(), 1);
    EXPECT_FALSE(Caret().HasSavedPosition());
}

TEST_F(EditCaretMemoryTest, APlaceIsRememberedPerClassOfTextAndASecondVisitReplacesIt) {
    CEditCaret& caret = Caret();
    caret.GetPosition().Item = 2;
    caret.GetPosition().Line = 5;
    caret.RememberPlace(1);
    EXPECT_EQ(caret.GetTextId(), 1);
    EXPECT_EQ(caret.GetParaIndex(), 0);
    EXPECT_NE(caret.GetState2() & caret_state2::kAreaChanged, 0u);
    ASSERT_NE(caret.FindPlace(0), nullptr);
    EXPECT_EQ(caret.FindPlace(0)->line, 5);
    EXPECT_EQ(caret.FindPlace(0)->item, 2);

    caret.GetPosition().Line = 7;
    caret.RememberPlace(0);
    // The record of class 0 is overwritten, 5 by 7, and no record for class 1 appears.
    EXPECT_EQ(caret.FindPlace(0)->line, 7);
    EXPECT_EQ(caret.FindPlace(1), nullptr);
}

// The number counts only for kind 9; there the numbers without a class of their own, such as 0 and
// 9, fall to class 10, as does kind 4 whatever its number 1 says.
TEST_F(EditCaretMemoryTest, TextClassesComeFromTheKeysKindAndSubKind) {
    struct Case {
        int32_t kind;
        int32_t number;
        int32_t textClass;
    };
    const Case cases[] = {{2, 0, 0}, {3, 0, 1}, {17, 0, 1}, {9, 1, 2}, {9, 4, 5}, {9, 5, 8},
                          {9, 6, 9}, {9, 8, 7}, {9, 0, 10}, {9, 9, 10}, {4, 1, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(CEditCaret::TextClassOf(CALayoutKey{c.kind, c.number, 0, 0, 0}), c.textClass) << c.kind << " " << c.number;
    }
}

TEST_F(EditCaretMemoryTest, ARememberedPlaceIsGivenInTheKindAsked) {
    SetBodyText(u"abcdef\nghi");
    CEditCaret& caret = Caret();
    int32_t value = -1;
    int32_t line = -1;
    EXPECT_EQ(caret.GetBodyPlace(value, line, CEditCaret::kPlaceItem), 0) << "nothing remembered yet";
    ASSERT_EQ(caret.MoveTo(3, 0, -1, -1, 0, 1), 1);
    caret.RememberPlace(1);

    ASSERT_EQ(caret.GetBodyPlace(value, line, CEditCaret::kPlaceItem), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(line, 0);
    CParaCursor& cursor = caret.GetCursor();
    // Remembering the place moved the caret to text 1, so the cursor is brought back to the body's
    // paragraph 0 before it is asked for the origin.
    ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
    ASSERT_EQ(cursor.SeekPara(0), 0);
    CALayoutPoint origin;
    ASSERT_NE(cursor.GetTextLineOrigin(3, origin), 0);
    ASSERT_EQ(caret.GetBodyPlace(value, line, CEditCaret::kPlaceOffset), 1);
    EXPECT_EQ(value, origin.X) << "the item's origin along the line";
    EXPECT_TRUE(caret.ConvertPlace(CEditCaret::kPlaceOffset, 0, CEditCaret::kPlaceItem, value));
    EXPECT_EQ(value, 3) << "the offset's item";

    struct Case {
        int32_t stored;
        int32_t wanted;
        int32_t value;
        int32_t converted;
    };
    for (const Case& c : {Case{CEditCaret::kPlaceHalfCell, CEditCaret::kPlaceOffset, 3, 7},
                          Case{CEditCaret::kPlaceItem, CEditCaret::kPlaceHalfCell, 4, 4},
                          Case{CEditCaret::kPlaceOffset, CEditCaret::kPlaceHalfCell, 8, 4},
                          Case{CEditCaret::kPlaceItem, CEditCaret::kPlaceItem, 5, 5}}) {
        // The conversion overwrites its argument, so it works on a copy and the case keeps its
        // input for the check.
        int32_t v = c.value;
        EXPECT_TRUE(caret.ConvertPlace(c.stored, 0, c.wanted, v)) << c.stored << " to " << c.wanted;
        EXPECT_EQ(v, c.converted) << c.stored << " to " << c.wanted;
    }
    int32_t unchanged = 2;
    EXPECT_FALSE(caret.ConvertPlace(CEditCaret::kPlaceItem, 99, CEditCaret::kPlaceOffset, unchanged)) << "no such line";
    // A failed conversion must leave the caller's value as it was.
    EXPECT_EQ(unchanged, 2);
    EXPECT_EQ(caret.GetPlaceOfKey(CALayoutKey{layout_kind::kHeaderFooter, 1}, value, line, CEditCaret::kPlaceItem), 0);
}

TEST_F(EditCaretMemoryTest, TheStyleRecordsStartAsTheDefaultCharacterRecord) {
    const uint32_t words[10] = {65535, 0xFFFFFFFF, 0x80800000, 0xFFFFFFFF, 0xFFFF0000, 0,
                                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0};
    CTextAttrRecord expected;
    // The copy below fills the record exactly only if ten 4-byte words are its whole size.
    static_assert(sizeof(words) == CTextAttrRecord::kSize);
    std::memcpy(&expected, words, sizeof words);
    // Comparing raw bytes covers the whole record, so a new default in just one field fails here.
    EXPECT_EQ(std::memcmp(&Caret().GetPresentStyle(), &expected, CTextAttrRecord::kSize), 0);
    EXPECT_EQ(std::memcmp(&Caret().GetInputStyle(), &expected, CTextAttrRecord::kSize), 0);
}

}  // namespace
}  // namespace vlk::testing
