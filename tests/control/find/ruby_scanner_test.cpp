// Ruby over every occurrence of a string: added where there is none, replaced, removed, one undo
// step a call, and hits the ruby may not cover passed over.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/find/ruby_scanner.h"
#include "control/find/search_result_codes.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/find/search_fixture.h"

namespace vlk::test {
namespace {

// Fixture that runs the ruby scanner over a body and counts or reads back the ruby fields, so that
// tests can compare the scanner's own count with what is in the text.
class RubyScannerTest : public SearchFixture {
protected:
    // The scan begins at the caret, so it is first put at the start; hits before it would be
    // missed. The result is the number of hits changed.
    int32_t SetAll(int32_t command, const std::u16string& text, const std::u16string& ruby) {
        static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
        CSearchOperation search = Operation();
        return CRubyScanner(root, search).SetAll(command, text, ruby, false, 1);
    }
    // The number of ruby fields in the body.
    int32_t Rubies() {
        CFieldItem field(&document.Body());
        int32_t count = 0;
        // The search goes on one unit behind the field found; from the field's own position it
        // would find the same one again and not end.
        for (int32_t pos = 0; field.FindNextOfKind(pos, -1, 5, 1) == 1; ++count) pos = field.Position() + 1;
        return count;
    }
    // The readings of the body's rubies, in text order.
    std::vector<std::u16string> Readings() {
        CFieldItem field(&document.Body());
        CTextFieldAccess fields(&document.Body(), nullptr);
        std::vector<std::u16string> readings;
        for (int32_t pos = 0; field.FindNextOfKind(pos, -1, 5, 1) == 1; pos = field.Position() + 1) {
            // A ruby without a reading shows up as "?" in the comparison and does not stop the
            // test with an empty optional.
            readings.push_back(fields.ReadParamText(field.Position(), 1).value_or(u"?"));
        }
        return readings;
    }
    // A field of the kind at pos whose shown text is text.
    void AddField(int32_t pos, uint16_t kind, const std::u16string& text) {
        CEditParaCursor cursor(root.GetLayoutState());
        ASSERT_EQ(cursor.SelectText(0), 1);
        ASSERT_GE(cursor.SeekCharIndex(pos), 0);
        ASSERT_GT(cursor.InsertField(pos, kind, 0, 0, nullptr, 0, 0, 1, static_cast<int32_t>(text.size()), text.data(),
                                     nullptr, true),
                  0);
    }
    // The closeness setting (0-3) of the body's units [from, from + n).
    void SetCloseness(int32_t from, int32_t n, uint32_t closeness) {
        // Each unit is read with its record and written back with the two closeness bits replaced,
        // so its character and other attributes stay. The value is not masked: above 3 it would
        // spill into the neighbouring flags.
        CTextStore& body = document.Body();
        for (int32_t pos = from; pos < from + n; ++pos) {
            char16_t unit = 0;
            CTextAttrRecord record = CTextAttrRecord::Blank();
            ASSERT_EQ(body.GetCharsAndAttrs(pos, 1, &unit, &record), 1);
            record.Flags = (record.Flags & ~(3U << CTextAttrRecord::kClosenessShift)) |
                           closeness << CTextAttrRecord::kClosenessShift;
            ASSERT_EQ(body.SetCharsAndAttrs(pos, 1, &unit, &record), 1);
        }
    }
};

TEST_F(RubyScannerTest, AddReplaceAndRemoveEachInOneUndoStep) {
    SetBody(u"漢字と漢字と仮名");
    CUndoJournal& journal = document.Journal();
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"漢字", u"かんじ"), 2);
    EXPECT_EQ(Rubies(), 2);
    // Both hits already carry ruby, so adding changes nothing and counts 0, even with the same
    // reading.
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"漢字", u"かんじ"), 0) << "a ruby there is stays";
    EXPECT_EQ(SetAll(CRubyScanner::kReplaceRuby, u"漢字", u"カンジ"), 2);
    EXPECT_EQ(Rubies(), 2);
    EXPECT_EQ(Readings(), (std::vector<std::u16string>{u"カンジ", u"カンジ"}));
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"漢字", u"かな"), 0);
    EXPECT_EQ(Readings(), (std::vector<std::u16string>{u"カンジ", u"カンジ"})) << "add keeps the ruby there is";
    // Command 0 removes the rubies and ignores the reading; the count is that of the hits freed.
    EXPECT_EQ(SetAll(0, u"漢字", u""), 2);
    EXPECT_EQ(Rubies(), 0);
    // One undo brings back both rubies, which proves that the removal was a single step for the
    // whole call.
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Rubies(), 2);
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"ひらがな", u"x"), 0);
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"", u"x"), 0);
    // The words behind the last hit still end the body after all the insertions and removals.
    EXPECT_EQ(Body().find(u"仮名"), Body().size() - 2);
}

// A reading of 65 units is refused, and this has to be settled before an old ruby is taken away,
// or a failed replacement would lose it.
TEST_F(RubyScannerTest, AReadingNoRubyCanShowChangesNothing) {
    SetBody(u"漢字と漢字");
    ASSERT_EQ(SetAll(CRubyScanner::kAddRuby, u"漢字", u"かんじ"), 2);
    const std::u16string tooLong(65, u'か');
    EXPECT_EQ(SetAll(CRubyScanner::kReplaceRuby, u"漢字", tooLong), 0);
    EXPECT_EQ(Readings(), (std::vector<std::u16string>{u"かんじ", u"かんじ"})) << "the rubies there are stay";
    // The same reading is tried on a character that has no ruby yet, where the refusal cannot come
    // from an existing one.
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"と", tooLong), 0);
    EXPECT_EQ(Rubies(), 2);
}

TEST_F(RubyScannerTest, RubiesOverManyLinesLeaveTheLinesInStepWithTheText) {
    // The series changes the text store alone and forgets the layout at its end: the lines
    // laid out again must cover the grown text without a gap, and again after the undo; the
    // caret stays put.
    std::u16string text;
    // Two hits in each of 40 lines make 80 in all.
    for (int i = 0; i < 40; ++i) text += u"漢字の読みと漢字の意味\n";
    SetBody(text);
    // Walks the lines from the first and requires each to start where the one before ended. A
    // failed ASSERT leaves the lambda, not the test.
    const auto linesInStep = [&] {
        const int32_t length = document.Body().GetCount();
        CEditParaCursor cursor(root.GetLayoutState());
        ASSERT_EQ(cursor.SelectText(0), 1);
        int32_t expected = 0;
        int32_t line = 0;
        for (; cursor.SeekPara(line) == line && cursor.GetParaStart() >= 0; ++line) {
            ASSERT_EQ(cursor.GetParaStart(), expected) << "line " << line;
            expected += cursor.GetParaLength();
        }
        EXPECT_GE(line, 40);
        EXPECT_EQ(expected, length - 1) << "every unit but the end of the text";
        EXPECT_GE(cursor.SeekCharIndex(length - 1), 0);
    };
    static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(3));
    // The scanner is called directly, because the fixture's helper would move the caret back to 0.
    CSearchOperation search = Operation();
    // The caret at 3 is past the line's first hit at 0 and before its second at 6, so one of the
    // 80 hits is left out.
    EXPECT_EQ(CRubyScanner(root, search).SetAll(CRubyScanner::kAddRuby, u"漢字", u"かんじ", false, 1), 79)
        << "every hit behind the caret";
    EXPECT_EQ(root.GetCaret().GetCharIndex(), 3);
    EXPECT_EQ(Rubies(), 79);
    linesInStep();
    // All 79 rubies came from one call, so a single undo must restore the text exactly.
    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(Body(), text);
    linesInStep();
}

TEST_F(RubyScannerTest, AHitAcrossAFieldsEdgeIsPassedOver) {
    // "ab" then a character field whose text is "cd": the text walked is "abcd", but "bc"
    // crosses the field's edge.
    SetBody(u"ab");
    CEditParaCursor cursor(root.GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    ASSERT_GE(cursor.SeekCharIndex(2), 0);
    const std::u16string fieldText = u"cd";
    ASSERT_GT(cursor.InsertField(2, 49, 0, 0, nullptr, 0, 0, 1, 2, fieldText.data(), nullptr, true), 0);
    static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
    CSearchOperation search = Operation();
    // Without this check a count of 0 below could also mean that the string was not found; here
    // the hit exists and is refused.
    ASSERT_EQ(search.SearchString(u"bc", 0, 0, 1, false), search_code::kDone);
    ASSERT_EQ(result.status, 1) << "the walk finds the hit";
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"bc", u"x"), 0);
    EXPECT_EQ(Rubies(), 0);
}

// Where a hit may take ruby, by the fields around it and the closeness of its characters.
struct PlacementCase {
    const char* what;
    std::u16string body;
    uint16_t fieldKind;  // 0: none; else a field behind the body's text
    std::u16string fieldText;
    // The units whose closeness is set before the scan; a count of 0 leaves the body as it is.
    int32_t closeFrom;
    int32_t closeCount;
    uint32_t closeness;
    std::u16string searched;
    // Expected both as the scanner's result and as the number of ruby fields then in the body.
    int32_t rubied;
};

// Lets a failing case print its description in place of its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class RubyPlacementTest : public RubyScannerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RubyPlacementTest, AHitTakesRubyOnlyWhereARubyMayStand) {
    const PlacementCase& c = GetParam();
    SetBody(c.body);
    // The field goes behind the text, so the positions for the closeness below still mean the
    // body's own characters.
    if (c.fieldKind != 0) AddField(static_cast<int32_t>(c.body.size()), c.fieldKind, c.fieldText);
    if (c.closeCount > 0) SetCloseness(c.closeFrom, c.closeCount, c.closeness);
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, c.searched, u"よみ"), c.rubied);
    EXPECT_EQ(Rubies(), c.rubied);
}

// A hit inside an index entry's word takes ruby, one across a field's edge does not. Closeness 2
// on the first of two characters blocks the hit and 3 on both does not, so the mixture is what
// counts, while a setting of 1 on one character does no harm. Neighbouring hits take a ruby each:
// 字字字 gives 3. The cases are named by index because test names may not hold the spaces of the
// descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, RubyPlacementTest,
    ::testing::Values(PlacementCase{"across a numbering's edge", u"ab", 10, u"cd", 0, 0, 0, u"bc", 0},
                      PlacementCase{"inside an index entry's word", u"ab", 17, u"漢字", 0, 0, 0, u"漢字", 1},
                      PlacementCase{"across an index entry's edge", u"ab", 17, u"漢字", 0, 0, 0, u"b漢", 0},
                      PlacementCase{"close-set beside others", u"漢字", 0, u"", 0, 1, 2, u"漢字", 0},
                      PlacementCase{"close-set only", u"漢字", 0, u"", 0, 2, 3, u"漢字", 1},
                      PlacementCase{"a setting below close-set", u"漢字", 0, u"", 1, 1, 1, u"漢字", 1},
                      PlacementCase{"hits side by side", u"漢字漢字字", 0, u"", 0, 0, 0, u"漢字", 2},
                      PlacementCase{"single characters side by side", u"字字字", 0, u"", 0, 0, 0, u"字", 3}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace vlk::test
