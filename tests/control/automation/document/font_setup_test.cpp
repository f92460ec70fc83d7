// A page setup's font object called by name: the size kept in 0.01 mm and shown in points, the
// ratios in tenths of a per cent with 0 for "not set", and the font names with their special
// names and unknown fonts.

#include <gtest/gtest.h>

#include "control/automation/document/font_setup.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/member_answer.h"

namespace vlk::font_setup_test {
namespace {

using automation_test::CallMember;
using automation_test::kPropertyGet;
using automation_test::kPropertyPut;
using automation_test::MemberAnswer;

// A page setup's font object is reached by name from a hosted document, and its members are put
// and read the same way. SetUp walks from the document to PageSetup and on to __Font, then finds
// the CFontSetup behind the dispatch part. The tests can therefore compare what a host reads with
// what the object stores.
class FontSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        kelto::CDispatchPart* setup = Call(document_.document->DispatchPart(), u"PageSetup", kPropertyGet).object;
        ASSERT_NE(setup, nullptr);
        font_ = Call(*setup, u"__Font", kPropertyGet).object;
        ASSERT_NE(font_, nullptr);
        // The cast reaches Values(), where the stored size and ratios are seen without the
        // conversion a get applies.
        object_ = dynamic_cast<CFontSetup*>(font_->GetOuterObject());
        ASSERT_NE(object_, nullptr);
    }
    MemberAnswer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                      std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, flags, arguments, last_);
    }
    MemberAnswer Get(const char16_t* name) { return Call(*font_, name, kPropertyGet); }
    void Put(const char16_t* name, kelto::CMacroArgSpec value) { static_cast<void>(Call(*font_, name, kPropertyPut, {value})); }

    automation_test::HostedDocument document_;
    kelto::CDispatchPart* font_ = nullptr;
    CFontSetup* object_ = nullptr;
    // Takes the value of the latest call, so a later call replaces it.
    kelto::CMacroValue last_;
};

TEST_F(FontSetupTest, SizeIsKeptInHundredthsOfAMillimetreRoundedHalfUp) {
    struct Case {
        double points;
        int32_t kept;
        double shown;
    };
    // 10.5 points is 10.5 * 2540 / 72 = 370.4, kept as 370 and shown as about 10.488. 12 points is
    // 423.3, kept as 423. A size of 0 is kept as kFontSizeNotSet and reads back as 0.
    for (const Case c : {Case{10.5, 370, 370 * 72.0 / 2540}, Case{12, 423, 423 * 72.0 / 2540}, Case{0, kFontSizeNotSet, 0}}) {
        Put(u"__Size", test::Double(c.points));
        EXPECT_EQ(object_->Values().size, c.kept) << c.points;
        EXPECT_NEAR(Get(u"__Size").ToDouble(), c.shown, 1e-9) << c.points;
    }
    EXPECT_NEAR(370 * 72.0 / 2540, 10.488, 5e-4);
}

TEST_F(FontSetupTest, RatiosOfZeroAreNotSet) {
    for (const char16_t* ratio : {u"__VerticalRatio", u"__HorizontalRatio"}) {
        Put(ratio, test::Long(0));
        EXPECT_EQ(Get(ratio).ToLong(), 0) << "not set";
        Put(ratio, test::Long(1000));
        EXPECT_EQ(Get(ratio).ToLong(), 1000);
    }
    // The ratio is stored in the unit it is put in: 1000 tenths of a per cent, or 100 per cent.
    EXPECT_EQ(object_->Values().verticalRatio, 1000);
}

TEST_F(FontSetupTest, SpecialNamesStandForTheirSlotsAndAnUnknownFontLeavesTheSlot) {
    Put(u"__RomanFontName", test::Text(u"欧文ﾌｫﾝﾄ"));
    // The special name itself is read back, not the name of a font it stands for.
    EXPECT_EQ(Get(u"__RomanFontName").text, u"欧文ﾌｫﾝﾄ");
    Put(u"__NumericFontName", test::Text(u"標準"));
    EXPECT_EQ(Get(u"__NumericFontName").text, u"標準");
    // The slot was given a known name just before, so reading that name back shows the unknown
    // font was ignored.
    Put(u"__NumericFontName", test::Text(u"どこにも無い書体"));
    EXPECT_EQ(Get(u"__NumericFontName").text, u"標準");
}

}  // namespace
}  // namespace vlk::font_setup_test
