/*
 * Tests copying one chart's model into another with READFROM, and the bounds of the view members
 * ZOOM, INTERACTIVE and DISPLAYMODE. ReadNumber and Put reach the members by name. Both tests
 * store good values, try bad ones and then read the good ones back, so a refusal that changed
 * something would show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "chartserver/chart_server.h"
#include "common/runtime/macro_error.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
namespace flag = kelto::invoke_flag;

// Reading as a double lets one helper serve whole, fractional and true-or-false members;
// INTERACTIVE put as false reads as 0.
double ReadNumber(kelto::CDispatchPart& chart, const char16_t* member) {
    CMacroValue result;
    vlk::testing::Invoke(chart, member, flag::kPropertyGet, {}, result);
    return result.ToDouble();
}

void Put(kelto::CDispatchPart& chart, const char16_t* member, CMacroArgSpec value) {
    CMacroValue result;
    vlk::testing::Invoke(chart, member, flag::kPropertyPut, {value}, result);
}

TEST(ChartGuidanceViewTest, ReadFromCopiesTheOtherChartsModelAndLeavesItAsItIs) {
    const auto source = CreateChartServerObject(u"VL.Chart.1");
    const auto sample = CreateChartServerObject(u"VL.Chart.1");
    Put(*source, u"TYPE", CMacroArgSpec().SetLong(7));
    const std::u16string sourceData = vlk::testing::GetText(*source, u"DATATEXT");
    CMacroValue result;
    vlk::testing::Invoke(*sample, u"READFROM", flag::kMethod, {CMacroArgSpec().SetObject(source.Get())}, result);
    EXPECT_EQ(ReadNumber(*sample, u"TYPE"), 7);
    EXPECT_EQ(vlk::testing::GetText(*sample, u"DATATEXT"), sourceData);
    // The copy goes to 3 while the source still reads 7, so the two charts do not share one model.
    Put(*sample, u"TYPE", CMacroArgSpec().SetLong(3));
    EXPECT_EQ(ReadNumber(*source, u"TYPE"), 7);
    // Anything but a chart is refused.
    for (const CMacroArgSpec& other : {CMacroArgSpec().SetLong(1), CMacroArgSpec().SetWide(u"chart")}) {
        EXPECT_THROW(vlk::testing::Invoke(*sample, u"READFROM", flag::kMethod, {other}, result), kelto::CMacroException);
        kelto::ResetMacroError();
    }
    EXPECT_EQ(ReadNumber(*sample, u"TYPE"), 3);
}

TEST(ChartGuidanceViewTest, ViewMembersKeepTheirValuesWithinTheirBounds) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    EXPECT_EQ(ReadNumber(*chart, u"ZOOM"), 1.0);
    EXPECT_NE(ReadNumber(*chart, u"INTERACTIVE"), 0);
    Put(*chart, u"ZOOM", CMacroArgSpec().SetDouble(0.7));
    Put(*chart, u"INTERACTIVE", CMacroArgSpec().SetBool(0));
    Put(*chart, u"DISPLAYMODE", CMacroArgSpec().SetLong(3));
    // The comparison is exact, so the zoom has to come back as the same double and not as a
    // rounded percentage.
    EXPECT_EQ(ReadNumber(*chart, u"ZOOM"), 0.7);
    EXPECT_EQ(ReadNumber(*chart, u"INTERACTIVE"), 0);
    EXPECT_EQ(ReadNumber(*chart, u"DISPLAYMODE"), 3);
    struct Refused {
        const char16_t* member;
        CMacroArgSpec value;
    };
    // The bad values lie on both sides of what is accepted: 0 and -1 below and 40 above for ZOOM,
    // and -1 and 4 around a DISPLAYMODE that has just taken 3.
    for (const Refused& r : std::vector<Refused>{{u"ZOOM", CMacroArgSpec().SetDouble(0)},
                                                 {u"ZOOM", CMacroArgSpec().SetDouble(-1)},
                                                 {u"ZOOM", CMacroArgSpec().SetDouble(40)},
                                                 {u"DISPLAYMODE", CMacroArgSpec().SetLong(4)},
                                                 {u"DISPLAYMODE", CMacroArgSpec().SetLong(-1)}}) {
        EXPECT_THROW(Put(*chart, r.member, r.value), kelto::CMacroException);
        kelto::ResetMacroError();
    }
    EXPECT_EQ(ReadNumber(*chart, u"ZOOM"), 0.7);
    EXPECT_EQ(ReadNumber(*chart, u"DISPLAYMODE"), 3);
}

}  // namespace
}  // namespace kchart
