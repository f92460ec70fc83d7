// The ruler readers of the paragraph at the caret: the tab stops written into the caret's
// paragraph read back, a reader without stops leaves the caller's values, and a caret whose
// line is gone reads nothing.

#include <gtest/gtest.h>

#include <array>

#include "control/editing/attr_readers.h"
#include "control/editing/edit_caret.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/style_para_cursor.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

// The body has two paragraphs: "one" at the indices 0 to 2, the line break at 3 and "two" at 4 to
// 6. Index 1 therefore stands in the first and index 5 in the second.
class AttrReadersTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"one\ntwo");
    }
    // Moves the edit root's own caret and returns a reference to it, so a later call also moves a
    // caret obtained earlier.
    CEditCaret& CaretAt(int32_t index) {
        EXPECT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(index), 1);
        return EditRoot().GetCaret();
    }
};

TEST_F(AttrReadersTest, TheTabStopsOfTheCaretsParagraphReadBack) {
    CStyleParaCursorEx writer(State());
    ASSERT_EQ(writer.SelectText(0), 1);
    CParaFormatRequest request;
    constexpr std::array<int32_t, 3> positions{4, 10, 16};
    request.SetTabs(0, positions.data(), static_cast<int32_t>(positions.size()));
    // Only the second paragraph gets the stops, as the reads at the indices 5 and 1 show.
    ASSERT_GE(writer.ApplyParaFormat(request, 1, 1), 0);

    CStyleParaCursor reader(State());
    CRulerTabStops stops;
    ASSERT_EQ(reader.ReadTabStops(CaretAt(5), stops), 1);
    EXPECT_EQ(stops.Count, 3);
    EXPECT_EQ(stops.Positions[0], 4);
    EXPECT_EQ(stops.Positions[2], 16);

    CRulerTabStops none;
    ASSERT_EQ(reader.ReadTabStops(CaretAt(1), none), 1);
    EXPECT_EQ(none.Count, 0) << "the first paragraph has no stops of its own";
}

TEST_F(AttrReadersTest, TheGridArraysAreThePageLayoutsTabStops) {
    CStyleParaCursor reader(State());
    CRulerGridArrays untouched;
    untouched.Kind = 7;
    untouched.Positions[0] = 99;
    ASSERT_EQ(reader.ReadGridArrays(CaretAt(1), untouched), 1);
    EXPECT_EQ(untouched.Count, 0) << "the page layout has no tab stops yet";
    EXPECT_EQ(untouched.Kind, 7) << "a count of 0 leaves the kind";
    EXPECT_EQ(untouched.Positions[0], 99);

    CLayoutStyleSheet* sheet = GetDocumentModel(Control())->GetStyleSheet();
    ASSERT_NE(sheet, nullptr);
    // This is a copy, so the stops reach the sheet only when SetDocPageLayout hands it back.
    CDocPageLayout layout = sheet->DocPageLayout();
    layout.Body.TabPosMode = 1;
    layout.Body.TabCount = 2;
    layout.Body.TabPositions[0] = 1500;
    layout.Body.TabPositions[1] = 3000;
    ASSERT_NE(sheet->SetDocPageLayout(layout, 0), 0);

    CRulerGridArrays grid;
    ASSERT_EQ(reader.ReadGridArrays(CaretAt(5), grid), 1);
    EXPECT_EQ(grid.Kind, 1) << "absolute positions";
    ASSERT_EQ(grid.Count, 2);
    EXPECT_EQ(grid.Positions[0], 1500);
    EXPECT_EQ(grid.Positions[1], 3000);

    // The caret is placed first, because index 5 is gone after the deletion: four units from 3 on
    // are the break and all of "two", which leaves "one" and no second line. The deletion goes
    // through a cursor of its own, so the caret keeps its old line.
    CEditCaret& caret = CaretAt(5);
    CStyleParaCursor editor(State());
    ASSERT_EQ(editor.SelectText(0), 1);
    ASSERT_EQ(editor.DeleteUnits(3, 4, true), 4);
    CRulerGridArrays gone;
    EXPECT_EQ(reader.ReadGridArrays(caret, gone), 0) << "the caret's line is gone";
    EXPECT_EQ(gone.Count, 0);
}

TEST_F(AttrReadersTest, AReaderWithoutValuesLeavesTheRecordAndAMissingLineReadsNothing) {
    CStyleParaCursor reader(State());
    CRulerValueArray values;
    values.Kind = 9;
    values.Values[0] = 77;
    ASSERT_EQ(reader.ReadValueArray(CaretAt(1), values), 1);
    // The test sets no values itself and accepts either outcome; only with a count of 0 must the
    // other fields stay as they were.
    if (values.Count == 0) {
        EXPECT_EQ(values.Kind, 9) << "a count of 0 leaves the kind";
        EXPECT_EQ(values.Values[0], 77);
    }
    CRulerFiveValues indents;
    EXPECT_EQ(reader.ReadFiveValues(CaretAt(1), indents), 1);

    CEditCaret& caret = CaretAt(5);
    CStyleParaCursor editor(State());
    ASSERT_EQ(editor.SelectText(0), 1);
    ASSERT_EQ(editor.DeleteUnits(3, 4, true), 4);  // the caret's line 1 goes, the caret stays
    CRulerTabStops stops;
    // A paragraph without stops gives 1 and a count of 0, whereas a missing line gives 0 and
    // writes nothing. The 5 tells the two apart.
    stops.Count = 5;
    EXPECT_EQ(reader.ReadTabStops(caret, stops), 0);
    EXPECT_EQ(stops.Count, 5);
}

}  // namespace
}  // namespace vlk
