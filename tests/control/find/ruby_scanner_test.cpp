// Ruby over every occurrence of a string: added where there is none, replaced, removed, one undo
// step a call, and hits the ruby may not cover passed over.
#include <gtest/gtest.h>

#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/find/ruby_scanner.h"
#include "control/find/search_result_codes.h"
#include "control/textstore/field_item.h"
#include "tests/control/find/search_fixture.h"

namespace vlk::test {
namespace {

class RubyScannerTest : public SearchFixture {
protected:
    int32_t SetAll(int32_t command, const std::u16string& text, const std::u16string& ruby) {
        static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
        CSearchOperation search = Operation();
        return CRubyScanner(root, search).SetAll(command, text, ruby, false, 1);
    }
    // The number of ruby fields in the body.
    int32_t Rubies() {
        CFieldItem field(&document.Body());
        int32_t count = 0;
        for (int32_t pos = 0; field.FindNextOfKind(pos, -1, 5, 1) == 1; ++count) pos = field.Position() + 1;
        return count;
    }
};

TEST_F(RubyScannerTest, AddReplaceAndRemoveEachInOneUndoStep) {
    SetBody(u"漢字と漢字と仮名");
    CUndoJournal& journal = document.Journal();
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"漢字", u"かんじ"), 2);
    EXPECT_EQ(Rubies(), 2);
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"漢字", u"かんじ"), 0) << "a ruby there is stays";
    EXPECT_EQ(SetAll(CRubyScanner::kReplaceRuby, u"漢字", u"カンジ"), 2);
    EXPECT_EQ(Rubies(), 2);
    EXPECT_EQ(SetAll(0, u"漢字", u""), 2);
    EXPECT_EQ(Rubies(), 0);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Rubies(), 2);
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"ひらがな", u"x"), 0);
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"", u"x"), 0);
    EXPECT_EQ(Body().find(u"仮名"), Body().size() - 2);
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
    ASSERT_EQ(search.SearchString(u"bc", 0, 0, 1, false), search_code::kDone);
    ASSERT_EQ(result.status, 1) << "the walk finds the hit";
    EXPECT_EQ(SetAll(CRubyScanner::kAddRuby, u"bc", u"x"), 0);
    EXPECT_EQ(Rubies(), 0);
}

}  // namespace
}  // namespace vlk::test
