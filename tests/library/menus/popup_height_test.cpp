// The height of a popup menu: the rows of its tallest column, columns started by items that
// break, and the point moved up by those rows.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "library/menus/popup_height.h"
#include "platform/win/system_settings.h"
#include "tests/library/menus/menu_fixture.h"

namespace klib::test {
namespace {

struct RowsCase {
    int32_t items;
    std::vector<int32_t> breaks;  // 1-based places of the items that start a column
    int32_t rows;
};

TEST(PopupHeightTest, RowsAreTheTallestColumn) {
    const RowsCase cases[] = {
        {0, {}, 0},
        {3, {}, 3},
        {12, {9}, 8},
        {12, {5}, 8},
        {5, {2, 4}, 2},
        {4, {1}, 4},
    };
    for (const RowsCase& c : cases) {
        auto* menus = new CFakeMenus;
        const plat::ComPtr<kelto::CDispatchPart> held = kelto::AdoptDispatch(menus);
        for (int32_t place = 1; place <= c.items; ++place) {
            CFakeMenuItem& item = menus->Add(1, u"AAA");
            for (const int32_t at : c.breaks) item.columnBreak = item.columnBreak || at == place;
        }
        EXPECT_EQ(PopupRows(menus->DispatchPart()), c.rows) << c.items << " items";
    }
}

TEST(PopupHeightTest, ItemHeightFromTheMenuFontOrTheMenuBarMetric) {
    plat::win::SetIconTitleFontHeight(-15);
    EXPECT_EQ(PopupItemHeight(), 19);
    plat::win::SetIconTitleFontHeight(0);
    plat::win::SetSystemMetric(15, 20);
    EXPECT_EQ(PopupItemHeight(), 24);
    plat::win::ResetSystemSettings();
    EXPECT_EQ(PopupItemHeight(), 16);
}

}  // namespace
}  // namespace klib::test
