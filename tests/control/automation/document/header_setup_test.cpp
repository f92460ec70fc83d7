// A decoration item of the page-decoration setup called by name: the bounds of its margin in
// whole millimetres rounded up, its margin truncated to 0.01 mm, and text parts an empty string
// removes.

#include <gtest/gtest.h>

#include "control/automation/document/header_setup.h"
#include "tests/control/automation/document/member_answer.h"

namespace vlk::header_setup_test {
namespace {

using automation_test::CallMember;
using automation_test::kMethodCall;
using automation_test::kPropertyGet;
using automation_test::kPropertyPut;

// Calls go through the item's dispatch part by name, while SetBounds, Margin and Text on the item
// itself set up or check the state behind them.
class HeaderSetupTest : public ::testing::Test {
protected:
    automation_test::MemberAnswer Call(const char16_t* name, uint32_t flags,
                                       std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(item_->DispatchPart(), name, flags, arguments, last_);
    }

    // The typed pointer must be declared before reference_, whose initializer adopts it. The
    // reference then holds the item for the length of the test, so there is no delete here.
    CHeaderSetup* item_ = new CHeaderSetup();
    plat::ComPtr<kelto::CDispatchPart> reference_ = kelto::AdoptDispatch(item_);
    kelto::CMacroValue last_;
};

TEST_F(HeaderSetupTest, MarginBoundsAreWholeMillimetresRoundedUpForEachMode) {
    struct Case {
        int32_t hundredths;
        double millimetres;
    };
    // 12.01 mm rounds up to 13 while an exact 12.00 stays 12. 0.01 and 0.99 both give 1, and zero
    // stays zero.
    for (const Case c : {Case{1201, 13}, Case{1200, 12}, Case{1, 1}, Case{0, 0}, Case{99, 1}}) {
        // The first pair holds the minimum and maximum answered for false, the second pair those
        // for true. The fixed 5000 must answer 50 each time, which shows that the two modes are
        // not mixed up.
        item_->SetBounds({c.hundredths, 5000}, {0, c.hundredths});
        EXPECT_EQ(Call(u"GetMarginMin", kMethodCall, {test::Bool(false)}).number, c.millimetres) << c.hundredths;
        EXPECT_EQ(Call(u"GetMarginMax", kMethodCall, {test::Bool(true)}).number, c.millimetres) << c.hundredths;
        EXPECT_EQ(Call(u"GetMarginMax", kMethodCall, {test::Bool(false)}).number, 50) << c.hundredths;
    }
}

TEST_F(HeaderSetupTest, MarginAndTextPartsKeepWhatIsPut) {
    Call(u"Margin", kPropertyPut, {test::Double(12.349)});
    // 12.349 mm is 1234.9 hundredths; rounding to nearest would give 1235.
    EXPECT_EQ(item_->Margin(), 1234);
    Call(u"CenterText", kPropertyPut, {test::Text(u"頁")});
    EXPECT_EQ(Call(u"CenterText", kPropertyGet).text, u"頁");
    Call(u"CenterText", kPropertyPut, {test::Text(u"")});
    EXPECT_TRUE(Call(u"CenterText", kPropertyGet).empty);
    // The part is gone altogether, not held as an empty string.
    EXPECT_FALSE(item_->Text(CHeaderSetup::TextPart::kCenter).has_value());
}

}  // namespace
}  // namespace vlk::header_setup_test
