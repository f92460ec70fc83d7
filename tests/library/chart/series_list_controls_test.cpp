// The series list of the chart dialogs: a scripted list box (its calls logged) over series of
// the chart server, the focused series moved with the table columns and the plot order, the
// table alone moved, the list filled, and a whole plot order written back.
#include "library/chart/series_list_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/chart/chart_dialogs.h"
#include "library/file/macro_value_reading.h"
#include "common/runtime/macro_array.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "tests/library/chart/series_tab_fixture.h"
#include "tests/library/macros/scripted_host.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using test::Bool;
using test::Long;
using Lines = std::vector<std::string>;

// A series table of n columns: row 1 "e<i>", row 2 i.
void Table(CMacroValue& table, int32_t n) {
    // The digit comes from adding i to u'0', so entry 3 is "e3" and the text is right only for n
    // from 1 to 9. Row 1 and row 2 carry the same number, which lets a check notice a move that
    // shifts one row without the other.
    for (int32_t i = 1; i <= n; ++i) {
        const std::u16string entry = u"e" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        test::PutCell(table, 1, i, CMacroArgSpec().SetWide(entry.c_str()));
        test::PutCell(table, 2, i, Long(i));
    }
}

// Row 1 and row 2 of the table, as "e3/3 e1/1 ...".
std::string TableText(const CMacroValue& table, int32_t n) {
    std::string text;
    // DialogItem's pointer is dereferenced without a test, so n must not be larger than the number
    // of columns the table holds.
    for (int32_t i = 1; i <= n; ++i) {
        if (i > 1) text += " ";
        text += test::LogText(*DialogItem(table, 1, i)) + "/" + test::LogText(*DialogItem(table, 2, i));
    }
    return text;
}

// A list box of `count` lines "L1".. focused on `focus`; line i selected when i is odd.
struct ListBox {
    ListBox(int32_t count, int32_t focus) {
        test::CScriptedPart& part = test::Scripted(*list);
        // Focus and count are answers set up here, so the tests judge a changed focus by the
        // logged SETFOCUSINDEX call and not by asking the list again.
        part.behaviours[u"GETFOCUSINDEX"] = test::Answer(focus);
        part.behaviours[u"GETCOUNT"] = test::Answer(count);
        for (int32_t i = 1; i <= count; ++i) {
            cells.push_back(test::MakeScripted("cell" + std::to_string(i)));
            const std::u16string caption = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + i));
            EXPECT_TRUE(PutPropertyByName(*cells.back(), u"Caption", CMacroArgSpec().SetWide(caption.c_str())));
            // Neighbouring lines always differ in their selection, so a swap that moves the
            // caption but leaves the selection behind shows up in Line().
            EXPECT_TRUE(PutPropertyByName(*cells.back(), u"Selected", Bool(i % 2 == 1)));
        }
        part.behaviours[u"CELLS"] = [this](kelto::CMacroArgs& args, CMacroValue& result) {
            const int32_t line = args.GetItem(0)->ToLong();
            result.SetObject(cells.at(static_cast<size_t>(line - 1)).Get(), kelto::macro_ref::kAddRef);
        };
        // Writing the captions and selections above goes through the scripted cells. Clearing the
        // log here leaves only the calls of the procedure under test, which the exact comparisons
        // below depend on.
        test::ScriptLog().clear();
    }
    // Takes the line number from 1 and marks a selected line with a star, so "L3*" is caption L3
    // with Selected true. No range check is made on i.
    std::string Line(int32_t i) const {
        return plat::Utf16ToUtf8(ReadTextMember(*cells[static_cast<size_t>(i - 1)], u"Caption")) +
               (ReadBoolMember(*cells[static_cast<size_t>(i - 1)], u"Selected") ? "*" : "");
    }
    test::Part list = test::MakeScripted("list");
    std::vector<test::Part> cells;
};

// A chart of the server with five series.
test::ServerChart FiveSeries() {
    // A new chart already has two series, so the three added here become numbers 3 to 5 and C is
    // series 3.
    test::ServerChart chart;
    for (const char16_t* name : {u"C", u"D", u"E"}) {
        CMacroValue added;
        EXPECT_TRUE(CallMethodByName(*chart.collection, u"Add", &added, CMacroArgSpec().SetWide(name)));
    }
    return chart;
}

// The table goes in by reference, so a procedure could write to it. That is why the callers can
// check both the returned table and their own one.
void Move(test::ProcedureBody procedure, const test::ServerChart& chart, const ListBox& box, CMacroValue& table,
          CMacroValue& result) {
    test::RunProcedure(procedure,
                       {CMacroArgSpec().SetObject(chart.chart.Get()), CMacroArgSpec().SetObject(box.list.Get()),
                        CMacroArgSpec().SetValueRef(&table)},
                       result);
}

TEST(SeriesListControls, UpMovesTheFocusedLineItsSeriesAndItsColumn) {
    const test::ServerChart chart = FiveSeries();
    ListBox box(5, 3);
    CMacroValue table;
    Table(table, 5);
    CMacroValue result;
    Move(SeriesUpButtonProcedure, chart, box, table, result);
    // Only the last log entry is looked at, so this also fixes the order: setting the focus and
    // the refresh come before it.
    EXPECT_EQ(test::ScriptLog().back(), "list.DISPRANGETOFOCUS()");
    EXPECT_EQ(box.Line(2), "L3*");
    EXPECT_EQ(box.Line(3), "L2");
    EXPECT_EQ(TableText(result, 5), "e1/1 e3/3 e2/2 e4/4 e5/5");
    EXPECT_EQ(TableText(table, 5), "e1/1 e2/2 e3/3 e4/4 e5/5");  // the caller's table stays
    // Comparing the whole list of matches shows that the focus is set exactly once, to 3 - 1 = 2.
    EXPECT_EQ(test::LoggedWith("list.SETFOCUSINDEX"), (Lines{"list.SETFOCUSINDEX(2)"}));
    EXPECT_EQ(test::LoggedWith("list.REFRESH").size(), 1u);
    // Series 3 is drawn second; the others keep their order and every series its number.
    const int32_t expected[] = {1, 3, 2, 4, 5};
    // The expected values are indexed by series number: series 2 gets order 3 and series 3 gets
    // order 2.
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(chart.Long(*chart.Series(i), u"plotorder"), expected[i - 1]) << i;
    EXPECT_EQ(chart.Name(3), u"C");
}

TEST(SeriesListControls, DownMovesTheFocusedLineToTheNext) {
    const test::ServerChart chart = FiveSeries();
    // Focus 4 of 5 is the last line that can still go down, just inside the limit tested below.
    ListBox box(5, 4);
    CMacroValue table;
    Table(table, 5);
    CMacroValue result;
    Move(SeriesDownButtonProcedure, chart, box, table, result);
    EXPECT_EQ(box.Line(4), "L5*");
    EXPECT_EQ(box.Line(5), "L4");
    EXPECT_EQ(TableText(result, 5), "e1/1 e2/2 e3/3 e5/5 e4/4");
    EXPECT_EQ(chart.Long(*chart.Series(4), u"plotorder"), 5);
}

TEST(SeriesListControls, NoMoveAtTheEndsOfTheListOrOnAnEmptyOne) {
    struct Case {
        test::ProcedureBody procedure;
        int32_t count;
        int32_t focus;
    };
    // The cases are the first line going up, an empty list with a focus left over, a focus past
    // the count (4 of 3), the last line going down, and an empty list without focus. The chart has
    // five series in each, so the limits come from the list's own count.
    for (const Case& c : {Case{SeriesUpButtonProcedure, 5, 1}, Case{SeriesUpButtonProcedure, 0, 3},
                          Case{SeriesUpButtonProcedure, 3, 4}, Case{SeriesDownButtonProcedure, 5, 5},
                          Case{SeriesDownButtonProcedure, 0, 0}}) {
        const test::ServerChart chart = FiveSeries();
        ListBox box(c.count, c.focus);
        CMacroValue table;
        Table(table, 5);
        CMacroValue result;
        Move(c.procedure, chart, box, table, result);
        EXPECT_EQ(TableText(result, 5), "e1/1 e2/2 e3/3 e4/4 e5/5") << c.count << " " << c.focus;
        // The whole log must be these two reads in this order. Both are made even when the focus
        // alone would settle the case, and no cell, focus or refresh call may follow.
        EXPECT_EQ(test::ScriptLog(), (Lines{"list.GETFOCUSINDEX()", "list.GETCOUNT()"})) << c.count << " " << c.focus;
        for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(chart.Long(*chart.Series(i), u"plotorder"), i);
    }
}

TEST(SeriesListControls, TheTableAloneMovesByCountAndIndex) {
    struct Case {
        test::ProcedureBody procedure;
        int32_t count;
        int32_t index;
        std::string expected;
    };
    // No chart or list takes part; count and index come in as arguments. Up with index 2 swaps
    // columns 2 and 1, down with index 2 swaps 2 and 3. Count 0 with index 3 changes nothing
    // though the table has three columns, so the count decides and not the table's width.
    for (const Case& c : {Case{SeriesTableUpProcedure, 3, 2, "e2/2 e1/1 e3/3"}, Case{SeriesTableUpProcedure, 3, 1, "e1/1 e2/2 e3/3"},
                          Case{SeriesTableUpProcedure, 0, 3, "e1/1 e2/2 e3/3"}, Case{SeriesTableDownProcedure, 3, 2, "e1/1 e3/3 e2/2"},
                          Case{SeriesTableDownProcedure, 3, 3, "e1/1 e2/2 e3/3"}}) {
        CMacroValue table;
        Table(table, 3);
        CMacroValue result;
        test::RunProcedure(c.procedure, {CMacroArgSpec().SetValueRef(&table), Long(c.count), Long(c.index)}, result);
        EXPECT_EQ(TableText(result, 3), c.expected) << c.count << " " << c.index;
    }
}

TEST(SeriesListControls, FillingTheListShowsAndHidesTheSeries) {
    const test::ServerChart chart;
    // The two cells must exist beforehand, because ADDTAIL has no scripted behaviour here and
    // creates none.
    ListBox box(2, 0);
    CMacroValue captions;
    CMacroValue selections;
    captions.MakeArray();
    selections.MakeArray();
    SetTextValue(captions.GetArray()->Slot(kelto::MacroArray::Key{1}), u"A");
    SetTextValue(captions.GetArray()->Slot(kelto::MacroArray::Key{2}), u"B");
    // True is stored as -1 in a macro value, yet it appears as 1 in the log lines checked below.
    selections.GetArray()->Slot(kelto::MacroArray::Key{1}).SetBool(-1);
    selections.GetArray()->Slot(kelto::MacroArray::Key{2}).SetBool(0);
    CMacroValue result;
    test::RunProcedure(ListBoxAddDataProcedure,
                       {CMacroArgSpec().SetObject(box.list.Get()), CMacroArgSpec().SetValueRef(&captions),
                        CMacroArgSpec().SetValueRef(&selections), CMacroArgSpec().SetObject(chart.collection.Get()), Long(2)},
                       result);
    EXPECT_EQ(test::LoggedWith("list.ADDTAIL"), (Lines{"list.ADDTAIL(A)", "list.ADDTAIL(B)"}));
    // The setup already left cell 1 selected and cell 2 not, so reading the cells back would prove
    // nothing; the log shows that both were written.
    EXPECT_EQ(test::LoggedWith("cell"), (Lines{"cell1.SELECTED=1", "cell2.SELECTED=0"}));
    EXPECT_EQ(test::LoggedWith("list.SETFOCUSINDEX"), (Lines{"list.SETFOCUSINDEX(2)"}));
    EXPECT_TRUE(ReadBoolMember(*chart.Series(1), u"Visible"));
    EXPECT_FALSE(ReadBoolMember(*chart.Series(2), u"Visible"));

    // A selection array shorter than the collection is the missing-element error.
    CMacroValue shorter;
    // Only key 1 is filled while the collection has two series, so the lookup for the second one
    // has to fail.
    shorter.MakeArray();
    shorter.GetArray()->Slot(kelto::MacroArray::Key{1}).SetBool(-1);
    EXPECT_THROW(test::RunProcedure(ListBoxAddDataProcedure,
                                    {CMacroArgSpec().SetObject(box.list.Get()), CMacroArgSpec().SetValueRef(&captions),
                                     CMacroArgSpec().SetValueRef(&shorter), CMacroArgSpec().SetObject(chart.collection.Get()),
                                     Long(1)},
                                    result),
                 kelto::CMacroException);
}

TEST(SeriesListControls, APlotOrderIsReadWholeBeforeAnySeriesMoves) {
    test::ServerChart chart;
    CMacroValue added;
    // The order below has three entries, so a third series is needed; ASSERT stops the test if it
    // was not added.
    ASSERT_TRUE(CallMethodByName(*chart.collection, u"Add", &added, CMacroArgSpec().SetWide(u"C")));
    CMacroValue order;
    test::NumberArray(order, {3, 1, 2});
    CMacroValue result;
    test::RunProcedure(PlotOrderChangeProcedure, {CMacroArgSpec().SetObject(chart.chart.Get()), CMacroArgSpec().SetValueRef(&order)},
                       result);
    const int32_t expected[] = {3, 1, 2};
    // Entry i is the new plot order of series i. The order 3, 1, 2 tells this apart from the
    // opposite reading, where entry i names the series drawn at place i: that would give 2, 3, 1.
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(chart.Long(*chart.Series(i), u"plotorder"), expected[i - 1]) << i;
}

}  // namespace
}  // namespace klib
