// The simple-drawing defaults: the drawing object's attributes saved into columns 2-31 of the
// simple-drawing record and written back, the mode name in column 1 kept either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/drawing/drawing_defaults.h"
#include "library/drawing/drawing_mode_procedures.h"
#include "library/drawing/drawing_record.h"
#include "tests/library/drawing/drawing_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Null means the column was never written, or that the value is no array; a column written as
// empty still gives a pointer. The pointer leads into `columns`, so look it up again after a
// re-read.
const CMacroValue* Column(const CMacroValue& columns, int32_t column) {
    return columns.GetType() == kelto::macro_type::kArray ? columns.GetArray()->Find(MacroArray::Key{column}) : nullptr;
}

TEST(DrawingDefaultsTest, SavedColumnsHoldTheMembersAndKeepTheModeName) {
    DrawingHost host;
    // The name is set before the save, so the check further down shows that saving the attributes
    // leaves it alone.
    Call(SetRegDataProcedure, Text(u"円(正円)"));
    host.SetDouble("arrow", u"HEADLENGTH", 2.5);
    host.SetLong("arrow", u"ARROWSIDE", 3);
    host.SetDouble("border", u"WEIGHT", 0.8);
    host.SetLong("pattern", u"PATTERNSTYLE", 6);
    host.SetLong("gradation", u"SLANTANGLE", 45);
    host.SetLong("interior", u"FILLSTYLE", 2);
    host.SetLong("editsetup", u"ELLIPSESHAPE", 4);
    Call(SetRegFigureDataProcedure);
    CMacroValue columns;
    ReadDrawingColumns(columns);
    struct Case {
        int32_t column;
        double value;
    };
    // Each case pairs a column with a value put above: the border's WEIGHT 0.8 lands in column 10,
    // the ELLIPSESHAPE 4 in column 30.
    for (const Case& c : {Case{2, 2.5}, Case{7, 3}, Case{10, 0.8}, Case{15, 6}, Case{23, 45}, Case{26, 2}, Case{30, 4}}) {
        const CMacroValue* value = Column(columns, c.column);
        // Stops the test here, since the next line dereferences the pointer.
        ASSERT_NE(value, nullptr) << c.column;
        EXPECT_DOUBLE_EQ(value->ToDouble(), c.value) << c.column;
    }
    // Column 17 is absent altogether, unlike 24 and 25 below, which exist but hold an empty value.
    EXPECT_EQ(Column(columns, 17), nullptr);
    EXPECT_EQ(RememberedModeName(), u"円(正円)");
    // Without transition colours columns 24 and 25 are empty.
    ASSERT_NE(Column(columns, 24), nullptr);
    EXPECT_EQ(Column(columns, 24)->GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(Column(columns, 25)->GetType(), kelto::macro_type::kEmpty);
    // A mode started later keeps the attributes.
    Call(SetRegDataProcedure, Text(u"直線"));
    ReadDrawingColumns(columns);
    EXPECT_DOUBLE_EQ(Column(columns, 10)->ToDouble(), 0.8);
}

TEST(DrawingDefaultsTest, RestoreWritesTheMembersAddsTheColoursAndReentersTheMode) {
    DrawingHost host;
    Call(SetRegDataProcedure, Text(u"楕円(1/4楕円)"));
    host.transitions = {{0, 10}, {100, 20}};
    host.SetDouble("border", u"WEIGHT", 0.4);
    host.SetLong("editsetup", u"ELLIPSESHAPE", 4);
    Call(SetRegFigureDataProcedure);

    // The live values are moved off the saved ones, so the 0.4 and 4 expected below can only come
    // from the record.
    host.SetDouble("border", u"WEIGHT", 0.2);
    host.SetLong("editsetup", u"ELLIPSESHAPE", 1);
    ScriptLog().clear();
    Call(SetInitFigureDataProcedure);
    EXPECT_DOUBLE_EQ(host.StoredDouble("border", u"WEIGHT"), 0.4);
    EXPECT_EQ(host.StoredLong("editsetup", u"ELLIPSESHAPE"), 4);
    // Restoring appends to the collection instead of replacing it: the two live pairs stay and the
    // two saved ones follow, four in total.
    EXPECT_EQ(host.transitions, (std::vector<std::pair<int32_t, int32_t>>{{0, 10}, {100, 20}, {0, 10}, {100, 20}}));
    EXPECT_EQ(LoggedWith("drawing.ENTEREDITMODE"), std::vector<std::string>{"drawing.ENTEREDITMODE(4)"});
    EXPECT_EQ(LoggedWith("button416.VALUE=1").size(), 1u);
    // Edit settings are written before the arrow style.
    const auto& log = ScriptLog();
    // With no editsetup line `edit` is the end iterator and the comparison below fails. The '='
    // asked of the arrow line keeps a mere read from counting as a write.
    const auto edit = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("editsetup."); });
    const auto arrow = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("arrow.") && l.find('=') != std::string::npos; });
    EXPECT_LT(edit, arrow);
}

TEST(DrawingDefaultsTest, RecordNeverSavedAddsNoColours) {
    DrawingHost host;
    // One live colour and nothing saved: a count still at 1 shows that the restore added none.
    host.transitions = {{5, 6}};
    Call(SetInitFigureDataProcedure);
    EXPECT_EQ(host.transitions.size(), 1u);
}

}  // namespace
}  // namespace klib::test
