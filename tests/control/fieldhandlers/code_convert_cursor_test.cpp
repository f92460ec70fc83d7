// The code conversion of a range: each class of characters to half or full width, the ratio of
// characters without another form, fields' results by their kind, and whole paragraphs.

#include "control/fieldhandlers/code_convert_cursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

using O = CCodeConvertOptions;

O Only(int16_t O::*member, int16_t value) {
    O options;
    options.*member = value;
    return options;
}

class CodeConvertTest : public FieldTextFixture {
protected:
    int32_t Convert(int32_t start, int32_t end, const O& options) {
        std::unique_ptr<CRangeUnit> range = CRangeUnit::Make(EditRoot());
        EXPECT_NE(range, nullptr);
        if (range == nullptr || range->BeginSpan(CRangeUnit::kTypeCharacters, 0, start, end) != 1) return -1;
        auto cursor = std::make_unique<CCodeConvertCursor>(EditRoot());
        return cursor->Convert(*range, options);
    }
    int32_t ConvertAll(const O& options) { return Convert(0, static_cast<int32_t>(BodyText().size()), options); }
    CTextAttrRecord RecordAt(int32_t at) {
        CTextAttrRecord record{};
        EXPECT_TRUE(Body()->GetCharAttr(at, record));
        return record;
    }
    void SetRatio(int32_t at, uint8_t across, uint8_t along) {
        CTextAttrRecord record = RecordAt(at);
        record.CharHRatio = across;
        record.CharVRatio = along;
        record.Flags |= CTextAttrRecord::kNotBlank;
        ASSERT_EQ(Body()->SetCharAttrs(at, 1, &record), 1);
    }
};

TEST_F(CodeConvertTest, EachClassTakesItsOwnOption) {
    struct Case {
        const char16_t* text;
        O options;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"\u30AC\u30AE\u30B0\u30A2", Only(&O::kana, 1), u"\uFF76\uFF9E\uFF77\uFF9E\uFF78\uFF9E\uFF71"},  // ガギグア
        {u"\uFF76\uFF9E\uFF77\uFF71", Only(&O::kana, 2), u"\u30AC\u30AD\u30A2"},
        {u"ab12 c", Only(&O::roman, 2), u"\uFF41\uFF4212 \uFF43"},
        {u"ab12 c", Only(&O::numeric, 2), u"ab\uFF11\uFF12 c"},
        {u"ab12 c", Only(&O::space, 2), u"ab12\u3000c"},
        {u"\uFF41\uFF11\u3000", O{1, 1, 1, 0, 0, 0}, u"a1 "},
        {u"it's", Only(&O::roman, 2), u"\uFF49\uFF54\uFF07\uFF53"},  // the apostrophe follows the letter
        {u"\u6F22's", Only(&O::roman, 2), u"\u6F22'\uFF53"},          // after a kanji it follows Kanji
        {u"!?", Only(&O::symbol, 2), u"\uFF01\uFF1F"},
        {u"\u30FC\u30A2\u30FC", Only(&O::kana, 1), u"\u30FC\uFF71\uFF70"},  // the prolonged mark follows its neighbour
        {u"abc", O{}, u"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        SetBodyText(c.text);
        EXPECT_EQ(ConvertAll(c.options), 1);
        EXPECT_EQ(BodyText(), c.expected);
    }
}

TEST_F(CodeConvertTest, CharactersWithoutAnotherFormTakeTheHalfWidthRatio) {
    SetBodyText(u"\u6F22\u5B57\u203B");
    SetRatio(1, 80, 100);
    ASSERT_EQ(ConvertAll(O{0, 0, 0, 1, 0, 1}), 1);
    EXPECT_EQ(BodyText(), u"\u6F22\u5B57\u203B");
    EXPECT_EQ(RecordAt(0).CharHRatio, 50);
    EXPECT_EQ(RecordAt(0).CharVRatio, 100);
    EXPECT_EQ(RecordAt(1).CharHRatio, 50) << "a kanji always takes the half ratio";
    EXPECT_EQ(RecordAt(2).CharHRatio, 50) << "so does a symbol with no half-width form";
    ASSERT_EQ(ConvertAll(O{0, 0, 0, 2, 0, 2}), 1);
    EXPECT_EQ(RecordAt(0).CharHRatio, 0);
    EXPECT_EQ(RecordAt(0).CharVRatio, 0);
    EXPECT_EQ(RecordAt(2).CharHRatio, 0);
    // A ratio other than the half ratio stays.
    SetRatio(0, 80, 100);
    ASSERT_EQ(ConvertAll(Only(&O::kanji, 2)), 1);
    EXPECT_EQ(RecordAt(0).CharHRatio, 80);
}

TEST_F(CodeConvertTest, AComputedResultStaysAndAnEditableOneIsConverted) {
    struct Case {
        uint16_t kind;
        uint32_t flags;
        bool converted;
    };
    const Case cases[] = {
        {13, CTextFieldAccess::kComputedResult, false},  // a page reference's result
        {49, 0x200, true},                               // a character field's may be edited
        {50, 0x200, false},                              // but not a numeral field's
        {65, 0x200, false},                              // nor a correction mark's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        SetBodyText(u"ab");
        ASSERT_GT(AddField(1, c.kind, u"xy", c.flags), 0);
        ASSERT_EQ(ConvertAll(Only(&O::roman, 2)), 1);
        CTextFieldAccess fields(Body(), nullptr);
        EXPECT_EQ(fields.ReadParamText(1, 0), c.converted ? u"\uFF58\uFF59" : u"xy");
        EXPECT_EQ(BodyText().front(), u'\uFF41');
        EXPECT_EQ(BodyText().back(), u'\uFF42');
    }
}

TEST_F(CodeConvertTest, ARangeOfSeveralParagraphsIsOneUndoStep) {
    SetBodyText(u"abc\ndef\nghi");
    CUndoJournal& journal = *Control().GetUndoJournal();
    const int32_t steps = journal.GetUndoCount();
    ASSERT_EQ(Convert(1, 10, Only(&O::roman, 2)), 1);
    EXPECT_EQ(BodyText(), u"a\uFF42\uFF43\n\uFF44\uFF45\uFF46\n\uFF47\uFF48i");
    EXPECT_EQ(journal.GetUndoCount(), steps + 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(BodyText(), u"abc\ndef\nghi");
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(BodyText(), u"a\uFF42\uFF43\n\uFF44\uFF45\uFF46\n\uFF47\uFF48i");
}

// Where the length stays, only what changed is written: a kanji taking the half-width ratio
// changes its record alone, and undo and redo take both the units and the record back and forth.
TEST_F(CodeConvertTest, UndoAndRedoTakeBackChangedUnitsAndRecords) {
    SetBodyText(u"ab\u6F22cd");
    CTextAttrRecord before = CTextAttrRecord::Blank();
    ASSERT_NE(Body()->GetCharAttr(2, before), 0);
    CUndoJournal& journal = *Control().GetUndoJournal();
    ASSERT_EQ(ConvertAll(O{2, 0, 0, 0, 0, 1}), 1);
    const std::u16string converted = BodyText();
    CTextAttrRecord after = CTextAttrRecord::Blank();
    ASSERT_NE(Body()->GetCharAttr(2, after), 0);
    EXPECT_EQ(converted, u"\uFF41\uFF42\u6F22\uFF43\uFF44");
    ASSERT_FALSE(after == before) << "the kanji takes the half-width ratio";
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(journal.Undo(), 1);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        EXPECT_EQ(BodyText(), u"ab\u6F22cd");
        ASSERT_NE(Body()->GetCharAttr(2, record), 0);
        EXPECT_TRUE(record == before);
        ASSERT_EQ(journal.Redo(), 1);
        EXPECT_EQ(BodyText(), converted);
        ASSERT_NE(Body()->GetCharAttr(2, record), 0);
        EXPECT_TRUE(record == after);
    }
}

TEST_F(CodeConvertTest, ALineLongerThanASegmentIsConvertedSegmentBySegment) {
    // A hidden computed result of 480 units keeps the line short on the page while its code
    // fills most of the first segment, which then ends between a kana and its sound mark.
    SetBodyText(u"abcdefghi\uFF76\uFF9Ez");
    const std::u16string hidden(480, u'x');
    const int32_t field = AddField(0, 13, hidden, CTextFieldAccess::kComputedResult, {}, 0, 0);
    ASSERT_EQ(field + 9, CCodeConvertCursor::kSourceCapacity - 1);
    ASSERT_EQ(ConvertAll(O{2, 0, 0, 0, 2, 0}), 1);
    const std::u16string text = BodyText();
    EXPECT_EQ(text.substr(0, static_cast<size_t>(field)).find(u'\uFF58'), std::u16string::npos) << "the result stays";
    EXPECT_EQ(text.substr(static_cast<size_t>(field)), u"\uFF41\uFF42\uFF43\uFF44\uFF45\uFF46\uFF47\uFF48\uFF49\u30AC\uFF5A");
}

}  // namespace
}  // namespace vlk::testing
