/*
 * Drives chart objects by member name and checks their look settings, plot area, legend, titles,
 * text directions, paste layout and axes. The helpers wrap single dispatch calls, and CheckNumbers
 * builds on them to store a good number, try bad ones and confirm that the good one stayed. Member
 * objects such as the group, the text style or an axis are fetched from the chart and then read
 * and written in the same way. Each test makes its own chart, but within a test state carries over
 * from step to step, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
namespace flag = kelto::invoke_flag;

// A property's value as a long, or whether it is true.
int32_t ReadLong(kelto::CDispatchPart& part, const char16_t* name) {
    CMacroValue result;
    vlk::testing::Invoke(part, name, flag::kPropertyGet, {}, result);
    return result.ToLong();
}

bool ReadFlag(kelto::CDispatchPart& part, const char16_t* name) {
    CMacroValue result;
    vlk::testing::Invoke(part, name, flag::kPropertyGet, {}, result);
    return result.ToBool();
}

void Write(kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> arguments) {
    CMacroValue result;
    vlk::testing::Invoke(part, name, flag::kPropertyPut, std::move(arguments), result);
}

void CallMethod(kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> arguments = {}) {
    CMacroValue result;
    vlk::testing::Invoke(part, name, flag::kMethod, std::move(arguments), result);
}

// True only when the put throws a macro exception with the code kInvalidCall; a put that is
// accepted, or that fails with another code, gives false. The macro error is reset in the handler,
// so the caller can go straight on to its next call.
bool Refused(kelto::CDispatchPart& part, const char16_t* name, int32_t value) {
    try {
        Write(part, name, {CMacroArgSpec().SetLong(value)});
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return error.GetError().code == kelto::MacroErrorCode::kInvalidCall;
    }
    return false;
}

// A member that holds no object, such as a deleted legend, gives null instead of a failure. Tests
// can therefore check for absence with EXPECT_FALSE, but must not dereference the result where the
// member may be missing.
plat::ComPtr<kelto::CDispatchPart> MemberObject(kelto::CDispatchPart& part, const char16_t* name) {
    CMacroValue value;
    vlk::testing::Invoke(part, name, flag::kPropertyGet, {}, value);
    if (value.GetType() != kelto::macro_type::kObject || !value.GetObject()) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

// A number member, a value it keeps and values past its bounds.
struct NumberCase {
    const char16_t* member;
    int32_t kept;
    std::vector<int32_t> refused;
};

// The bad values are tried between the write and the read, so the one read at the end shows that
// none of the refusals altered the kept value.
void CheckNumbers(kelto::CDispatchPart& part, const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) {
        Write(part, c.member, {CMacroArgSpec().SetLong(c.kept)});
        // The failure message takes the first four units of the name, narrowed to char, followed
        // by the bad value. A member listed in a case needs a name at least that long.
        for (const int32_t bad : c.refused) EXPECT_TRUE(Refused(part, c.member, bad)) << std::string(c.member, c.member + 4) << bad;
        EXPECT_EQ(ReadLong(part, c.member), c.kept);
    }
}

TEST(ChartLookTest, TheChartAndItsGroupKeepTheirNumbersWithinBounds) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    ASSERT_TRUE(chart);
    EXPECT_EQ(ReadLong(*chart, u"DISPLAYBLANKSAS"), 1);
    // The refused values sit just outside the range: DEFAULTCOLOR keeps 16 and refuses 0 and 17,
    // ORIENTATION keeps 2 and refuses 0 and 3.
    CheckNumbers(*chart, {{u"DISPLAYBLANKSAS", 3, {0, 4}}, {u"DEFAULTCOLOR", 16, {0, 17}}, {u"ORIENTATION", 2, {0, 3}}});
    const auto group = MemberObject(*chart, u"MAINGROUP");
    ASSERT_TRUE(group);
    // DEPTHPERCENT keeps 2000 and refuses 2001. The other two members refuse -1 and 256, the
    // nearest values that do not fit an unsigned byte.
    CheckNumbers(*group, {{u"DEPTHPERCENT", 2000, {-1, 2001}}, {u"MEDIANTYPE", 3, {-1, 256}}, {u"BOXSTYLE", 2, {-1, 256}}});
    for (const char16_t* flagMember : {u"DISPLAY2DTO3D", u"PAINTUNDERPLOT", u"PERCENTAGE"}) {
        // The flag has to start out false, or reading it as true after the write would prove
        // nothing.
        EXPECT_FALSE(ReadFlag(*group, flagMember));
        Write(*group, flagMember, {CMacroArgSpec().SetBool(1)});
        EXPECT_TRUE(ReadFlag(*group, flagMember));
    }
    // An undo step covers the look as it covers the data.
    CallMethod(*chart, u"XVLUNDOSTART");
    // DEFAULTCOLOR still holds 16 from the CheckNumbers call above. The 4 is written after the
    // undo step has started, so XVLUNDO has to bring 16 back.
    Write(*chart, u"DEFAULTCOLOR", {CMacroArgSpec().SetLong(4)});
    CallMethod(*chart, u"XVLUNDO");
    EXPECT_EQ(ReadLong(*chart, u"DEFAULTCOLOR"), 16);
}

TEST(ChartLookTest, TheTextStyleFollowsTheKanjiFontOrKeepsItsOwnAndClearsBack) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    const auto style = MemberObject(*chart, u"CHARSTYLE");
    ASSERT_TRUE(style);
    Write(*style, u"KANJIFONT", {CMacroArgSpec().SetWide(u"ＭＳ 明朝")});
    Write(*style, u"ALPHABETFONT", {CMacroArgSpec().SetWide(u"Century")});
    EXPECT_EQ(vlk::testing::GetText(*style, u"ALPHABETFONT"), u"Century");
    // Two numbers in place of a name are another form of the same put. After 2, 2 the member reads
    // as the kanji font's name and no longer as Century, while 3, 2 is refused.
    Write(*style, u"ALPHABETFONT", {CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(2)});
    EXPECT_EQ(vlk::testing::GetText(*style, u"ALPHABETFONT"), u"ＭＳ 明朝");
    EXPECT_THROW(Write(*style, u"ALPHABETFONT", {CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(2)}),
                 kelto::CMacroException);
    kelto::ResetMacroError();
    // A name of 1025 characters is refused, and the font set earlier has to stay.
    const std::u16string tooLong(1025, u'x');
    EXPECT_THROW(Write(*style, u"KANJIFONT", {CMacroArgSpec().SetWide(tooLong.c_str())}), kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_EQ(vlk::testing::GetText(*style, u"KANJIFONT"), u"ＭＳ 明朝");

    // Moved to 2 first, so that reading 1 after CLEARFORMATS shows that the call reset it.
    Write(*chart, u"ORIENTATION", {CMacroArgSpec().SetLong(2)});
    CallMethod(*chart, u"CLEARFORMATS", {CMacroArgSpec().SetLong(2075)});
    // The style object was fetched before the clear and still shows its effect, so it reads the
    // chart's present state and not a copy of its own.
    EXPECT_EQ(vlk::testing::GetText(*style, u"KANJIFONT"), u"");
    EXPECT_EQ(ReadLong(*chart, u"ORIENTATION"), 1);
    EXPECT_THROW(CallMethod(*chart, u"CLEARFORMATS", {CMacroArgSpec().SetLong(7)}),
                 kelto::CMacroException);
    kelto::ResetMacroError();
}

TEST(ChartLookTest, ThePlotAreaStaysInsideTheChart) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    const auto plot = MemberObject(*chart, u"PLOTAREA");
    ASSERT_TRUE(plot);
    EXPECT_TRUE(ReadFlag(*plot, u"AUTOSIZE"));
    // Giving a size by hand also switches AUTOSIZE off, without a separate put.
    Write(*plot, u"WIDTH", {CMacroArgSpec().SetLong(500)});
    EXPECT_FALSE(ReadFlag(*plot, u"AUTOSIZE"));
    EXPECT_EQ(ReadLong(*plot, u"WIDTH"), 500);
    // Left 100 with a width of 901 would reach past the chart's right edge.
    EXPECT_TRUE(Refused(*plot, u"WIDTH", 901));
    EXPECT_TRUE(Refused(*plot, u"TOP", -1));
    EXPECT_EQ(ReadLong(*plot, u"WIDTH"), 500);
    // Switching AUTOSIZE on again drops the 500 set by hand, and the width reads 700.
    Write(*plot, u"AUTOSIZE", {CMacroArgSpec().SetBool(1)});
    EXPECT_EQ(ReadLong(*plot, u"WIDTH"), 700);
}

TEST(ChartLookTest, ADeletedOrHiddenLegendIsNoObjectUntilAddedAgain) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    const auto legend = MemberObject(*chart, u"LEGEND");
    ASSERT_TRUE(legend);
    // The legend is deleted through its own object, and the effect is then looked for on the
    // chart, whose LEGEND member no longer holds an object.
    CallMethod(*legend, u"DELETE");
    EXPECT_FALSE(MemberObject(*chart, u"LEGEND"));
    CallMethod(*chart, u"ADDLEGEND");
    ASSERT_TRUE(MemberObject(*chart, u"LEGEND"));
    // Hiding looks the same from outside as deleting: LEGEND gives no object. The legend is
    // fetched afresh here, because the object from the start of the test stood for the one that
    // was deleted.
    Write(*MemberObject(*chart, u"LEGEND"), u"VISIBLE", {CMacroArgSpec().SetBool(0)});
    EXPECT_FALSE(MemberObject(*chart, u"LEGEND"));
    // A title deleted goes with its text.
    CallMethod(*chart, u"ADDTITLE", {CMacroArgSpec().SetWide(u"売上")});
    CallMethod(*MemberObject(*chart, u"TITLE"), u"DELETE");
    EXPECT_FALSE(MemberObject(*chart, u"TITLE"));
    // Nothing is selected and the chart has no sub group; its menu closes with nothing chosen.
    EXPECT_FALSE(MemberObject(*chart, u"SELECTION"));
    EXPECT_FALSE(MemberObject(*chart, u"SUBGROUP"));
    CMacroValue chosen;
    // Invoked directly because CallMethod drops the result, and the result is what is checked
    // here: 0 means that no entry was chosen.
    vlk::testing::Invoke(*chart, u"XVLTRACKPOPUPMENU", flag::kMethod, {}, chosen);
    EXPECT_EQ(chosen.ToLong(), 0);
}

TEST(ChartLookTest, TheTextsAndTheLegendsEntriesKeepTheirDirections) {
    // Unlike MemberObject this does not look at the value's type first, so it suits only results
    // that are expected to be objects.
    const auto ObjectOf = [](const CMacroValue& value) {
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    };
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    CallMethod(*chart, u"ADDTITLE", {CMacroArgSpec().SetWide(u"売上")});
    CallMethod(*chart, u"ADDSUBTITLE");
    CMacroValue axis;
    vlk::testing::Invoke(*chart, u"AXIS", flag::kMethod, {CMacroArgSpec().SetLong(2044)}, axis);
    const auto valueAxis = ObjectOf(axis);
    ASSERT_TRUE(valueAxis);
    CallMethod(*valueAxis, u"ADDTITLE");
    CallMethod(*valueAxis, u"ADDATTACHLABEL");
    const auto texts = MemberObject(*chart, u"LABELS");
    CallMethod(*texts, u"ADD");
    CMacroValue first, series, labels;
    vlk::testing::Invoke(*texts, u"ITEM", flag::kMethod, {CMacroArgSpec().SetLong(1)}, first);
    vlk::testing::Invoke(*chart, u"SERIESCOLLECTION", flag::kMethod, {CMacroArgSpec().SetLong(1)}, series);
    const auto firstSeries = ObjectOf(series);
    ASSERT_TRUE(firstSeries);
    vlk::testing::Invoke(*firstSeries, u"ADDDATALABELS", flag::kMethod, {CMacroArgSpec().SetLong(2042)}, labels);
    // Paired by index with the directions below. The loop runs over this array, so the two must
    // keep the same length and order.
    const plat::ComPtr<kelto::CDispatchPart> elements[] = {MemberObject(*chart, u"TITLE"),
                                                           MemberObject(*chart, u"SUBTITLE"),
                                                           MemberObject(*valueAxis, u"TITLE"),
                                                           MemberObject(*valueAxis, u"ATTACHLABEL"),
                                                           ObjectOf(first),
                                                           ObjectOf(labels),
                                                           valueAxis,
                                                           MemberObject(*chart, u"LEGEND")};
    // Every element starts at 1. The other four accepted directions, 2, 2006, 2007 and 2008, are
    // each given to two of the eight elements.
    const int32_t directions[] = {2, 2006, 2007, 2008, 2, 2007, 2008, 2006};
    for (size_t i = 0; i < std::size(elements); ++i) {
        ASSERT_TRUE(elements[i]) << i;
        EXPECT_EQ(ReadLong(*elements[i], u"ORIENTATION"), 1) << i;
        // The refused values frame both accepted blocks: 0 and 3 lie around 1 to 2, and 2005 and
        // 2009 around 2006 to 2008.
        CheckNumbers(*elements[i], {{u"ORIENTATION", directions[i], {0, 3, 2005, 2009, -1}}});
    }
    // The axis's direction is its tick labels'.
    EXPECT_EQ(ReadLong(*MemberObject(*valueAxis, u"LABELS"), u"ORIENTATION"), 2008);
    // An undo step covers a direction.
    CallMethod(*chart, u"XVLUNDOSTART");
    // Element 0 is the chart's title, which holds 2 from the loop. The object fetched before the
    // undo is used again after it and has to show the restored value.
    Write(*elements[0], u"ORIENTATION", {CMacroArgSpec().SetLong(2008)});
    CallMethod(*chart, u"XVLUNDO");
    EXPECT_EQ(ReadLong(*elements[0], u"ORIENTATION"), 2);
}

// Builds the array with named slots that PASTEDATAINFO takes. The local value info stays alive
// until the put has returned, so the array passed from it is valid for the whole call. A refusal
// leaves this function as an exception.
void PutLayout(kelto::CDispatchPart& chart, int32_t direction, int32_t categoryLabels, int32_t seriesLabels) {
    CMacroValue info;
    info.MakeArray();
    info.GetArray()->Slot(std::u16string(u"rowcol")).SetLong(direction);
    info.GetArray()->Slot(std::u16string(u"rowlabels")).SetLong(categoryLabels);
    info.GetArray()->Slot(std::u16string(u"collabels")).SetLong(seriesLabels);
    Write(chart, u"PASTEDATAINFO", {CMacroArgSpec().SetArray(info.GetArray())});
}

TEST(ChartPasteLayoutTest, TheLastPasteIsLaidOutAgainByTheInformation) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    CallMethod(*chart, u"PASTE", {CMacroArgSpec().SetWide(u"\tQ1\tQ2\nA\t1\t2\nB\t3\t4")});
    struct Case {
        int32_t direction, categoryLabels, seriesLabels;
        const char16_t* table;
    };
    // Direction 2 swaps rows and columns, so the row A with 1 and 2 becomes a column. In the last
    // case the first row still gives the headings Q1 and Q2, but the first column counts as data:
    // A and B are no numbers and come out blank, and the series get numbered names.
    const Case cases[] = {
        {1, 1, 1, u"\tQ1\tQ2\nA\t1\t2\nB\t3\t4"},
        {2, 1, 1, u"\tA\tB\nQ1\t1\t3\nQ2\t2\t4"},
        // Without labels the first row and column are data, given numbered names.
        {1, 0, 0, u"\t1\t2\t3\n系列1\t\t\t\n系列2\t\t1\t2\n系列3\t\t3\t4"},
        {1, 1, 0, u"\t\tQ1\tQ2\n系列1\t\t1\t2\n系列2\t\t3\t4"},
    };
    for (const Case& c : cases) {
        // Each layout works from the text that was pasted, not from the table the case before it
        // made. Had the third case started from the second's swapped table, its rows would hold 1,
        // 3 and 2, 4 instead of 1, 2 and 3, 4.
        PutLayout(*chart, c.direction, c.categoryLabels, c.seriesLabels);
        EXPECT_EQ(vlk::testing::GetText(*chart, u"DATATEXT"), c.table) << c.direction << c.categoryLabels << c.seriesLabels;
    }
    // Both forms of bad input are refused: an array with a direction of 3, and then a plain number
    // where an array is needed.
    EXPECT_THROW(PutLayout(*chart, 3, 1, 1), kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_THROW(Write(*chart, u"PASTEDATAINFO", {CMacroArgSpec().SetLong(1)}), kelto::CMacroException);
    kelto::ResetMacroError();
    // A layout given before any paste is taken by the next one.
    const auto fresh = CreateChartServerObject(u"VL.Chart.1");
    PutLayout(*fresh, 2, 1, 1);
    CallMethod(*fresh, u"PASTE", {CMacroArgSpec().SetWide(u"\tA\nQ1\t5")});
    // Direction 2 was given in advance, so the pasted row Q1 with 5 turns into a column, and A
    // becomes the row that holds the 5.
    EXPECT_EQ(vlk::testing::GetText(*fresh, u"DATATEXT"), u"\tQ1\nA\t5");
}

// AXIS takes arguments, which MemberObject cannot pass. A type and group for which the chart's
// present kind has no axis give null.
plat::ComPtr<kelto::CDispatchPart> AxisOf(kelto::CDispatchPart& chart, int32_t type, int32_t group) {
    CMacroValue value;
    vlk::testing::Invoke(chart, u"AXIS", flag::kMethod, {CMacroArgSpec().SetLong(type), CMacroArgSpec().SetLong(group)}, value);
    if (value.GetType() != kelto::macro_type::kObject || !value.GetObject()) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

TEST(ChartAxisTest, TheKindGivesTheAxesAndTheirTitlesAreTheModels) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    struct Case {
        int32_t chartType, axisType, group;
        bool exists;
    };
    // The kind decides which axis numbers exist. Kind 1 has 2028 and 2044 in group 1 but nothing
    // for 2044 in group 2; kind 9 answers to 1 and 2 instead, and kinds 7 and 10 have no 2028.
    const Case cases[] = {{1, 2028, 1, true},  {1, 2044, 1, true},  {1, 2044, 2, false}, {1, 2029, 1, false},
                          {1, 1, 1, false},     {7, 2028, 1, false}, {9, 1, 1, true},     {9, 2, 1, true},
                          {10, 2028, 1, false}, {16, 2028, 1, true}};
    for (const Case& c : cases) {
        Write(*chart, u"TYPE", {CMacroArgSpec().SetLong(c.chartType)});
        EXPECT_EQ(static_cast<bool>(AxisOf(*chart, c.axisType, c.group)), c.exists) << c.chartType << "/" << c.axisType;
    }
    // The loop leaves the chart at kind 16, so the kind is set back before the titles are tried.
    Write(*chart, u"TYPE", {CMacroArgSpec().SetLong(1)});
    const auto category = AxisOf(*chart, 2028, 1);
    ASSERT_TRUE(category);
    EXPECT_EQ(ReadLong(*category, u"TYPE"), 2028);
    EXPECT_FALSE(MemberObject(*category, u"TITLE"));
    CallMethod(*category, u"ADDTITLE", {CMacroArgSpec().SetWide(u"月")});
    const auto title = MemberObject(*category, u"TITLE");
    ASSERT_TRUE(title);
    Write(*title, u"CAPTION", {CMacroArgSpec().SetWide(u"四半期")});
    // The X axis of a scatter chart is the same side of the model.
    Write(*chart, u"TYPE", {CMacroArgSpec().SetLong(9)});
    // The text was written as CAPTION and is read as TEXT, so both members have to reach the same
    // string.
    EXPECT_EQ(vlk::testing::GetText(*MemberObject(*AxisOf(*chart, 1, 1), u"TITLE"), u"TEXT"), u"四半期");
    EXPECT_FALSE(MemberObject(*AxisOf(*chart, 2, 1), u"TITLE"));
}

}  // namespace
}  // namespace kchart
