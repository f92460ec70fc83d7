// IEdit's InsertColumns and InsertColumnBreak through the edit root object: the markers they
// write, the columns the layout then gives, their refusals and their undo.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/column_cursor.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing::column_commands {
namespace {

using Member = void (CEditPublic::*)(kelto::CMacroArgs&, kelto::CMacroValue&);

class ColumnCommandsTest : public EditEngineFixture {
protected:
    int32_t Run(Member member, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        (EditRoot().*member)(frame, result);
        return result.ToLong();
    }
    int32_t InsertColumns(int32_t type) {
        return Run(&CEditPublic::InsertColumns, {kelto::CMacroArgSpec().SetLong(type)});
    }
    int32_t InsertColumnBreak() { return Run(&CEditPublic::InsertColumnBreak); }
    int32_t Columns() { return Run(&CEditPublic::GetColumns); }
    int32_t IsExecutable(int32_t command) {
        return Run(&CEditPublic::IsExecutable, {kelto::CMacroArgSpec().SetLong(command)});
    }
    void PlaceCaretAt(int32_t index) { ASSERT_NE(EditRoot().GetCaret().MoveToCharIndex(index, 0, 1), 0); }

    std::u16string Units() {
        CTextStore* body = Body();
        std::u16string units(static_cast<size_t>(body->GetCount()), u'\0');
        EXPECT_EQ(body->GetChars(0, body->GetCount(), units.data()), body->GetCount());
        return units;
    }
    // Where the text's first occurrence of the unit is; -1 when none.
    int32_t Find(char16_t unit) {
        const size_t at = Units().find(unit);
        return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
    }
    CUndoJournal& Journal() { return *Control().GetUndoJournal(); }

    // Paragraphs a to f, each long enough to be one line.
    static constexpr char16_t kText[] = u"aaaa\nbbbb\ncccc\ndddd\neeee\nffff";
};

TEST_F(ColumnCommandsTest, TwoColumnsStartAtTheCaretsParagraphAndOneColumnEndsThemAsOneUndoStepEach) {
    SetBodyText(kText);
    const std::u16string plain = Units();
    PlaceCaretAt(Find(u'b'));
    EXPECT_EQ(Columns(), 1);
    EXPECT_EQ(IsExecutable(100), 0);
    const int32_t steps = Journal().GetUndoCount();
    EXPECT_EQ(InsertColumns(2), 0);
    EXPECT_EQ(Journal().GetUndoCount(), steps + 1);
    EXPECT_GT(Units().size(), plain.size()) << "a marker paragraph went in";
    EXPECT_EQ(Columns(), 2) << "the caret stands behind the marker, in the section";
    const int32_t sectioned = static_cast<int32_t>(Units().size());

    // Ending the section at d: an end marker goes in and d lies in one column again.
    PlaceCaretAt(Find(u'd'));
    EXPECT_EQ(IsExecutable(101), 0);
    EXPECT_EQ(InsertColumns(1), 0);
    EXPECT_GT(static_cast<int32_t>(Units().size()), sectioned);
    EXPECT_EQ(Columns(), 1);
    PlaceCaretAt(Find(u'c'));
    EXPECT_EQ(Columns(), 2) << "c stays in the section";

    // Ending it again right behind the end marker removes that marker: the section runs on.
    PlaceCaretAt(Find(u'd'));
    EXPECT_EQ(InsertColumns(1), 0);
    EXPECT_EQ(static_cast<int32_t>(Units().size()), sectioned);
    EXPECT_EQ(Columns(), 2);

    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(static_cast<int32_t>(Units().size()), sectioned + (sectioned - static_cast<int32_t>(plain.size())));
    ASSERT_EQ(Journal().Undo(), 1);
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Units(), plain);
}

TEST_F(ColumnCommandsTest, ValuesOutsideTheRangeAndPlacesThatRefuseChangeNothing) {
    SetBodyText(kText);
    const std::u16string plain = Units();
    PlaceCaretAt(Find(u'b'));
    for (const int32_t type : {0, 10, -1, 100}) {
        EXPECT_EQ(InsertColumns(type), CColumnCursor::kFailed) << type;
        EXPECT_EQ(Units(), plain) << type;
    }
    // Ending columns where there is no section changes nothing and succeeds.
    EXPECT_EQ(InsertColumns(1), 0);
    EXPECT_EQ(Units(), plain);

    EXPECT_EQ(InsertColumns(3), 0);
    const std::u16string sectioned = Units();
    // The marker's own line, right before the caret's, already starts columns.
    CTextPos marker;
    EditRoot().GetCaret().CopyPos(marker);
    marker.Line -= 1;
    marker.Item = marker.Element = 0;
    CColumnCursor cursor(EditRoot());
    EXPECT_EQ(cursor.TestColumnsAt(marker), CColumnCursor::kColumnsRefused);

    // A command in function mode 4 runs nothing and does not answer success.
    ASSERT_NE(Control().SetFunctionMode(4), -1);
    EXPECT_EQ(InsertColumns(2), CColumnCursor::kFailed);
    EXPECT_EQ(InsertColumnBreak(), CColumnCursor::kFailed);
    EXPECT_EQ(Units(), sectioned);
}

TEST_F(ColumnCommandsTest, AColumnBreakGoesAtTheStartOfALineInsideASectionOnly) {
    SetBodyText(kText);
    PlaceCaretAt(Find(u'c'));
    EXPECT_EQ(InsertColumnBreak(), CColumnCursor::kBreakOutsideColumns);
    EXPECT_EQ(IsExecutable(102), CColumnCursor::kBreakOutsideColumns);

    PlaceCaretAt(Find(u'b'));
    ASSERT_EQ(InsertColumns(2), 0);
    PlaceCaretAt(Find(u'c') + 2);
    EXPECT_EQ(InsertColumnBreak(), CColumnCursor::kBreakNotAtLineStart);
    EXPECT_EQ(Find(11), -1);

    PlaceCaretAt(Find(u'c'));
    const std::u16string before = Units();
    EXPECT_EQ(IsExecutable(102), 0);
    EXPECT_EQ(InsertColumnBreak(), 0);
    const int32_t at = Find(11);
    ASSERT_GE(at, 0) << "a column break went in";
    EXPECT_LT(at, Find(u'c'));
    const std::u16string broken = Units();
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Units(), before);
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(Units(), broken);
}

TEST_F(ColumnCommandsTest, EndingTheSectionBehindAColumnBreakPutsTheEndMarkerBeforeTheCaretsParagraph) {
    SetBodyText(kText);
    PlaceCaretAt(Find(u'b'));
    ASSERT_EQ(InsertColumns(2), 0);
    PlaceCaretAt(Find(u'd'));
    ASSERT_EQ(InsertColumnBreak(), 0);
    PlaceCaretAt(Find(u'f') + 4);
    ASSERT_EQ(InsertColumns(1), 0);
    const std::u16string units = Units();
    const size_t f = units.find(u'f');
    const size_t e = units.find(u'e');
    // An item paragraph (a field unit and its own line feed) between e and f.
    EXPECT_GT(f - units.find(u'\n', e), 1u) << "the end marker stands before f";
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), static_cast<int32_t>(f)) << "the caret goes behind the marker";
    EXPECT_EQ(Columns(), 1);
    PlaceCaretAt(Find(u'e'));
    EXPECT_EQ(Columns(), 2) << "e stays in the section";
}

}  // namespace
}  // namespace vlk::testing::column_commands
