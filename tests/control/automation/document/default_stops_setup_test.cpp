// The document's default indent and tab stops by name, through IDocument's IndentSetup and
// TabSetup: reads by the kind the stops are kept in, position lists, widths, and a put as one
// undo step of the document page layout.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "tests/control/automation/document/document_objects_fixture.h"

namespace vlk::default_stops_test {
namespace {

using automation_test::MemberAnswer;
using test::Double;
using test::Long;
using test::Missing;

// Runs the same tests on both setup objects. The parameter is the property name that fetches the
// object from the document, and the member names and stored fields to check are worked out from
// it.
class DefaultStopsSetupTest : public automation_test::DocumentObjectsFixture<::testing::TestWithParam<const char16_t*>> {
protected:
    std::u16string StartText() const override { return u"abc"; }
    void SetUp() override {
        DocumentObjectsFixture::SetUp();
        setup_ = &Child(Document(), Kind());
    }

    // "IndentSetup" or "TabSetup"; the members are named after it ("AbsIndentPosition" ...).
    const char16_t* Kind() const { return GetParam(); }
    // Drops the five letters of "Setup" from the kind: "IndentSetup" with "Abs" and "Position"
    // gives "AbsIndentPosition", and "TabSetup" gives "AbsTabPosition".
    std::u16string Member(const char16_t* prefix, const char16_t* suffix) const {
        std::u16string kind(Kind());
        return std::u16string(prefix) + kind.substr(0, kind.size() - 5) + suffix;
    }
    MemberAnswer Get(const std::u16string& name) { return DocumentObjectsFixture::Get(*setup_, name.c_str()); }
    void Put(const std::u16string& name, const kelto::CMacroArgSpec& value) {
        DocumentObjectsFixture::Put(*setup_, name.c_str(), {value});
    }
    // The numbers of an array answer, in order.
    static std::vector<double> Numbers(const MemberAnswer& answer) {
        std::vector<double> numbers;
        // An answer without an array gives an empty list, so a test that must tell the two apart
        // checks `empty` on the answer itself.
        if (answer.array != nullptr) {
            answer.array->ForEach([&](const auto&, const kelto::CMacroValue& element) { numbers.push_back(element.ToDouble()); });
        }
        return numbers;
    }
    CDocPageLayout Layout() {
        // Fetched from the style sheet at each call, so it shows the state after the latest put
        // and not an earlier copy.
        auto layout = std::make_unique<CDocPageLayout>();
        EXPECT_EQ(Model().GetStyleSheet()->GetDocPageLayout(*layout), 1);
        return *layout;
    }
    // The stop count as stored.
    int32_t StoredCount() {
        const CDocPageLayout layout = Layout();
        // The two kinds are stored in different places: indent stops at the top level of the
        // layout, tab stops within its Body.
        return std::u16string(Kind()) == u"IndentSetup" ? layout.Stop2Count : layout.Body.TabCount;
    }

    kelto::CDispatchPart* setup_ = nullptr;  // kept by the fixture
};

TEST_P(DefaultStopsSetupTest, PositionsReadOnlyInTheKindTheyAreKeptInAndFortyKeepThirtyTwo) {
    kelto::MacroArray positions;
    // Fills 40 slots with 10.5 to 49.5. The first 32 are kept and the others dropped, so the last
    // one read back is 10.5 + 31 = 41.5.
    for (int32_t i = 0; i < 40; ++i) positions.Slot(i).SetDouble(10.5 + i);
    Put(Member(u"Abs", u"Position"), kelto::CMacroArgSpec().SetArray(&positions));
    EXPECT_EQ(StoredCount(), 32);
    const std::vector<double> read = Numbers(Get(Member(u"Abs", u"Position")));
    ASSERT_EQ(read.size(), 32u);
    EXPECT_DOUBLE_EQ(read.front(), 10.5);
    EXPECT_DOUBLE_EQ(read.back(), 41.5);
    EXPECT_TRUE(Get(Member(u"Rel", u"Position")).empty);

    kelto::MacroArray relative;
    relative.Slot(0).SetLong(4);
    relative.Slot(1).SetLong(8);
    // Putting positions of the other kind replaces the whole list: the 32 absolute stops are gone,
    // and the kind changes with them.
    Put(Member(u"Rel", u"Position"), kelto::CMacroArgSpec().SetArray(&relative));
    EXPECT_EQ(Numbers(Get(Member(u"Rel", u"Position"))), (std::vector<double>{4, 8}));
    EXPECT_TRUE(Get(Member(u"Abs", u"Position")).empty);

    // An empty array keeps no stop: neither property reads; a missing value changes nothing.
    kelto::MacroArray none;
    Put(Member(u"Rel", u"Position"), kelto::CMacroArgSpec().SetArray(&none));
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_TRUE(Get(Member(u"Rel", u"Position")).empty);
    EXPECT_TRUE(Get(Member(u"Abs", u"Position")).empty);
    // Puts two stops back first, so that the puts of a missing value and of a plain number have
    // something they could wrongly remove. Neither is an array, and both leave the count at 2 and
    // the kind relative.
    Put(Member(u"Rel", u"Position"), kelto::CMacroArgSpec().SetArray(&relative));
    Put(Member(u"Abs", u"Position"), Missing());
    Put(Member(u"Abs", u"Position"), Long(3));
    EXPECT_EQ(Numbers(Get(Member(u"Rel", u"Position"))), (std::vector<double>{4, 8}));
    EXPECT_EQ(StoredCount(), 2);
}

TEST_P(DefaultStopsSetupTest, WidthsAreKeptInHundredthsOrCharactersAndAPutIsOneUndoStep) {
    // An absolute width is stored in hundredths, so 1.5 is kept as 150.
    Put(Member(u"Abs", u"Width"), Double(1.5));
    EXPECT_DOUBLE_EQ(Get(Member(u"Abs", u"Width")).number, 1.5);
    EXPECT_TRUE(Get(Member(u"Rel", u"Width")).empty);
    const CDocPageLayout layout = Layout();
    EXPECT_EQ(std::u16string(Kind()) == u"IndentSetup" ? layout.Stop2Width : layout.Body.TabWidth, 150);

    Put(Member(u"Rel", u"Width"), Long(3));
    EXPECT_EQ(Get(Member(u"Rel", u"Width")).ToLong(), 3);
    EXPECT_TRUE(Get(Member(u"Abs", u"Width")).empty);
    // One undo restores the width and its unit together: AbsWidth, empty a moment ago, reads 1.5
    // again.
    Call(Document(), u"Undo");
    EXPECT_DOUBLE_EQ(Get(Member(u"Abs", u"Width")).number, 1.5);
}

// Each test above runs once for the indent stops and once for the tab stops.
INSTANTIATE_TEST_SUITE_P(IndentAndTab, DefaultStopsSetupTest, ::testing::Values(u"IndentSetup", u"TabSetup"));

}  // namespace
}  // namespace vlk::default_stops_test
