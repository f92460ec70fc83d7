// A series' parts driven by member name on a chart of its own: absent parts are empty, an Add
// makes them, their members keep what is put, Delete takes them away, and a part or number the
// server does not have is the invalid-call error; the plot order moves series in the drawing
// order while the collection keeps them by number.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;
namespace flag = kelto::invoke_flag;

// The member's result as a double (0 for none or an object).
double Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<CMacroArgSpec> arguments = {}) {
    CMacroValue result;
    vlk::testing::Invoke(part, name, flags, std::move(arguments), result);
    // An empty or object result is never converted, so methods such as ADD and DELETE can go
    // through the same helper as numeric gets. A 0 from here can therefore also mean that there
    // was no number.
    return kelto::IsEmptyValue(result) || result.GetType() == kelto::macro_type::kObject ? 0.0 : result.ToDouble();
}

// Accepts methods as well as properties, since parts are read by one and made by the other. An
// absent part comes back as null, which is what the tests check for.
Part Get(kelto::CDispatchPart& part, const char16_t* name, std::vector<CMacroArgSpec> arguments = {}) {
    CMacroValue result;
    vlk::testing::Invoke(part, name, flag::kMethodOrGet, std::move(arguments), result);
    if (result.GetType() != kelto::macro_type::kObject || !result.GetObject()) return Part();
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
}

// Narrows a member name for failure messages, unit by unit, which is enough because the names are
// ASCII.
std::string Label(const char16_t* name) { return std::string(name, name + std::char_traits<char16_t>::length(name)); }

CMacroArgSpec Long(int32_t value) { return CMacroArgSpec().SetLong(value); }

// Members are initialised in the order they are declared, and the collection is looked up through
// the chart, so the chart has to stay first.
struct Chart {
    Part chart = CreateChartServerObject(kChartProgId);
    Part collection = Get(*Get(*chart, u"MAINGROUP"), u"SERIESCOLLECTION");
    // Looks the series up by number on each call, so a test sees the collection as it is at that
    // moment.
    Part Series(int32_t number) { return Get(*collection, u"ITEM", {Long(number)}); }
};

// Runs each kind of part through its whole life: absent, made, found, deleted and absent again.
TEST(SeriesPartsTest, PartsAreMadeKeptAndDeleted) {
    Chart chart;
    const Part series = chart.Series(1);
    ASSERT_TRUE(series);
    struct Kind {
        const char16_t* get;
        const char16_t* add;
        int32_t argument;  // 0: none
    };
    // Error bars appear twice, once without a number and once with 1. The second round can expect
    // to start with none only because each round deletes what it made.
    for (const Kind& kind : {Kind{u"DATALABELS", u"ADDDATALABELS", 2056}, Kind{u"ERRORBARS", u"ADDERRORBARS", 0},
                             Kind{u"ERRORBARS", u"ADDERRORBARS", 1}, Kind{u"DROPLINES", u"ADDDROPLINES", 5},
                             Kind{u"THROWNSPOTS", u"ADDTHROWNSPOTS", 2}, Kind{u"TERMTRENDLINE", u"ADDTERMTRENDLINE", 2}}) {
        // One argument list serves both the getter and the Add, so both name the same part. A 0 in
        // the table means calling with no argument at all, not passing 0.
        const std::vector<CMacroArgSpec> argument = kind.argument ? std::vector{Long(kind.argument)} : std::vector<CMacroArgSpec>{};
        EXPECT_FALSE(Get(*series, kind.get, argument)) << Label(kind.get);
        const Part made = Get(*series, kind.add, argument);
        ASSERT_TRUE(made) << Label(kind.add);
        EXPECT_TRUE(Get(*series, kind.get, argument)) << Label(kind.get);
        // The other series has none.
        EXPECT_FALSE(Get(*chart.Series(2), kind.get, argument)) << Label(kind.get);
        EXPECT_TRUE(Get(*made, u"PARENT"));
        Call(*made, u"DELETE", flag::kMethod);
        // The series itself no longer gives the part, so Delete removes it from the chart and does
        // not merely end the part held here.
        EXPECT_FALSE(Get(*series, kind.get, argument)) << Label(kind.get);
        // A part held after its Delete is gone.
        EXPECT_THROW(Call(*made, u"DELETE", flag::kMethod), kelto::CMacroException) << Label(kind.get);
    }
}

TEST(SeriesPartsTest, ErrorBarsAndTrendLinesKeepTheirSettings) {
    Chart chart;
    const Part series = chart.Series(2);
    const Part bars = Get(*series, u"ADDERRORBARS", {Long(1)});
    Call(*bars, u"TYPE", flag::kPropertyPut, {Long(2041)});
    Call(*bars, u"AMOUNT", flag::kPropertyPut, {CMacroArgSpec().SetDouble(12.5)});
    Call(*bars, u"CAPWIDTH", flag::kPropertyPut, {CMacroArgSpec().SetDouble(0.25)});
    Call(*bars, u"STYLE", flag::kPropertyPut, {Long(3)});
    // The settings are read through a second part fetched from the series, so they must be stored
    // with the series and not in the part they were put through.
    const Part again = Get(*series, u"ERRORBARS", {Long(1)});
    EXPECT_EQ(Call(*again, u"TYPE", flag::kPropertyGet), 2041);
    EXPECT_EQ(Call(*again, u"AMOUNT", flag::kPropertyGet), 12.5);
    EXPECT_EQ(Call(*again, u"CAPWIDTH", flag::kPropertyGet), 0.25);
    EXPECT_EQ(Call(*again, u"STYLE", flag::kPropertyGet), 3);
    // An Add of bars already there gives them unchanged.
    EXPECT_EQ(Call(*Get(*series, u"ADDERRORBARS", {Long(1)}), u"TYPE", flag::kPropertyGet), 2041);

    // The period 4 is likewise read back through a fresh lookup of the trend line.
    const Part trend = Get(*series, u"ADDTERMTRENDLINE", {Long(1)});
    Call(*trend, u"PERIOD", flag::kPropertyPut, {Long(4)});
    EXPECT_EQ(Call(*Get(*series, u"TERMTRENDLINE", {Long(1)}), u"PERIOD", flag::kPropertyGet), 4);

    Call(*series, u"AXISGROUP", flag::kPropertyPut, {Long(2)});
    EXPECT_EQ(Call(*series, u"AXISGROUP", flag::kPropertyGet), 2);
    const Part interior = Get(*series, u"INTERIOR");
    Call(*interior, u"COLOR", flag::kPropertyPut, {Long(0x0000FF)});
    EXPECT_EQ(Call(*interior, u"COLOR", flag::kPropertyGet), 0x0000FF);
    EXPECT_EQ(Call(*Get(*series, u"PARENT"), u"TYPE", flag::kPropertyGet), 1);
    EXPECT_EQ(Call(*series, u"CHARTGROUP", flag::kPropertyGet), 1);
}

// Tries numbers just outside what each member takes, along with an infinite amount, and then
// checks that refused puts left the old values.
TEST(SeriesPartsTest, NumbersTheServerDoesNotHaveAreRefused) {
    Chart chart;
    const Part series = chart.Series(1);
    // The bars and the trend line have to exist before the table is built, because some of its
    // cases are puts to their own members.
    const Part bars = Get(*series, u"ADDERRORBARS");
    const Part trend = Get(*series, u"ADDTERMTRENDLINE", {Long(2)});
    const Part interior = Get(*series, u"INTERIOR");
    struct Case {
        // A bare pointer that keeps nothing alive: the parts above must outlive the table.
        kelto::CDispatchPart* part;
        const char16_t* name;
        uint32_t flags;
        CMacroArgSpec argument;
    };
    // Several limits show against the other tests: drop lines take 5 but not 7, and plot order 3
    // is refused here with two series but accepted below once a third is added. The colour
    // 0x1000000 is one past 0xFFFFFF.
    const std::vector<Case> cases = {
        {series.Get(), u"DATALABELS", flag::kPropertyGet, Long(2046)},
        {series.Get(), u"ADDDATALABELS", flag::kMethod, Long(0)},
        {series.Get(), u"ERRORBARS", flag::kPropertyGet, Long(2)},
        {series.Get(), u"ADDDROPLINES", flag::kMethod, Long(7)},
        {series.Get(), u"THROWNSPOTS", flag::kPropertyGet, Long(0)},
        {series.Get(), u"TERMTRENDLINE", flag::kMethod, Long(3)},
        {series.Get(), u"AXISGROUP", flag::kPropertyPut, Long(0)},
        {series.Get(), u"PLOTORDER", flag::kPropertyPut, Long(3)},
        {bars.Get(), u"AMOUNT", flag::kPropertyPut, CMacroArgSpec().SetDouble(std::numeric_limits<double>::infinity())},
        {trend.Get(), u"PERIOD", flag::kPropertyPut, Long(0)},
        {interior.Get(), u"COLOR", flag::kPropertyPut, Long(0x1000000)},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Call(*c.part, c.name, c.flags, {c.argument}), kelto::CMacroException) << Label(c.name);
        // The throw alone does not say which error was raised, so the recorded code is checked
        // too.
        EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kInvalidCall) << Label(c.name);
    }
    // Series 1 is still in axis group 1 after the refused 0, and the trend line keeps the period 2
    // it was made with.
    EXPECT_EQ(Call(*series, u"AXISGROUP", flag::kPropertyGet), 1);
    EXPECT_EQ(Call(*trend, u"PERIOD", flag::kPropertyGet), 2);
}

TEST(SeriesPartsTest, PlotOrderMovesTheDrawingOrderNotTheNumbers) {
    Chart chart;
    // A new chart has two series, so a third is needed before 3 is a valid plot order.
    Call(*chart.collection, u"ADD", flag::kMethod, {CMacroArgSpec().SetWide(u"C")});
    // Plot orders 3, 1, 2 given to series 1, 2, 3 in turn.
    const int32_t orders[] = {3, 1, 2};
    for (int32_t i = 1; i <= 3; ++i) Call(*chart.Series(i), u"PLOTORDER", flag::kPropertyPut, {Long(orders[i - 1])});
    // Read back only after all the puts, since moving one series can shift the others. The drawing
    // order ends as series 2, 3, 1.
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(Call(*chart.Series(i), u"PLOTORDER", flag::kPropertyGet), orders[i - 1]) << i;
    }
    // Number 1 still gives A although it is now drawn last, and number 3 still gives the added C,
    // so ITEM goes by number and not by plot order.
    EXPECT_EQ(vlk::testing::GetText(*chart.Series(1), u"NAME"), u"A");
    EXPECT_EQ(vlk::testing::GetText(*chart.Series(3), u"NAME"), u"C");
}

}  // namespace
}  // namespace kchart
