// The data sheet built for a chart of the chart server in a data sheet control of its own: filled
// from the chart, saved, built anew from the saved data (edits kept); the saved series count
// brought back on a scripted chart; the series counter, the series columns shown and hidden and
// the linked-cell marks taken off a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_sheet_creation.h"
#include "library/chart/data_sheet_save.h"
#include "library/chart/data_sheet_series_procedures.h"
#include "library/chart/data_sheet_state.h"
#include "library/chart/saved_sheet_data.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;
using Lines = std::vector<std::string>;
using Procedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

// The procedure run with these arguments; its result.
int32_t RunSheetProcedure(Procedure procedure, std::vector<CMacroArgSpec> specs) {
    // The specs are a by-value parameter, so they stay in place while the pointers taken below
    // refer to them.
    kelto::CMacroArgs args(static_cast<uint16_t>(specs.size()));
    std::vector<const CMacroArgSpec*> pointers;
    for (const CMacroArgSpec& spec : specs) pointers.push_back(&spec);
    args.SetFromSpecs(pointers);
    CMacroValue result;
    procedure(args, result);
    // The procedure may leave a reference in its result, so the value behind it is converted.
    return kelto::Dereferenced(result).ToLong();
}

CMacroArgSpec SheetObjectArg(const Part& part) { return CMacroArgSpec().SetObject(part.Get()); }
CMacroArgSpec SheetLongArg(int32_t value) { return CMacroArgSpec().SetLong(value); }

// Creation options whose (3, 5) says how the sheet is filled.
void Options(CMacroValue& options, int32_t fill) {
    // A test may use the same variable twice, so the old content goes before the new array is
    // made.
    options.Clear();
    options.MakeArray();
    // Slot creates a missing element and returns it by reference, so what is set on row below
    // lands inside options.
    CMacroValue& row = options.GetArray()->Slot(3);
    row.MakeArray();
    // In these tests 1 fills the sheet from the chart and 0 builds it from the saved data.
    row.GetArray()->Slot(5).SetLong(fill);
    row.GetArray()->Slot(2).SetLong(0);
}

Part Worksheet(kelto::CDispatchPart& control, int32_t sheet) {
    CMacroValue found;
    EXPECT_TRUE(GetPropertyByName(control, u"WorkSheets", found, SheetLongArg(sheet)));
    return ObjectOf(found);
}

Part Cell(kelto::CDispatchPart& control, int32_t sheet, const char16_t* reference) {
    const Part worksheet = Worksheet(control, sheet);
    CMacroValue cell;
    EXPECT_TRUE(GetPropertyByName(*worksheet, u"Range", cell, CMacroArgSpec().SetWide(reference)));
    return ObjectOf(cell);
}

// Reads from worksheet 1. The tests write a cell through Value and read it through Text.
std::u16string Text(kelto::CDispatchPart& control, const char16_t* reference) {
    return TextMemberOf(*Cell(control, 1, reference), u"Text");
}

// Fixture with a real chart of the chart server. The module reaches the active chart through an
// item whose OBJECT member gives the chart, so a scripted item is put in front of it.
class ServerChartSheet : public ::testing::Test {
protected:
    void SetUp() override {
        chart_ = kchart::CreateChartServerObject(u"VL.Chart.1");
        item_ = test::MakeScripted("item");
        test::Scripted(*item_).behaviours[u"OBJECT"] = test::AnswerObject(chart_);
        SetActiveChart(*item_);
    }
    // The active chart, the sheet state and the saved sheet are held outside the fixture; all
    // three are dropped so that the next test does not build from this one's data.
    void TearDown() override {
        ReleaseActiveChart();
        ReleaseDataSheetState();
        ClearSavedSheet();
    }

    test::ChartHost host_;
    Part chart_;
    Part item_;
};

TEST_F(ServerChartSheet, ASheetFilledFromTheChartIsSavedAndBuiltAnewWithItsEdits) {
    const Part first = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    CMacroValue options;
    Options(options, 1);
    RunSheetProcedure(CreateDataSheetProcedure, {SheetObjectArg(first), CMacroArgSpec().SetValueRef(&options)});
    // Names stand in row 1, categories in column 1 and series k in column k + 1. The last value of
    // the second series is therefore R4C3, the 6 below.
    EXPECT_EQ(Text(*first, u"R1C2"), u"A");
    EXPECT_EQ(Text(*first, u"R1C3"), u"B");
    EXPECT_EQ(Text(*first, u"R2C1"), u"1");
    EXPECT_EQ(Text(*first, u"R4C3"), u"6");
    EXPECT_EQ(TextMemberOf(*Cell(*first, 1, u"R1C3"), u"ColumnLabel"), u"2-値");
    // The new chart has two series, in columns 2 and 3, so column 4 is the first one hidden.
    EXPECT_TRUE(BoolMemberOf(*Cell(*first, 1, u"R1C4"), u"Hidden"));
    EXPECT_EQ(TextMemberOf(*Worksheet(*first, 1), u"Name"), u"棒");
    // The lock is still on when the procedure returns.
    EXPECT_TRUE(GetDataSheetState().screenUpdateLock);

    // The edits go into the sheet and the test does not carry them into the chart, so finding them
    // later shows that the saved data was used.
    PutTextMember(*Cell(*first, 1, u"R3C2"), u"Value", u"50");
    PutTextMember(*Cell(*first, 1, u"R1C3"), u"Value", u"Second");
    // The 2 is the number of series to save, matching the two columns in use.
    RunSheetProcedure(SaveDataForCellProcedure, {SheetObjectArg(first), SheetLongArg(2), SheetLongArg(0)});

    // A fresh control cannot hold anything left over from the first sheet.
    const Part rebuilt = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    // Switches the source: filling from the chart again would not bring the edits back.
    Options(options, 0);
    RunSheetProcedure(CreateDataSheetProcedure, {SheetObjectArg(rebuilt), CMacroArgSpec().SetValueRef(&options)});
    // The edited cells come back with their new content and the untouched value and category as
    // they were.
    EXPECT_EQ(Text(*rebuilt, u"R3C2"), u"50");
    EXPECT_EQ(Text(*rebuilt, u"R1C3"), u"Second");
    EXPECT_EQ(Text(*rebuilt, u"R4C3"), u"6");
    EXPECT_EQ(Text(*rebuilt, u"R3C1"), u"2");
    EXPECT_EQ(TextMemberOf(*Cell(*rebuilt, 1, u"R1C2"), u"ColumnLabel"), u"1-値");
}

// Fixture with a chart that is scripted all through, so a test can set the type and series count
// it reports and see in the log what the procedures ask of it.
class ScriptedChartSheet : public ::testing::Test {
protected:
    void SetUp() override {
        chart_ = test::MakeScripted("chart");
        item_ = test::MakeScripted("item");
        test::Scripted(*item_).behaviours[u"OBJECT"] = test::AnswerObject(chart_);
        SetActiveChart(*item_);
        // Kept as a member because Group changes its answers in the middle of a test while the
        // chart goes on returning the same object.
        group_ = test::MakeScripted("main");
        test::Scripted(*chart_).behaviours[u"MAINGROUP"] = test::AnswerObject(group_);
    }
    void TearDown() override {
        ReleaseActiveChart();
        ReleaseDataSheetState();
        ClearSavedSheet();
    }
    // The main group of that type with `count` series, each logging as "s<n>".
    void Group(int32_t type, int32_t count) {
        // Assigning to a behaviour replaces the earlier one, so Group may be called again for
        // another case. The count is a fixed answer: it does not move when a series is added or
        // deleted.
        test::Scripted(*group_).behaviours[u"TYPE"] = test::Answer(type);
        const Part collection = test::MakeScripted("series");
        test::Scripted(*collection).behaviours[u"COUNT"] = test::Answer(count);
        // The lambda holds its own reference to the collection, which keeps it alive after Group
        // has returned.
        test::Scripted(*group_).behaviours[u"SERIESCOLLECTION"] = [collection](kelto::CMacroArgs& args, CMacroValue& result) {
            // Without an index, or with an empty one, the caller wants the collection itself. The
            // count is tested first, so the argument is not read when there is none.
            if (args.GetCount() == 0 || kelto::IsEmptyValue(*args.GetItem(0))) {
                result.SetObject(collection.Get(), kelto::macro_ref::kAddRef);
                return;
            }
            // Built anew for each request and named after its index, so a call on series 6 logs as
            // s6.
            const Part series = test::MakeScripted("s" + std::to_string(args.GetItem(0)->ToLong()));
            result.SetObject(series.Get(), kelto::macro_ref::kAddRef);
        };
    }

    test::ChartHost host_;
    Part chart_;
    Part item_;
    Part group_;
};

TEST_F(ScriptedChartSheet, RestoringBringsTheSeriesCountBackDeletingFromTheLast) {
    const Part control = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    CMacroValue options;
    Options(options, 0);
    // Four series are saved in each round. With 6 present, s6 and then s5 go; with 2 present, two
    // are added; with 4 nothing happens. Deleting from the last keeps the lower indexes valid.
    const struct {
        int32_t present;
        Lines deletes;
        size_t adds;
    } cases[] = {{6, {"s6.DELETE()", "s5.DELETE()"}, 0}, {2, {}, 2}, {4, {}, 0}};
    for (const auto& c : cases) {
        Group(1, 4);
        // Saves while the group reports four series; the next line changes the count behind the
        // saved data's back.
        RunSheetProcedure(SaveDataForCellProcedure, {SheetObjectArg(control), SheetLongArg(4), SheetLongArg(0)});
        Group(1, c.present);
        // Calls made while saving must not count as part of the restoring.
        test::ScriptLog().clear();
        RunSheetProcedure(CreateDataSheetProcedure, {SheetObjectArg(control), CMacroArgSpec().SetValueRef(&options)});
        Lines deletes;
        for (const std::string& line : test::ScriptLog()) {
            if (line.ends_with(".DELETE()")) deletes.push_back(line);
        }
        // The failure message carries the number of series present, which tells the rounds apart.
        EXPECT_EQ(deletes, c.deletes) << c.present;
        EXPECT_EQ(test::LoggedWith("series.ADD").size(), c.adds) << c.present;
    }
}

TEST_F(ScriptedChartSheet, SeriesCounterTakesTheTypesLargestCount) {
    // The maximum follows from 256 columns with the first kept for the categories: 255 / 4 gives
    // 63 for type 15, 255 / 2 gives 127 for type 9 and 255 / 3 gives 85 for type 19. Type 10
    // spends one column on shared X values, leaving 254. The flag marks the cases with a two-digit
    // maximum, which also get FIGURE=2.
    const struct {
        int32_t type;
        int32_t most;
        bool figure;
    } cases[] = {{15, 63, true}, {9, 127, false}, {10, 254, false}, {1, 255, false}, {19, 85, true}};
    // Differs from the 5 series the group reports, so the value shown tells which source was used.
    SavedSeriesCount(1) = 3;
    for (const auto& c : cases) {
        Group(c.type, 5);
        const Part caption = test::MakeScripted("caption");
        const Part counter = test::MakeScripted("counter");
        test::ScriptLog().clear();
        // With a last argument of 0 the counter starts from the saved count, 3, which is also the
        // result.
        EXPECT_EQ(RunSheetProcedure(CreateSeriesCounterProcedure, {SheetObjectArg(caption), SheetObjectArg(counter), SheetLongArg(1), SheetLongArg(0)}), 3);
        Lines expected;
        if (c.figure) expected.push_back("counter.FIGURE=2");
        // Compared in order: the limits are put before the value.
        expected.insert(expected.end(), {"counter.MAX=" + std::to_string(c.most), "counter.MIN=1", "counter.VALUE=3"});
        EXPECT_EQ(test::LoggedWith("counter."), expected) << c.type;
        EXPECT_EQ(test::LoggedWith("caption.").size(), 1u);
    }
    const Part counter = test::MakeScripted("counter");
    test::ScriptLog().clear();
    // With a last argument of 1 the value is the chart's own 5 series and the result is 0. The
    // caption made in the call lives until the whole expression ends.
    EXPECT_EQ(RunSheetProcedure(CreateSeriesCounterProcedure, {SheetObjectArg(test::MakeScripted("caption")), SheetObjectArg(counter), SheetLongArg(1), SheetLongArg(1)}),
              0);
    EXPECT_EQ(test::LoggedWith("counter.VALUE"), (Lines{"counter.VALUE=5"}));
}

TEST_F(ScriptedChartSheet, SeriesColumnsAreShownAndHiddenWithTheCount) {
    const Part control = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    const Part sheet = Worksheet(*control, 1);
    // A column's state is read from its cell in row 1.
    const auto hidden = [&](const char16_t* reference) { return BoolMemberOf(*Cell(*control, 1, reference), u"Hidden"); };
    // The last two arguments are the old and the new count. Going from 4 to 2 hides columns 4 and
    // 5, those of series 3 and 4, and leaves series 2 in column 3.
    RunSheetProcedure(ChangeSeriesCountProcedure, {SheetObjectArg(sheet), SheetLongArg(1), SheetLongArg(4), SheetLongArg(2)});
    EXPECT_TRUE(hidden(u"R1C4"));
    EXPECT_TRUE(hidden(u"R1C5"));
    EXPECT_FALSE(hidden(u"R1C3"));
    RunSheetProcedure(ChangeSeriesCountProcedure, {SheetObjectArg(sheet), SheetLongArg(1), SheetLongArg(2), SheetLongArg(2)});
    EXPECT_FALSE(hidden(u"R1C3"));  // an unchanged count hides nothing
    // Going from 2 to 3 shows column 4 again and nothing further: column 5 stays hidden from the
    // first call.
    RunSheetProcedure(ChangeSeriesCountProcedure, {SheetObjectArg(sheet), SheetLongArg(1), SheetLongArg(2), SheetLongArg(3)});
    EXPECT_FALSE(hidden(u"R1C4"));
    EXPECT_TRUE(hidden(u"R1C5"));
    // A column that comes into use also gets its default name and its heading.
    EXPECT_EQ(Text(*control, u"R1C4"), u"<系列3>");
    EXPECT_EQ(TextMemberOf(*Cell(*control, 1, u"R1C4"), u"ColumnLabel"), u"3-値");
    // Hidden beforehand to show that the call makes the sheet visible even when both counts are 0.
    PutBoolMember(*sheet, u"Visible", false);
    RunSheetProcedure(ChangeSeriesCountProcedure, {SheetObjectArg(sheet), SheetLongArg(1), SheetLongArg(0), SheetLongArg(0)});
    EXPECT_TRUE(BoolMemberOf(*sheet, u"Visible"));
}

TEST_F(ScriptedChartSheet, CellStyleClearsTheLinkedRunAroundTheCell) {
    const Part control = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    const Part sheet = Worksheet(*control, 1);
    // Reads the pattern back from the cell each time, so it sees what the procedure did and not an
    // earlier style object.
    const auto pattern = [&](const char16_t* reference) {
        return LongMemberOf(*ObjectMemberOf(*Cell(*control, 1, reference), u"CellStyle"), u"PATTERN");
    };
    const auto mark = [&](const char16_t* reference) {
        PutLongMember(*ObjectMemberOf(*Cell(*control, 1, reference), u"CellStyle"), u"PATTERN", 20);
    };
    // Rows 3 to 5 of column 2 form one run; the unmarked rows 2 and 6 separate it from the marks
    // in rows 1 and 7.
    for (const char16_t* reference : {u"R1C1", u"R1C2", u"R3C2", u"R4C2", u"R5C2", u"R7C2"}) mark(reference);
    // Starting from the middle, row 4, the clearing spreads both up and down and stops at the
    // gaps.
    RunSheetProcedure(ChangeCellStyleProcedure, {SheetObjectArg(sheet), SheetLongArg(4), SheetLongArg(2)});
    EXPECT_EQ(pattern(u"R3C2") + pattern(u"R4C2") + pattern(u"R5C2"), 0);
    EXPECT_EQ(pattern(u"R7C2"), 20);
    RunSheetProcedure(ChangeCellStyleProcedure, {SheetObjectArg(sheet), SheetLongArg(6), SheetLongArg(2)});  // unmarked: itself only
    EXPECT_EQ(pattern(u"R7C2"), 20);
    // The corner cell R1C1 is left out: its mark stays although it was the cell named.
    RunSheetProcedure(ChangeCellStyleProcedure, {SheetObjectArg(sheet), SheetLongArg(1), SheetLongArg(1)});
    EXPECT_EQ(pattern(u"R1C1"), 20);
    // A name cell is cleared like the others; with row 2 unmarked the run is that one cell.
    RunSheetProcedure(ChangeCellStyleProcedure, {SheetObjectArg(sheet), SheetLongArg(1), SheetLongArg(2)});
    EXPECT_EQ(pattern(u"R1C2"), 0);
}

}  // namespace
}  // namespace klib
