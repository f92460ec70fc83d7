// The series dialog's tabs applied to series of the chart server (values by the group's type,
// labels, error bars, drop lines and thrown spots, trend lines, every series of a chart at
// once) and to a scripted series where the calls themselves show the rule.
#include "library/chart/series_dialog_tabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/value_kinds.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "tests/library/chart/series_tab_fixture.h"
#include "tests/library/macros/scripted_host.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using test::Bool;
using test::Double;
using test::Long;
using test::PutCell;

using Numbers = std::vector<double>;

// ASSERT_TRUE in a helper returns from the helper alone: a failed put is reported, but the calling
// test goes on with the type the chart had.
void PutChartType(const test::ServerChart& chart, int32_t type) {
    ASSERT_TRUE(PutPropertyByName(*chart.chart, u"TYPE", Long(type)));
}

// Tab 1 with the name of series 1, slots 1-4 flagged with values {k, k+10} and axis group 2.
void FullSeriesTab(CMacroValue& tab, const std::u16string& name) {
    // Column 1 of a row is its change flag. Row 1 holds the name in column 2 and gets no flag,
    // rows 2 to 5 hold slots 1 to 4 with their values in column 3, and row 6 holds the axis group
    // in column 2.
    PutCell(tab, 1, 2, CMacroArgSpec().SetWide(name.c_str()));
    for (int32_t k = 1; k <= 4; ++k) {
        CMacroValue values;
        test::NumberArray(values, {static_cast<double>(k), k + 10.0});
        PutCell(tab, k + 1, 1, Bool(true));
        PutCell(tab, k + 1, 3, CMacroArgSpec().SetArray(values.GetArray()));
    }
    PutCell(tab, 6, 1, Bool(true));
    PutCell(tab, 6, 2, Long(2));
}

TEST(SeriesDialogTabs, SeriesDataGoesToTheValueIndexesOfTheGroupsType) {
    struct Case {
        int32_t type;
        std::vector<int32_t> indexes;  // slot k's value index
    };
    // The tab has four slots filled each time, and the group's type decides where they are
    // expected: type 19 sends slots 1, 2 and 3 to value indexes 1, 2 and 3, type 15 sends all four
    // to 1092, 2094, 2095 and 1093.
    for (const Case& c : {Case{1, {2044}}, Case{9, {1, 2}}, Case{19, {1, 2, 3}}, Case{15, {1092, 2094, 2095, 1093}}}) {
        test::ServerChart chart;
        PutChartType(chart, c.type);
        CMacroValue tab;
        FullSeriesTab(tab, u"売上");
        ApplySeriesDataTab(*chart.Series(1), tab);
        for (size_t k = 0; k < c.indexes.size(); ++k) {
            EXPECT_EQ(chart.Values(1, c.indexes[k]), (Numbers{k + 1.0, k + 11.0})) << c.type << " slot " << k + 1;
        }
        EXPECT_EQ(chart.Name(1), u"売上");
        EXPECT_EQ(chart.Long(*chart.Series(1), u"axisgroup"), 2);
    }
    // Type 1 writes slot 1 alone, whatever slots 2 to 4 hold.
    test::ServerChart chart;
    CMacroValue tab;
    FullSeriesTab(tab, u"A");
    ApplySeriesDataTab(*chart.Series(1), tab);
    // No type is put here, so the check relies on the fixture's chart starting out as type 1.
    // Index 1 would be filled if the slots went where type 9 sends them.
    EXPECT_TRUE(chart.Values(1, 1).empty());
}

TEST(SeriesDialogTabs, SlotsWithoutTheirFlagStayAndAnEmptyValueEmptiesTheSlot) {
    test::ServerChart chart;
    const Numbers before = chart.Values(2, 2044);
    ASSERT_FALSE(before.empty());
    CMacroValue values;
    test::NumberArray(values, {7, 8});
    CMacroValue unflagged;
    PutCell(unflagged, 1, 2, CMacroArgSpec().SetWide(u"B"));
    PutCell(unflagged, 2, 1, Bool(false));
    PutCell(unflagged, 2, 3, CMacroArgSpec().SetArray(values.GetArray()));
    PutCell(unflagged, 6, 1, Bool(true));
    PutCell(unflagged, 6, 2, Long(0));  // axis group 0 leaves it alone
    ApplySeriesDataTab(*chart.Series(2), unflagged);
    EXPECT_EQ(chart.Values(2, 2044), before);
    EXPECT_EQ(chart.Long(*chart.Series(2), u"axisgroup"), 1);

    CMacroValue emptied;
    PutCell(emptied, 1, 2, CMacroArgSpec().SetWide(u"B"));
    // The flag is on and column 3 has no cell, which counts as an empty value and clears the
    // series, not as nothing to do.
    PutCell(emptied, 2, 1, Bool(true));
    ApplySeriesDataTab(*chart.Series(2), emptied);
    EXPECT_TRUE(chart.Values(2, 2044).empty());

    // One value of another kind becomes a one-element array of its text.
    CMacroValue single;
    PutCell(single, 2, 1, Bool(true));
    PutCell(single, 2, 3, Long(42));
    ApplySeriesDataTab(*chart.Series(2), single);
    EXPECT_EQ(chart.Values(2, 2044), (Numbers{42}));
}

TEST(SeriesDialogTabs, TheNameIsSetOnlyWhenItDiffersFromTheSourceNameOrElseTheName) {
    struct Case {
        std::u16string source;
        std::u16string current;
        std::u16string given;
        bool set;
    };
    // A source name, if there is one, is what the given name is compared with. In the first case
    // the given name equals the source, so nothing is put although the current name is other; in
    // the second, x is put although it is already the current name. With an empty source the
    // current name is compared.
    for (const Case& c : {Case{u"=Sheet!R1C2", u"other", u"=Sheet!R1C2", false}, Case{u"=Sheet!R1C2", u"x", u"x", true},
                          Case{u"", u"same", u"same", false}, Case{u"", u"old", u"new", true}}) {
        test::ScriptLog().clear();
        const auto group = test::MakeScripted("group");
        // The data tab picks its value indexes by the type of the series' parent group, so the
        // scripted series needs a parent that answers one.
        test::Scripted(*group).behaviours[u"TYPE"] = test::Answer(1);
        const auto series = test::MakeScripted("series");
        test::CScriptedPart& part = test::Scripted(*series);
        part.behaviours[u"PARENT"] = test::AnswerObject(group);
        part.behaviours[u"GETSOURCENAME"] = test::AnswerText(c.source);
        part.behaviours[u"NAME"] = test::AnswerText(c.current);
        CMacroValue tab;
        PutCell(tab, 1, 2, CMacroArgSpec().SetWide(c.given.c_str()));
        ApplySeriesDataTab(*series, tab);
        EXPECT_EQ(test::LoggedWith("series.NAME=").size(), c.set ? 1u : 0u) << static_cast<int>(c.set);
        EXPECT_TRUE(test::LoggedWith("series.AXISGROUP").empty());
    }
}

TEST(SeriesDialogTabs, LabelsSwitchedOnAreMadeAnewAndOffAreDeleted) {
    test::ScriptLog().clear();
    const auto labels = test::MakeScripted("labels");
    const auto series = test::MakeScripted("series");
    test::Scripted(*series).behaviours[u"DATALABELS"] = test::AnswerObject(labels);
    CMacroValue tab;
    // Column 1 asks for a change and column 2 gives the new state. Row 6 has column 2 alone, so
    // kind 2057 must leave no call in the log.
    PutCell(tab, 3, 1, Bool(true));  // kind 2044 on
    PutCell(tab, 3, 2, Bool(true));
    PutCell(tab, 5, 1, Bool(true));  // kind 2056 off
    PutCell(tab, 5, 2, Bool(false));
    PutCell(tab, 6, 2, Bool(true));  // kind 2057 not changed
    ApplyDataLabelTab(*series, tab);
    // Switching on looks up the labels, deletes the ones found and adds new ones, in that order;
    // switching off stops after the delete.
    EXPECT_EQ(test::ScriptLog(), (std::vector<std::string>{"series.DATALABELS(2044)", "labels.DELETE()",
                                                           "series.ADDDATALABELS(2044)", "series.DATALABELS(2056)",
                                                           "labels.DELETE()"}));

    test::ServerChart chart;
    ApplyDataLabelTab(*chart.Series(1), tab);
    ApplyDataLabelTab(*chart.Series(1), tab);
    EXPECT_TRUE(chart.Has(1, u"DataLabels", 2044));
    EXPECT_FALSE(chart.Has(1, u"DataLabels", 2056));
}

TEST(SeriesDialogTabs, ErrorBarsTakeTheAmountOfTheirType) {
    struct Case {
        int32_t type;
        double amount;  // what the bars keep
    };
    // The type selects the amount: 2056 keeps the 4.0 of row 4 and 2041 the 5.0 of row 5. Types 1
    // and 2 take neither, and the bars answer 1.0.
    for (const Case& c : {Case{2041, 5.0}, Case{2056, 4.0}, Case{1, 1.0}, Case{2, 1.0}}) {
        test::ServerChart chart;
        CMacroValue tab;
        PutCell(tab, 2, 2, Bool(true));
        PutCell(tab, 3, 2, Long(c.type));
        PutCell(tab, 4, 2, Double(4.0));
        PutCell(tab, 5, 2, Double(5.0));
        PutCell(tab, 6, 2, Long(3));
        PutCell(tab, 7, 2, Double(0.5));
        // The second set's group flag is off: its rows are not read.
        PutCell(tab, 9, 2, Bool(true));
        ApplyErrorBarTab(*chart.Series(1), tab);
        CMacroValue bars;
        ASSERT_TRUE(GetPropertyByName(*chart.Series(1), u"ErrorBars", bars));
        const auto held = ObjectOf(bars);
        ASSERT_TRUE(held);
        EXPECT_EQ(ReadLongMember(*held, u"Type"), c.type);
        CMacroValue amount;
        ASSERT_TRUE(GetPropertyByName(*held, u"Amount", amount));
        EXPECT_EQ(amount.ToDouble(), c.amount) << c.type;
        EXPECT_EQ(ReadLongMember(*held, u"Style"), 3);
        EXPECT_FALSE(chart.Has(1, u"ErrorBars", 1));

        // The first set has no flag: off removes it on every call; the second follows row 8.
        CMacroValue off;
        // Rows 9 to 12 repeat rows 2 to 5 seven rows lower for the second set, so type 2041 in row
        // 10 takes its amount from row 12. Row 2 is left out, which reads as off for the first
        // set.
        PutCell(off, 8, 1, Bool(true));
        PutCell(off, 9, 2, Bool(true));
        PutCell(off, 10, 2, Long(2041));
        PutCell(off, 12, 2, Double(9.0));
        ApplyErrorBarTab(*chart.Series(1), off);
        EXPECT_FALSE(chart.Has(1, u"ErrorBars", 0));
        EXPECT_TRUE(chart.Has(1, u"ErrorBars", 1));
    }
}

TEST(SeriesDialogTabs, DropLinesAndThrownSpotsFollowTheLineKindsOfTheGroup) {
    struct Case {
        int32_t type;
        std::vector<int32_t> kinds;
    };
    for (const Case& c : {Case{19, {4, 5, 6}}, Case{3, {1, 2}}}) {
        test::ServerChart chart;
        PutChartType(chart, c.type);
        CMacroValue tab;
        for (int32_t row = 2; row <= 8; ++row) {
            // Rows 2 to 8 are all switched on, more than either type uses, so the loop over kinds
            // 1 to 6 also proves that the kinds outside the group's list are not made.
            PutCell(tab, row, 1, Bool(true));
            PutCell(tab, row, 2, Bool(true));
        }
        ApplyDropLineTab(*chart.Series(1), tab);
        for (int32_t kind = 1; kind <= 6; ++kind) {
            const bool expected = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            EXPECT_EQ(chart.Has(1, u"DropLines", kind), expected) << c.type << " " << kind;
            EXPECT_EQ(chart.Has(1, u"ThrownSpots", kind), expected) << c.type << " " << kind;
        }
        // Row 3 stands for the second kind in the list, kind 5 for type 19 and kind 2 for type 3.
        // Drop lines and thrown spots have separate rows, so the thrown spot of that kind stays.
        PutCell(tab, 3, 2, Bool(false));
        ApplyDropLineTab(*chart.Series(1), tab);
        EXPECT_FALSE(chart.Has(1, u"DropLines", c.kinds[1]));
        EXPECT_TRUE(chart.Has(1, u"ThrownSpots", c.kinds[1]));
    }
}

TEST(SeriesDialogTabs, TrendLinesAreMadeWithTheirPeriodAndRemoved) {
    test::ServerChart chart;
    CMacroValue tab;
    PutCell(tab, 1, 1, Bool(true));
    PutCell(tab, 1, 2, Bool(true));
    PutCell(tab, 2, 2, Long(3));
    PutCell(tab, 5, 1, Bool(false));
    PutCell(tab, 5, 2, Bool(true));
    ApplyTrendLineTab(*chart.Series(1), tab);
    CMacroValue line;
    ASSERT_TRUE(CallMethodByName(*chart.Series(1), u"TermTrendLine", &line, Long(1)));
    EXPECT_EQ(ReadLongMember(*ObjectOf(line), u"Period"), 3);
    EXPECT_FALSE(chart.Has(1, u"TermTrendLine", 2));
    PutCell(tab, 1, 2, Bool(false));
    ApplyTrendLineTab(*chart.Series(1), tab);
    EXPECT_FALSE(chart.Has(1, u"TermTrendLine", 1));
}

TEST(SeriesDialogTabs, EveryEntryGoesToTheSeriesOfItsNumber) {
    test::ServerChart chart;
    CMacroValue added;
    ASSERT_TRUE(CallMethodByName(*chart.collection, u"Add", &added, CMacroArgSpec().SetWide(u"C")));
    // Columns 1-3 hold the entries of series 3, 1 and 2; each entry names its series.
    const int32_t numbers[] = {3, 1, 2};
    const char16_t* names[] = {u"third", u"first", u"second"};
    CMacroValue table;
    for (int32_t column = 1; column <= 3; ++column) {
        CMacroValue entry;
        CMacroValue tab;
        PutCell(tab, 1, 2, CMacroArgSpec().SetWide(names[column - 1]));
        entry.MakeArray();
        // Slot 1 of an entry is its data tab; the other slots are left out, which fits the call
        // below, where the first of the five flags is true and the rest are false.
        kelto::runtime::CopyOwned(entry.GetArray()->Slot(kelto::MacroArray::Key{1}), tab);
        PutCell(table, 1, column, CMacroArgSpec().SetArray(entry.GetArray()));
        // Row 2 of the table ties a column to its series: column 1 holds 3, so third must land on
        // series 3 and not on series 1.
        PutCell(table, 2, column, Long(numbers[column - 1]));
    }
    CMacroValue result;
    test::RunProcedure(ChartDataSetProcedure,
                       {CMacroArgSpec().SetValueRef(&table), CMacroArgSpec().SetObject(chart.chart.Get()), Bool(true), Bool(false),
                        Bool(false), Bool(false), Bool(false)},
                       result);
    EXPECT_EQ(chart.Name(1), u"first");
    EXPECT_EQ(chart.Name(2), u"second");
    EXPECT_EQ(chart.Name(3), u"third");
}

}  // namespace
}  // namespace klib
