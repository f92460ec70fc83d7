/*
 * Checks the parts a string replacement is built from, then the replacement as a whole. The first
 * tests take template expansion, protected field texts and style codes one at a time; the later
 * ones run on a search fixture's body, where fields are inserted through a paragraph cursor and a
 * search operation leaves its outcome in the fixture's result. Where two fields go in, the one
 * further back goes first, so that the position meant for the other still holds. Protection joins
 * the two halves: the rule tested on bare spans decides which hits a replace-all may touch.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "control/editing/edit_setup.h"
#include "control/editing/input_style.h"
#include "control/find/protected_spans.h"
#include "control/find/replacement_template.h"
#include "control/find/search_result_codes.h"
#include "control/find/style_matcher.h"
#include "control/find/text_replacer.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/find/search_fixture.h"

namespace vlk {
namespace {

// Expansion gives either the finished text or no value; an empty text is a valid result and
// differs from a refusal.
TEST(ReplacementTemplate, ExpandsGroupsAndEscapes) {
    struct Case {
        std::u16string templ;
        std::optional<std::u16string> expanded;
    };
    const std::vector<std::u16string> groups = {u"東京", u"京都"};
    // Marks take the groups in order: in \?と\? the first becomes 東京 and the second 京都. A third
    // mark finds no group left and refuses the whole template, as \* does. An unknown escape such
    // as \q vanishes together with its letter, while a lone backslash at the end stays.
    for (const Case& c : {Case{u"x\\?y", u"x東京y"}, Case{u"\\?と\\?", u"東京と京都"}, Case{u"\\?\\?\\?", std::nullopt},
                          Case{u"a\\*", std::nullopt}, Case{u"\\\\", u"\\"}, Case{u"\\n\\t", u"\n\t"},
                          Case{u"end\\", u"end\\"}, Case{u"\\q", u""}, Case{u"", u""}}) {
        EXPECT_EQ(ExpandReplacementTemplate(groups, c.templ), c.expanded)
            << std::string(c.templ.begin(), c.templ.end());
    }
    // A template of any length.
    const std::u16string longTemplate(5000, u'あ');
    // With no groups and no escapes the text must come back whole, whatever its length.
    EXPECT_EQ(ExpandReplacementTemplate({}, longTemplate), longTemplate);
}

// A hit is given by its first and last unit, both included. It may lie outside a span or wholly
// within a replaceable one, but it may not cross an edge, swallow a span or touch a text that is
// never replaceable.
TEST(ProtectedSpans, AHitMustNotCutASpan) {
    CProtectedSpanList spans;
    struct Case {
        int32_t a, b;
        bool accepted;
    };
    test::TestDocument document;
    // Two fields with result texts: kind 49 replaceable (value bit 9), kind 51 (a date) never.
    CEditParaCursor cursor(GetEditRoot(document.control)->GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    ASSERT_GE(cursor.SeekCharIndex(0), 0);
    const std::u16string plain = u"0123456789";
    ASSERT_EQ(cursor.InsertChars(0, 10, plain.data(), false), 10);
    const std::u16string dateText = u"DATE";
    const std::u16string fieldText = u"TEXT";
    // The date gets value bit 9 as well, so its protection must come from its kind and not from a
    // missing bit.
    ASSERT_GT(cursor.InsertField(10, 51, 0, 1u << 9, nullptr, 0, 0, 1, 4, dateText.data(), nullptr, false), 0);
    ASSERT_GT(cursor.InsertField(5, 49, 0, 1u << 9, nullptr, 0, 0, 1, 4, fieldText.data(), nullptr, false), 0);
    ASSERT_TRUE(spans.Collect(document.Body(), 0, document.Body().GetCount() - 1));
    ASSERT_EQ(spans.Spans().size(), 2u);
    // Copies, because the list is collected anew further down while the old start is still needed
    // there.
    const CProtectedSpanList::Span text = spans.Spans()[0];
    const CProtectedSpanList::Span date = spans.Spans()[1];
    // Mark 1 stands for a replaceable text, -1 for one that no hit may enter.
    EXPECT_EQ(text.mark, 1);
    EXPECT_EQ(date.mark, -1);
    EXPECT_EQ(text.end - text.start + 1, 4);
    // The whole text and a part within it pass. A unit too far on the left or on the right crosses
    // an edge, and the hit from two units before to twenty behind swallows the span. The date
    // refuses even a hit inside it, and 0..2 lies in plain text before both fields.
    for (const Case& c :
         {Case{text.start, text.end, true}, Case{text.start + 1, text.start + 2, true},
          Case{text.start - 1, text.start + 1, false}, Case{text.end, text.end + 1, false},
          Case{text.start - 2, text.end + 20, false}, Case{date.start, date.start + 1, false}, Case{0, 2, true}}) {
        EXPECT_EQ(spans.Accepts(c.a, c.b), c.accepted) << c.a << ".." << c.b;
    }

    // A date nested in the replaceable text: every hit answers as the rule over all spans says.
    ASSERT_GT(cursor.InsertField(text.start + 1, 51, 0, 1u << 9, nullptr, 0, 0, 1, 4, dateText.data(), nullptr, false),
              0);
    ASSERT_TRUE(spans.Collect(document.Body(), 0, document.Body().GetCount() - 1));
    ASSERT_EQ(spans.Spans().size(), 3u);
    // Spans are in text order, so the outer text has index 0 and the date nested in it names that
    // index as its parent.
    EXPECT_EQ(spans.Spans()[1].parent, 0);
    // The plain form of the rule, asking each span in turn without use of the parent links, to
    // compare the list's answers with.
    const auto byRule = [&spans](int32_t a, int32_t b) {
        for (const CProtectedSpanList::Span& span : spans.Spans()) {
            const bool aIn = a >= span.start && a <= span.end;
            const bool bIn = b >= span.start && b <= span.end;
            // Refused when one end alone is inside, when the span lies strictly within the hit, or
            // when both ends are in a span marked -1. By the second condition a hit over the whole
            // outer text, accepted earlier, is now refused, as it swallows the date.
            if (aIn != bIn || (a < span.start && span.end < b) || (aIn && bIn && span.mark == -1)) return false;
        }
        return true;
    };
    const int32_t count = document.Body().GetCount();
    // Tries all pairs with a <= b, so hits that begin or end on the fields' own units are covered
    // too.
    for (int32_t a = 0; a < count; ++a) {
        for (int32_t b = a; b < count; ++b) EXPECT_EQ(spans.Accepts(a, b), byRule(a, b)) << a << ".." << b;
    }
}

TEST(ProtectedSpans, NumericDateTimeAndCorrectionTextsAreNeverReplaceable) {
    constexpr uint32_t kReplaceable = 1u << 9;
    constexpr uint32_t kLocked = 1u << 24;
    // Three conditions must hold together for a text to be replaceable: its kind is not one of the
    // always protected ones, value bit 9 is set and bit 24 is clear. Bit 24 wins over bit 9.
    for (const uint16_t kind : {49, 50, 51, 52, 53, 64, 65, 66, 67}) {
        const bool always = kind == 50 || kind == 51 || kind == 52 || kind == 65 || kind == 66;
        EXPECT_EQ(IsAlwaysProtectedFieldKind(kind), always) << kind;
        EXPECT_EQ(FieldTextIsReplaceable(kind, kReplaceable), !always) << kind;
        EXPECT_FALSE(FieldTextIsReplaceable(kind, 0)) << kind;
        EXPECT_FALSE(FieldTextIsReplaceable(kind, kReplaceable | kLocked)) << kind;
    }
}

TEST(StyleMatches, CodesTestTheirFields) {
    const std::function<uint32_t(uint16_t)> boldFont = [](uint16_t) { return CFontTable::kSimulatedBold; };
    const std::function<uint32_t(uint16_t)> plainFont = [](uint16_t) { return CFontTable::kNoSimulation; };
    CTextAttrRecord none = CTextAttrRecord::Blank();
    CTextAttrRecord underlineOff = none;
    underlineOff.Flags |= CTextAttrRecord::kUnderLinePresent;  // explicitly kind 0
    EXPECT_TRUE(StyleMatches(underlineOff, 1, 16, plainFont));
    // A record that says nothing about underlining does not count as underlining switched off;
    // value 16 asks for the explicit setting.
    EXPECT_FALSE(StyleMatches(none, 1, 16, plainFont));
    EXPECT_FALSE(StyleMatches(underlineOff, 1, 2, plainFont));
    CTextAttrRecord underlined = underlineOff;
    underlined.LineKinds = 2;
    EXPECT_TRUE(StyleMatches(underlined, 1, 2, plainFont));
    // Value 0 does not ask for a certain kind, so the underline of kind 2 matches it as well.
    EXPECT_TRUE(StyleMatches(underlined, 1, 0, plainFont));
    EXPECT_FALSE(StyleMatches(underlined, 1, 16, plainFont));

    CTextAttrRecord boldFace = none;
    boldFace.Font = 3;
    // The record has no bold setting of its own, so the answer comes from its font.
    EXPECT_TRUE(StyleMatches(boldFace, 15, 0, boldFont));
    EXPECT_FALSE(StyleMatches(boldFace, 15, 0, plainFont));
    CTextAttrRecord boldOff = boldFace;
    // The setting 3 turns bold off explicitly and must beat a bold font; the setting 1 below turns
    // it on whatever the font.
    boldOff.Flags |= 3u << CTextAttrRecord::kBoldShift;
    EXPECT_FALSE(StyleMatches(boldOff, 15, 0, boldFont));
    CTextAttrRecord boldOn = none;
    boldOn.Flags |= 1u << CTextAttrRecord::kBoldShift;
    EXPECT_TRUE(StyleMatches(boldOn, 15, 0, plainFont));

    CTextAttrRecord coloured = none;
    coloured.CharColor = 0x808080;
    // The value -1 accepts any colour that is set, but not a record without one.
    EXPECT_TRUE(StyleMatches(coloured, 7, -1, plainFont));
    EXPECT_TRUE(StyleMatches(coloured, 7, 0x808080, plainFont));
    EXPECT_FALSE(StyleMatches(coloured, 7, 0xFF, plainFont));
    EXPECT_FALSE(StyleMatches(none, 7, -1, plainFont));
    EXPECT_FALSE(StyleMatches(coloured, 21, -1, plainFont));
}

using test::SearchFixture;

// A hit inside a replaceable field's text is replaced; one that starts before the text, or lies
// in a date field's text, is not.
TEST_F(SearchFixture, ReplaceAllKeepsProtectedSpansWhole) {
    SetBody(u"ab ");
    CEditParaCursor cursor(root.GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    ASSERT_GE(cursor.SeekCharIndex(0), 0);
    const std::u16string fieldText = u"abab";
    const std::u16string dateText = u"ab";
    ASSERT_GT(cursor.InsertField(3, 51, 0, 1u << 9, nullptr, 0, 0, 1, 2, dateText.data(), nullptr, false), 0);
    ASSERT_GT(cursor.InsertField(2, 49, 0, 1u << 9, nullptr, 0, 0, 1, 4, fieldText.data(), nullptr, true), 0);
    // With the caret at the start no hit lies before it.
    static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.ReplaceStringAll(u"ab", u"X", 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 3);  // the plain one and the two inside the field's text
    const std::u16string body = Body();
    EXPECT_EQ(body.substr(0, 1), u"X");
    // The field's text abab held two hits side by side, so both replacements stand next to each
    // other.
    EXPECT_NE(body.find(u"XX"), std::u16string::npos);
    EXPECT_NE(body.find(u"ab"), std::u16string::npos);  // the date's text stays
}

// Replacement text (one replacement, laid out) takes the found text's record with the script
// fonts of its classes: a kanji in place of text in a Roman font takes no font, a letter takes
// the Roman font.
TEST_F(SearchFixture, ReplacementTextTakesTheScriptFontsOfItsClasses) {
    SetBody(u"ab");
    static_cast<void>(root.GetEditSetup());  // the caret's input style
    CFontTable* table = root.GetEditSetup().GetInputStyle().FontTable();
    ASSERT_NE(table, nullptr);
    // Starts as an invalid index; the table writes the real one here, which both records then use.
    int16_t roman = -1;
    ASSERT_EQ(table->FindOrAddByName(roman, u"DejaVu Sans,Book"), 1);
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.Font = static_cast<uint16_t>(roman);
    record.CharSize = 1200;
    // Both letters share one record, so a difference between the new characters can come only from
    // the replacement.
    const std::array<CTextAttrRecord, 2> records{record, record};
    ASSERT_EQ(document.Body().SetCharAttrs(0, 2, records.data()), 2);
    CTextReplacer replacer(root, 0, 0, 1, false);
    int32_t delta = 0;
    ASSERT_TRUE(replacer.Replace(u"字x", delta, true));
    ASSERT_EQ(Body(), u"字x");
    std::array<CTextAttrRecord, 2> replaced{};
    ASSERT_EQ(document.Body().GetCharAttrs(0, 2, replaced.data()), 2);
    // 0xFFFF is the record's value for no font. The size below is kept for both characters, so the
    // script decides about the font alone.
    EXPECT_EQ(replaced[0].Font, 0xFFFF);
    EXPECT_EQ(replaced[1].Font, static_cast<uint16_t>(roman));
    EXPECT_EQ(replaced[0].CharSize, 1200);
    EXPECT_EQ(replaced[1].CharSize, 1200);
}

// The walk leaves a field's item units out: a hit around the field is skipped, not replaced with
// the field.
TEST_F(SearchFixture, ReplaceAllSkipsAHitAroundAnItem) {
    SetBody(u"ab ab");
    CEditParaCursor cursor(root.GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    ASSERT_GE(cursor.SeekCharIndex(0), 0);
    const std::u16string fieldText = u"F";
    ASSERT_GT(cursor.InsertField(1, 49, 0, 0, nullptr, 0, 1, 0, 1, fieldText.data(), nullptr, true), 0);
    static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
    // Taken after the insertion, so it includes the field's own units.
    const std::u16string before = Body();
    CSearchOperation operation = Operation();
    // The F is not part of the walked text, so this string has no hit although the units stand in
    // that order.
    EXPECT_EQ(operation.ReplaceStringAll(u"aFb", u"x", 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 0);
    EXPECT_EQ(Body(), before);
    // The walk reads "ab ab". Its first hit has the field between a and b and is passed over; the
    // second is replaced, hence a count of 1.
    EXPECT_EQ(operation.ReplaceStringAll(u"ab", u"x", 0, 1, false), search_code::kDone);
    EXPECT_EQ(result.replaceCount, 1);
}

// An item term finds a field by its name; the hit holds the field's text.
TEST_F(SearchFixture, AnItemTermFindsAFieldByItsName) {
    SetBody(u"abc");
    CEditParaCursor cursor(root.GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    ASSERT_GE(cursor.SeekCharIndex(0), 0);
    const std::u16string entry = u"見出し";
    ASSERT_GT(cursor.InsertField(2, 17, 0, 0, nullptr, 0, 0, 1, 3, entry.data(), nullptr, true), 0);
    static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
    CSearchOperation operation = Operation();
    EXPECT_EQ(operation.SearchString(u"<索引項目>", 0, 1, 1, false), search_code::kDone);
    ASSERT_EQ(result.status, 1);
    // The hit begins where the field was inserted. The name comes back without its angle brackets,
    // the entry's text in the third string.
    EXPECT_EQ(result.start, 2);
    EXPECT_EQ(result.string1, u"索引項目");
    EXPECT_EQ(result.string2, u"");
    EXPECT_EQ(result.string3, u"見出し");
    // A search without a hit still ends with kDone; the status 0 is what tells that nothing was
    // found.
    EXPECT_EQ(operation.SearchString(u"<脚注>", 0, 1, 1, false), search_code::kDone);
    EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace vlk
