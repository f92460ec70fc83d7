/*
 * Checks, through calls by member name, which chart kind a gallery number and a format number
 * give, and which arguments are refused. One chart serves the whole test, so the kind left by each
 * accepted call is the state that the later refusals are measured against.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/runtime/macro_error.h"
#include "tests/support/dispatch_calls.h"

namespace kchart {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
namespace flag = kelto::invoke_flag;

// When GALLERY throws, the TYPE read is never reached, so a caller that expects a refusal has to
// read the kind itself afterwards.
int32_t TypeAfterGallery(kelto::CDispatchPart& chart, std::vector<CMacroArgSpec> arguments) {
    CMacroValue result;
    vlk::testing::Invoke(chart, u"GALLERY", flag::kMethod, std::move(arguments), result);
    vlk::testing::Invoke(chart, u"TYPE", flag::kPropertyGet, {}, result);
    return result.ToLong();
}

TEST(ChartGalleryTest, AGalleryAndFormatGiveTheChartItsKind) {
    const auto chart = CreateChartServerObject(u"VL.Chart.1");
    ASSERT_TRUE(chart);
    struct Case {
        int32_t gallery, format, type;
    };
    // The last pair, 14 and 12, leaves TYPE at 1, which is the value expected again after the
    // refusals.
    for (const Case& c : std::vector<Case>{{4, 1, 7}, {5, 3, 6}, {7, 2, 10}, {11, 4, 15}, {12, 1, 16}, {12, 4, 19}, {14, 12, 1}}) {
        EXPECT_EQ(TypeAfterGallery(*chart, {CMacroArgSpec().SetLong(c.gallery), CMacroArgSpec().SetLong(c.format)}), c.type)
            << c.gallery << "," << c.format;
    }
    // Galleries and formats it has no kind for are refused, and the kind stays.
    for (const auto& [gallery, format] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {15, 1}, {12, 5}, {3, 0}}) {
        EXPECT_THROW(TypeAfterGallery(*chart, {CMacroArgSpec().SetLong(gallery), CMacroArgSpec().SetLong(format)}),
                     kelto::CMacroException);
        kelto::ResetMacroError();
    }
    CMacroValue result;
    vlk::testing::Invoke(*chart, u"TYPE", flag::kPropertyGet, {}, result);
    EXPECT_EQ(result.ToLong(), 1);
    // An object that is no saved chart format is refused.
    try {
        TypeAfterGallery(*chart, {CMacroArgSpec().SetObject(chart.Get())});
        // Reached only if the call did not throw. EXPECT_THROW would not do here, because the
        // error's code is checked as well as its type.
        ADD_FAILURE() << "a chart was taken as a format";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kInvalidCall);
    }
    kelto::ResetMacroError();
}

}  // namespace
}  // namespace kchart
