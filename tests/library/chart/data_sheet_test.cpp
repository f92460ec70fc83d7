// The data sheet helpers and procedures on a data sheet control and a chart of the chart server:
// the layout of the kinds, headings and default names, value blocks, linked-cell marks, the sheet
// carried into the chart and the source-name display's round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_sheet_cells.h"
#include "library/chart/data_sheet_display.h"
#include "library/chart/data_sheet_layout.h"
#include "library/chart/data_sheet_source_names.h"
#include "library/chart/data_sheet_state.h"
#include "library/chart/data_sheet_to_chart.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Object = plat::ComPtr<kelto::CDispatchPart>;

TEST(DataSheetLayoutTest, ColumnsOfSeriesByKind) {
    // The last column follows from the columns a series takes, after column 1 for the categories:
    // 2n + 1 for type 9, 3n + 1 for type 19, 4n + 1 for type 15 and n + 1 for types 1 and 7. Type
    // 10 gives n + 2, as its X column is there even with no series. The second row of cases holds
    // the largest counts that fit into 256 columns.
    const struct {
        int32_t type;
        int32_t n;
        int32_t last;
    } lasts[] = {
        {9, 3, 7}, {10, 3, 5}, {19, 2, 7}, {15, 1, 5}, {9, 0, 1}, {10, 0, 2}, {19, 0, 1}, {15, 0, 1}, {1, 3, 4},
        {7, 255, 256}, {9, 127, 255}, {10, 254, 256}, {19, 85, 256}, {15, 63, 253},
    };
    for (const auto& one : lasts) EXPECT_EQ(LastColumnOfSeries(one.type, one.n), one.last) << one.type << "/" << one.n;

    // Where series k lies and which selector goes with each of its columns. The name stands over
    // the series' last column. For type 10 the first column is the shared X column 2, so series 2
    // has columns 2 and 4, not two neighbours.
    const struct {
        int32_t type;
        int32_t k;
        int32_t nameColumn;
        std::vector<int32_t> columns;
        std::vector<int32_t> selectors;
    } series[] = {
        {1, 3, 4, {4}, {2044}},
        {9, 2, 5, {4, 5}, {1, 2}},
        {10, 2, 4, {2, 4}, {1, 2}},
        {19, 2, 7, {5, 6, 7}, {1, 2, 3}},
        {15, 2, 9, {6, 7, 8, 9}, {1092, 2094, 2095, 1093}},
    };
    for (const auto& one : series) {
        const SeriesColumns columns = SeriesColumnsOf(one.type, one.k);
        EXPECT_EQ(columns.nameColumn, one.nameColumn) << one.type;
        // Must hold before the loop, which reads as many entries as the case lists.
        ASSERT_EQ(columns.count, static_cast<int32_t>(one.columns.size())) << one.type;
        for (size_t i = 0; i < one.columns.size(); ++i) {
            EXPECT_EQ(columns.values[i].column, one.columns[i]) << one.type;
            EXPECT_EQ(columns.values[i].selector, one.selectors[i]) << one.type;
        }
    }
    // A number above 0 goes in front of the heading; 0 and negative numbers give the bare text.
    EXPECT_EQ(SeriesHeading(3, u"値"), u"3-値");
    EXPECT_EQ(SeriesHeading(0, u"値"), u"値");
    EXPECT_EQ(SeriesHeading(-2, u"X値"), u"X値");
}

// Fixture with a real chart and a real data sheet control, joined through a scripted item as the
// active chart. Tests write into sheet_, run a helper or procedure and then read the sheet or the
// chart's main group.
class DataSheetOnChart : public ::testing::Test {
protected:
    void SetUp() override {
        chart_ = kchart::CreateChartServerObject(u"VL.Chart.1");
        control_ = kchart::CreateChartServerObject(u"VL.DataSheet.1");
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a
        // null object.
        ASSERT_TRUE(chart_ && control_);
        item_ = test::MakeScripted("item");
        test::Scripted(*item_).behaviours[u"OBJECT"] = test::AnswerObject(chart_);
        SetActiveChart(*item_);
        CMacroValue sheet;
        ASSERT_TRUE(GetPropertyByName(*control_, u"WorkSheets", sheet, CMacroArgSpec().SetLong(1)));
        sheet_ = ObjectOf(sheet);
        group_ = ObjectMemberOf(*chart_, u"MainGroup");
        ASSERT_TRUE(sheet_ && group_);
        // Each test starts with no sheet state, whatever ran before it.
        ReleaseDataSheetState();
    }
    void TearDown() override {
        ReleaseActiveChart();
        ReleaseDataSheetState();
        // Takes back the application that UseTavolHost may have set; it is held outside the
        // fixture.
        kelto::SetApplicationObject({});
    }

    // A failed ASSERT here returns from Put alone; the test is marked as failed but continues.
    void Put(int32_t row, int32_t column, const CMacroArgSpec& value) {
        ASSERT_TRUE(PutPropertyByName(*CellAt(*sheet_, row, column), u"Value", value));
    }
    void PutNumber(int32_t row, int32_t column, double value) { Put(row, column, CMacroArgSpec().SetDouble(value)); }
    void PutText(int32_t row, int32_t column, const char16_t* text) { Put(row, column, CMacroArgSpec().SetWide(text)); }
    std::u16string Text(int32_t row, int32_t column) { return TextMemberOf(*CellAt(*sheet_, row, column), u"Text"); }
    std::u16string Label(int32_t column) { return TextMemberOf(*CellAt(*sheet_, 1, column), u"ColumnLabel"); }
    void Mark(int32_t row, int32_t column) { SetCellPattern(*CellAt(*sheet_, row, column), kLinkedCellPattern); }
    // Gives the running application the name of the spreadsheet host, which the marking of source
    // cells depends on. Tests that don't call it run without an application.
    void UseTavolHost() {
        application_ = test::MakeScripted("app");
        test::Scripted(*application_).behaviours[u"NAME"] = test::AnswerText(u"Tavol");
        kelto::SetApplicationObject(application_);
    }

    // Fetches the series anew by its index from 1, so the answer is right even after series were
    // added or deleted.
    Object Series(int32_t k) {
        const Object collection = ObjectMemberOf(*group_, u"SeriesCollection");
        kelto::CMacroValue item;
        CallDefaultMember(*collection, item, CMacroArgSpec().SetLong(k));
        return ObjectOf(item);
    }
    int32_t SeriesCount() { return GetSeriesCount(*group_); }
    // The selector picks which of a series' value lists is read: 2044 for a bar series, others for
    // kinds with several columns.
    std::vector<double> Values(int32_t k, int32_t selector) {
        CMacroValue values;
        EXPECT_TRUE(GetPropertyByName(*Series(k), u"Values", values, CMacroArgSpec().SetLong(selector)));
        std::vector<double> numbers;
        values.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
            // An empty element becomes -1, a number no test writes into the sheet, so gaps can be
            // compared like values.
            numbers.push_back(element.GetType() == kelto::macro_type::kEmpty ? -1 : element.ToDouble());
        });
        return numbers;
    }
    int32_t SetDataToChart(int32_t mainCount, bool deleteSurplus, int32_t sourceMode = 0) {
        kelto::CMacroArgs args(5);
        // The order is the procedure's own: control, main count, a 0, source mode, surplus flag.
        // Both arrays stay in scope until the call is over.
        const CMacroArgSpec specs[] = {CMacroArgSpec().SetObject(control_.Get()), CMacroArgSpec().SetLong(mainCount),
                                       CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(sourceMode),
                                       CMacroArgSpec().SetBool(deleteSurplus ? 1 : 0)};
        const CMacroArgSpec* list[] = {&specs[0], &specs[1], &specs[2], &specs[3], &specs[4]};
        args.SetFromSpecs(list);
        CMacroValue result;
        SetDataToChartProcedure(args, result);
        // In the tests 1 means the sheet was carried over and -1 that it was refused.
        return result.ToLong();
    }
    // Both display procedures take the same arguments, so one helper serves both directions of the
    // round trip.
    bool Display(bool asSourceName) {
        kelto::CMacroArgs args(2);
        const CMacroArgSpec specs[] = {CMacroArgSpec().SetObject(sheet_.Get()), CMacroArgSpec().SetLong(1)};
        const CMacroArgSpec* list[] = {&specs[0], &specs[1]};
        args.SetFromSpecs(list);
        CMacroValue result;
        if (asSourceName) {
            DisplayAsSourceNameProcedure(args, result);
        } else {
            DisplayAsCharacterProcedure(args, result);
        }
        return result.ToBool();
    }
    // Three categories and three series of a bar chart.
    void FillBarSheet() {
        PutText(2, 1, u"春");
        PutText(3, 1, u"夏");
        PutText(4, 1, u"秋");
        for (int32_t k = 1; k <= 3; ++k) {
            PutText(1, k + 1, k == 1 ? u"甲" : k == 2 ? u"乙" : u"丙");
            // Each value tells its origin: series 3 in row 2 holds 3 * 10 + 2 = 32, so a value in
            // the wrong place shows at once.
            for (int32_t row = 2; row <= 4; ++row) PutNumber(row, k + 1, k * 10 + row);
        }
    }

    test::ChartHost host_;
    Object chart_;
    Object control_;
    Object item_;
    Object sheet_;
    Object group_;
    Object application_;
};

TEST_F(DataSheetOnChart, LabelsHeadingsAndDefaultNamesByKind) {
    // Written before labelling to show that a name already there survives while the blank ones get
    // the default.
    PutText(1, 3, u"named");
    LabelSeriesColumns(*sheet_, 1, 1, 3, 1);
    EXPECT_EQ(Label(1), u"項目名");
    EXPECT_EQ(Label(2), u"1-値");
    EXPECT_EQ(Label(4), u"3-値");
    EXPECT_EQ(Text(1, 2), u"<系列1>");
    EXPECT_EQ(Text(1, 3), u"named");
    // For type 10 column 2 belongs to all series, so its heading has no number, and series 2 is in
    // column 4.
    LabelSeriesColumns(*sheet_, 10, 1, 2, 0);
    EXPECT_EQ(Label(2), u"X値");
    EXPECT_EQ(Label(4), u"2-Y値");
    // The stock kind's close columns always get default names.
    PutText(1, 5, u"close");
    // Each series takes four columns here: series 1 has 2 to 5 and series 2 has 6 to 9. The names
    // belong over columns 5 and 9.
    LabelSeriesColumns(*sheet_, 15, 1, 2, 0);
    EXPECT_EQ(Label(2), u"1-始値");
    EXPECT_EQ(Label(9), u"2-終値");
    EXPECT_EQ(Text(1, 5), u"<系列1>");
    EXPECT_EQ(Text(1, 9), u"<系列2>");
}

TEST_F(DataSheetOnChart, ValueBlocksHiddenColumnsAndMarks) {
    for (int32_t row = 2; row <= 4; ++row) PutNumber(row, 2, row);
    CMacroValue empty;
    empty.MakeArray();
    // The empty array has no values to lay down, so the block is blanked. The block is one cell,
    // R2C2; R3C2 below keeps its 3.
    WriteColumnValues(*sheet_, 2, 2, 1, 2, 2, empty);
    EXPECT_EQ(Text(2, 2), u"");
    EXPECT_EQ(Text(3, 2), u"3");

    // The second half of each pair is left null, so the main sheet and group alone are worked on.
    const SheetPair sheets{sheet_, {}};
    const SheetPair groups{group_, {}};
    // Three series end at column 4, so hiding starts at 5 and runs to the last column, 256; the
    // checks sit on these edges.
    HideUnusedColumns(sheets, groups, CountPair{3, 0});
    EXPECT_FALSE(BoolMemberOf(*CellAt(*sheet_, 1, 4), u"Hidden"));
    EXPECT_TRUE(BoolMemberOf(*CellAt(*sheet_, 1, 5), u"Hidden"));
    EXPECT_TRUE(BoolMemberOf(*CellAt(*sheet_, 1, 256), u"Hidden"));

    CMacroValue names;
    names.MakeArray();
    // Name i belongs to row i + 1: slot 1 to R2C2 and slot 2 to R3C2.
    SetTextValue(names.GetArray()->Slot(1), u"src");
    SetTextValue(names.GetArray()->Slot(2), u"");
    // Marked in advance so that the removal of a mark can be seen as well as the setting of one.
    Mark(3, 2);
    MarkSourceCells(*sheet_, 2, 2, names);  // not the spreadsheet host: unchanged
    EXPECT_EQ(GetCellPattern(*CellAt(*sheet_, 2, 2)), 0);
    EXPECT_EQ(GetCellPattern(*CellAt(*sheet_, 3, 2)), kLinkedCellPattern);
    // Nothing but the host changes between the two calls, so the different outcome comes from it:
    // R2C2 gains the mark and R3C2 loses it.
    UseTavolHost();
    MarkSourceCells(*sheet_, 2, 2, names);
    EXPECT_EQ(GetCellPattern(*CellAt(*sheet_, 2, 2)), kLinkedCellPattern);
    EXPECT_EQ(GetCellPattern(*CellAt(*sheet_, 3, 2)), 0);
}

TEST_F(DataSheetOnChart, SourceNamesReplaceLinkedPositions) {
    for (int32_t row = 2; row <= 4; ++row) PutNumber(row, 2, row);
    // Rows 2 and 3 are linked and row 4 is not, which leaves the third name unused.
    Mark(2, 2);
    Mark(3, 2);
    CMacroValue names;
    names.MakeArray();
    // Gives the names a, b and c to positions 1 to 3, that is to rows 2 to 4.
    for (int32_t i = 1; i <= 3; ++i) SetTextValue(names.GetArray()->Slot(i), std::u16string(1, static_cast<char16_t>(u'a' + i - 1)));
    CMacroValue values;
    // Starts as a single number to show that it is turned into an array before names are put in.
    values.SetDouble(9);
    ApplySourceNames(*sheet_, 4, 2, values, names);
    ASSERT_EQ(values.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(TextOf(*values.GetArray()->Find(kelto::MacroArray::Key{1})), u"a");
    EXPECT_EQ(TextOf(*values.GetArray()->Find(kelto::MacroArray::Key{2})), u"b");
    // The unlinked third position adds no element.
    EXPECT_EQ(values.GetArray()->Count(), 2u);
    // Objects in a series array become empty elements.
    CMacroValue mixed;
    mixed.MakeArray();
    mixed.GetArray()->Slot(1).SetObject(sheet_.Get(), kelto::macro_ref::kAddRef);
    mixed.GetArray()->Slot(2).SetLong(4);
    CMacroValue array;
    ToSeriesArray(mixed, array);
    EXPECT_EQ(array.GetArray()->Find(kelto::MacroArray::Key{1})->GetType(), kelto::macro_type::kEmpty);
    // The number keeps its index 2: the object before it leaves an empty place and nothing moves
    // up.
    EXPECT_EQ(array.GetArray()->Find(kelto::MacroArray::Key{2})->ToLong(), 4);
}

TEST_F(DataSheetOnChart, SheetCarriedIntoTheChartAddsAndDeletesSeries) {
    FillBarSheet();
    // The new chart's own two series are the starting point; the third has to be added.
    ASSERT_EQ(SeriesCount(), 2);
    EXPECT_EQ(SetDataToChart(3, true), 1);
    ASSERT_EQ(SeriesCount(), 3);
    EXPECT_EQ(TextMemberOf(*Series(3), u"Name"), u"丙");
    EXPECT_EQ(Values(3, 2044), (std::vector<double>{32, 33, 34}));
    EXPECT_EQ(Values(1, 2044), (std::vector<double>{12, 13, 14}));
    const Object categories = ObjectMemberOf(*chart_, u"Categories");
    EXPECT_EQ(LongMemberOf(*categories, u"Count"), 3);
    CMacroValue label;
    // Category 2 comes from row 3 of column 1, as row 1 holds the names.
    ASSERT_TRUE(GetPropertyByName(*categories, u"Item", label, CMacroArgSpec().SetLong(2)));
    EXPECT_EQ(TextOf(label), u"夏");

    // Surplus series hidden with their data, or deleted.
    EXPECT_EQ(SetDataToChart(1, false), 1);
    EXPECT_EQ(SeriesCount(), 3);
    EXPECT_FALSE(BoolMemberOf(*Series(3), u"Visible"));
    // Hiding leaves the third series' values as they were.
    EXPECT_EQ(Values(3, 2044), (std::vector<double>{32, 33, 34}));
    EXPECT_EQ(SetDataToChart(1, true), 1);
    EXPECT_EQ(SeriesCount(), 1);
}

TEST_F(DataSheetOnChart, ScatterAndStockColumnsGoToTheirMembers) {
    // The group's type decides how the columns are read, so it is set before the sheet is carried
    // over.
    ASSERT_TRUE(PutPropertyByName(*group_, u"TYPE", CMacroArgSpec().SetLong(15)));
    // Columns 2 to 5 hold 20, 30, 40 and 50; the selectors below must find 20 in the first, 40 in
    // the third and 50 in the fourth.
    for (int32_t column = 2; column <= 5; ++column) PutNumber(2, column, column * 10);
    // The name goes over column 5, the last one of the first series.
    PutText(1, 5, u"株");
    EXPECT_EQ(SetDataToChart(1, true), 1);
    EXPECT_EQ(Values(1, 1092), std::vector<double>{20});
    EXPECT_EQ(Values(1, 2095), std::vector<double>{40});
    EXPECT_EQ(Values(1, 1093), std::vector<double>{50});
    EXPECT_EQ(TextMemberOf(*Series(1), u"Name"), u"株");

    ASSERT_TRUE(PutPropertyByName(*group_, u"TYPE", CMacroArgSpec().SetLong(10)));
    // Gives the X column a second row. Series 2 takes its Y values from column 4, where row 3 is
    // blank, so it reads 40 and then the gap.
    PutNumber(3, 2, 7);
    EXPECT_EQ(SetDataToChart(2, true), 1);
    EXPECT_EQ(Values(1, 1), (std::vector<double>{20, 7}));
    EXPECT_EQ(Values(2, 2), (std::vector<double>{40, -1}));
}

TEST_F(DataSheetOnChart, ErrorCellsNeedTheConfirmation) {
    FillBarSheet();
    // An object as the cell's value makes R3C3 an error cell, the second value of series 2.
    Put(3, 3, CMacroArgSpec().SetObject(control_.Get()));
    int32_t answer = 2;
    const Object procedures = test::MakeScripted("msgs", true);
    // Captures the answer by reference, so changing the variable is enough to give another reply
    // on the next run.
    test::Scripted(*procedures).behaviours[u"TVL_ERRORMSGBOX"] = [&answer](kelto::CMacroArgs&, CMacroValue& result) {
        result.SetLong(answer);
    };
    kelto::RegisterProcedureLibrary(procedures);
    // The reply 2 stops the procedure before the chart is touched: it still has its two series.
    EXPECT_EQ(SetDataToChart(3, true), -1);
    EXPECT_EQ(SeriesCount(), 2);
    answer = 5;
    EXPECT_EQ(SetDataToChart(3, true), 1);
    // After the reply 5 the rest is carried over and the error cell arrives as an empty value.
    EXPECT_EQ(Values(2, 2044), (std::vector<double>{22, -1, 24}));
    // A sheet without a used row is refused.
    const Object emptyControl = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    // SetDataToChart passes control_, so it now sends the blank sheet. The reply is still 5, so
    // the refusal does not come from the message box.
    control_ = emptyControl;
    EXPECT_EQ(SetDataToChart(3, true), -1);
}

TEST_F(DataSheetOnChart, SourceNameDisplayRoundTrip) {
    FillBarSheet();
    // The chart needs the data first, since switching back takes the linked name from it.
    ASSERT_EQ(SetDataToChart(3, true), 1);
    // Links the name cell of series 2, the one cell that may change below.
    Mark(1, 3);
    EXPECT_TRUE(Display(true));
    // The linked name cell shows the chart's source name (typed names have none); the rest
    // keep their contents.
    EXPECT_EQ(Text(1, 3), u"");
    EXPECT_EQ(Text(1, 2), u"甲");
    EXPECT_EQ(Text(3, 4), u"33");
    EXPECT_EQ(Text(3, 1), u"夏");
    Display(false);
    // The name was gone from the sheet, so it has been read back from the chart.
    EXPECT_EQ(Text(1, 3), u"乙");
    EXPECT_EQ(Text(4, 3), u"24");
    EXPECT_EQ(Text(4, 1), u"秋");
    // The mark outlives both switches; without it the cell would no longer count as linked in the
    // next step.
    EXPECT_EQ(GetCellPattern(*CellAt(*sheet_, 1, 3)), kLinkedCellPattern);
    // In source mode the linked name takes the chart's source name; the others their text.
    EXPECT_EQ(SetDataToChart(3, true, 1), 1);
    EXPECT_EQ(TextMemberOf(*Series(2), u"Name"), u"");
    EXPECT_EQ(TextMemberOf(*Series(1), u"Name"), u"甲");
    // The value cells of series 2 carry no mark, so source mode still sends their numbers.
    EXPECT_EQ(Values(2, 2044), (std::vector<double>{22, 23, 24}));
}

}  // namespace
}  // namespace klib
