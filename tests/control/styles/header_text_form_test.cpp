#include <gtest/gtest.h>

#include <string>

#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "tests/control/records/v5_text_fixture.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "tests/control/styles/style_stream_test_support.h"

namespace vlk {
namespace {

using style_test::NewStorage;
using style_test::PageStyle;

class HeaderTextFormTest : public style_test::StyleSheetTest {
protected:
    test::TestDocument other;
};

// Page styles saved in the previous format carry converted copies of their header and footer
// texts, and a load of that format converts them back; the texts of the saving sheet stay.
TEST_F(HeaderTextFormTest, PreviousFormatConvertsHeaderTextsBothWays) {
    const std::u16string link(60, u'h');
    const std::u16string text = u"頁" + v5_test::V6Hyperlink(1, link) + v5_test::ParamItem() + u"欄" + v5_test::EndMark();
    CPageLayoutStyle style = PageStyle(Stores(), 0);
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", nullptr, 7), 0);
    SetText(style.HeaderFooter[2].StoreId, text);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(Sheet().SavePageLayoutStyles(storage.Get(), style_stream_format::kPreviousFormat), 1);
    EXPECT_EQ(TextOf(style.HeaderFooter[2].StoreId), text);

    CLayoutStyleSheet& loaded = *other.Model().GetStyleSheet();
    ASSERT_EQ(loaded.LoadPageStyleStream(storage.Get(), style_stream_format::kPreviousFormat, true), 1);
    CPageLayoutStyle read{};
    ASSERT_EQ(loaded.GetPageStyleById(7, &read, nullptr), 1);
    EXPECT_EQ(test::TextOf(other.Store(static_cast<uint16_t>(read.HeaderFooter[2].StoreId))),
              u"頁" + v5_test::V6Hyperlink(1, link.substr(0, 50)) + v5_test::ParamItem() + u"欄" + v5_test::EndMark());
}

}  // namespace
}  // namespace vlk
