// The position tip of a ruler drag: its text by kind and values, shown beside the pointer over
// the tile, named anew as the drag goes on, deleted when the values name nothing.
#include "control/window/tiles/position_tip.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/cursors.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using plat::gfx::Rect;

TEST(PositionTipText, NamesRowsColumnsOrBothAndNothingForValuesOfZero) {
    const struct {
        int32_t kind;
        uint32_t value, second;
        std::optional<std::u16string> text;
    } cases[] = {
        {1, 3, 0, u"3行"},
        {1, 0, 7, std::nullopt},
        {2, 12, 0, u"12列"},
        {2, 0, 0, std::nullopt},
        {3, 0, 0, std::nullopt},
        {3, 0, 4, u"4行"},
        {3, 5, 0, u"5列"},
        // The second value gives the rows, the first the columns.
        {3, 5, 4, u"4行5列"},
        {3, 0xFFFFFFFFu, 1, u"1行4294967295列"},
        {0, 3, 3, std::nullopt},
        {4, 3, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionTipText(c.kind, c.value, c.second), c.text) << c.kind << ' ' << c.value << ' ' << c.second;
    }
}

class PositionTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::win::ResetWindows();
        parent_ = plat::win::CreateWindow({u"host", 0, Rect{0, 0, 600, 400}, true, plat::win::DefaultWindowProc});
        ASSERT_NE(parent_, 0u);
        auto tile = std::make_unique<CTileChild>();
        ASSERT_EQ(tile->SetPacket(CVireViewPacket()), 1);
        ASSERT_EQ(tile->Create(plat::win::kStyleChild | plat::win::kStyleVisible, Rect{0, 0, 600, 400}, parent_, 1), 1);
        tile_ = tile.release();
        plat::win::SetCursorPos({100, 100});
    }
    void TearDown() override { plat::win::ResetWindows(); }

    // The text of the tip's popup window; empty while none shows.
    std::u16string Shown() const {
        const CPositionTip* tip = tile_->GetPositionTip();
        return tip != nullptr && tip->Control().IsShown() ? plat::win::GetWindowText(tip->Control().GetWindow()) : u"";
    }

    plat::win::WindowHandle parent_ = 0;
    CTileChild* tile_ = nullptr;  // owned by its window
};

TEST_F(PositionTipTest, ShowsBesideThePointerFollowsTheDragAndGoesWithValuesOfZero) {
    EXPECT_EQ(tile_->GetPositionTip(), nullptr);
    tile_->ShowPositionTip(1, 2, 0);
    EXPECT_EQ(Shown(), u"2行");
    tile_->ShowPositionTip(1, 3, 0);
    EXPECT_EQ(Shown(), u"3行");
    tile_->ShowPositionTip(3, 4, 1);
    EXPECT_EQ(Shown(), u"1行4列");
    const plat::win::WindowHandle popup = tile_->GetPositionTip()->Control().GetWindow();
    tile_->ShowPositionTip(0, 0, 0);
    EXPECT_EQ(tile_->GetPositionTip(), nullptr);
    EXPECT_FALSE(plat::win::IsWindow(popup)) << "no popup is left behind";
}

TEST_F(PositionTipTest, APointerOutsideTheTileShowsNothingAndAnEmptyTextHides) {
    plat::win::SetCursorPos({700, 100});
    tile_->ShowPositionTip(2, 1, 0);
    ASSERT_NE(tile_->GetPositionTip(), nullptr);
    EXPECT_EQ(Shown(), u"");
    plat::win::SetCursorPos({100, 100});
    CPositionTip tip(tile_->GetHandle(), Rect{0, 0, 600, 400});
    tip.SetText(u"1列");
    EXPECT_TRUE(tip.Control().IsShown());
    // A new position pair hides the text of the old one before the new text shows.
    tip.SetText(u"", {5, 5});
    EXPECT_FALSE(tip.Control().IsShown());
}

}  // namespace
}  // namespace vlk
