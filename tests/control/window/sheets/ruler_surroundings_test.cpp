// The small windows around a tile's sheet: where the right and bottom rulers put their scroll
// bars, split boxes, menu buttons and elements; how a scroll bar follows its sheet; the menu
// requests of the bottom ruler's buttons and of the link box, and the link box's picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_blocks.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/ruler_frames.h"
#include "control/window/sheets/ruler_layout.h"
#include "control/window/sheets/scroll_bar_sync.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/sheets/tile_right_ruler.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/sheets/vire_ruler_button.h"
#include "control/window/sheets/window_link_rb.h"
#include "control/window/tiles/ruler_element.h"
#include "platform/win/input_state.h"
#include "platform/win/scroll_bar.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;
using plat::gfx::Point;
using plat::gfx::Rect;

// The two flags are combined here so that the "everything" row can add the vertical bar's flag and
// put all three on one ruler.
constexpr uint32_t kSplitAndButtons = kMarkSplitBoxes | kMarkRulerButtons;

TEST(RulerLayout, TheRightRulersBarMakesRoomForTheSplitBoxBelowIt) {
    const Rect client{0, 0, 17, 300};
    const RightRulerLayout plain = LayOutRightRuler(client, 0, 17);
    EXPECT_EQ(plain.scrollBar, client);
    EXPECT_TRUE(plain.splitBox.IsEmpty());
    // The bar ends at 300 - (8 - 1) = 293 and the box starts at 300 - 8 = 292, so row 292 belongs
    // to both. Neighbouring parts share one pixel of edge instead of drawing two borders side by
    // side.
    const RightRulerLayout split = LayOutRightRuler(client, kMarkSplitBoxes, 17);
    EXPECT_EQ(split.scrollBar, (Rect{0, 0, 17, 293}));
    EXPECT_EQ(split.splitBox, (Rect{0, 292, 17, 300})) << "8 high, one pixel over the bar";
    // A ruler too short for a bar keeps only the box.
    EXPECT_TRUE(LayOutRightRuler({0, 0, 17, 5}, kMarkSplitBoxes, 17).scrollBar.IsEmpty());
}

// The expected edges follow from sharing one pixel between neighbours. With n buttons of 16 pixels
// the elements start at 16n - 1, and the bar starts one pixel before the elements end: two buttons
// and 100 pixels of elements give 31 + 100 - 1 = 130. On the right the bar ends at 400 + 1, less
// 17 - 1 for the right ruler's corner and less 8 for the split box, so "everything" gives 401 - 16
// - 8 = 377.
TEST(RulerLayout, TheBottomRulerLaysOutButtonsElementsBarAndSplitBoxFromTheLeft) {
    struct Case {
        const char* what;
        uint32_t markFlags;
        // The second button appears only with the print image; the draft view row keeps the first
        // button and its elements start 16 pixels earlier.
        bool printImage;
        int32_t elementsWidth;
        Rect firstButton;
        Rect secondButton;
        // Without buttons the start is -1, one pixel outside the ruler, which in turn puts the
        // bar's left edge at -2.
        int32_t elementsStart;
        Rect scrollBar;
        // The box ends where the right ruler's corner begins, 400 - 16 = 384, and starts at 376,
        // one pixel inside the bar's end at 377.
        Rect splitBox;
    };
    // A 400-pixel ruler, 17 high; the right ruler is 17 wide.
    const Case cases[] = {
        {"nothing on", 0, true, 0, {}, {}, -1, {-2, 0, 401, 17}, {}},
        {"the vertical bar's corner", kMarkVScrollBar, true, 0, {}, {}, -1, {-2, 0, 385, 17}, {}},
        {"buttons in the print image", kMarkRulerButtons, true, 0, {0, 0, 16, 17}, {15, 0, 31, 17}, 31,
         {30, 0, 401, 17}, {}},
        {"one button in the draft view", kMarkRulerButtons, false, 0, {0, 0, 16, 17}, {}, 15, {14, 0, 401, 17}, {}},
        {"elements before the bar", kMarkRulerButtons, true, 100, {0, 0, 16, 17}, {15, 0, 31, 17}, 31,
         {130, 0, 401, 17}, {}},
        {"everything", kSplitAndButtons | kMarkVScrollBar, true, 100, {0, 0, 16, 17}, {15, 0, 31, 17}, 31,
         {130, 0, 377, 17}, {376, 0, 384, 17}},
    };
    for (const Case& c : cases) {
        BottomRulerInput input;
        input.client = {0, 0, 400, 17};
        input.markFlags = c.markFlags;
        input.printImage = c.printImage;
        input.elementsWidth = c.elementsWidth;
        input.rightRulerWidth = 17;
        input.barHeight = 17;
        const BottomRulerLayout layout = LayOutBottomRuler(input);
        EXPECT_EQ(layout.firstButton, c.firstButton) << c.what;
        EXPECT_EQ(layout.secondButton, c.secondButton) << c.what;
        EXPECT_EQ(layout.elementsStart, c.elementsStart) << c.what;
        EXPECT_EQ(layout.scrollBar, c.scrollBar) << c.what;
        EXPECT_EQ(layout.splitBox, c.splitBox) << c.what;
        // A rectangle for the bar could be found in each row, so the split box is placed by the
        // layout itself, or is empty when its flag is off, and nothing is left as it was.
        EXPECT_FALSE(layout.keepSplitBox) << c.what;
    }
    // Elements that fill the ruler leave no bar, and the split box where it stood.
    BottomRulerInput full;
    full.client = {0, 0, 400, 17};
    full.markFlags = kMarkSplitBoxes;
    // The bar would have to start at -1 + 500 - 1 = 498, beyond the ruler's right edge at 400. The
    // layout then gives an empty bar and sets keepSplitBox, which tells the caller not to move the
    // box.
    full.elementsWidth = 500;
    const BottomRulerLayout crowded = LayOutBottomRuler(full);
    EXPECT_TRUE(crowded.scrollBar.IsEmpty());
    EXPECT_TRUE(crowded.keepSplitBox);
}

TEST(RulerLayout, ElementsLieSideBySideFromTheirStart) {
    const Rect client{0, 0, 400, 17};
    const int32_t widths[] = {40, 25, 60};
    EXPECT_EQ(ElementRectAt(client, 30, widths, 0), (Rect{30, 0, 70, 17}));
    // An element's left edge is the start plus the widths before it: 30 + 40 + 25 = 95, and its
    // own 60 takes it to 155. Elements do not overlap one another, unlike the buttons and the bar.
    EXPECT_EQ(ElementRectAt(client, 30, widths, 2), (Rect{95, 0, 155, 17}));
    // An index past the last width or below zero yields an empty rectangle, so the width list is
    // not read out of range.
    EXPECT_TRUE(ElementRectAt(client, 30, widths, 3).IsEmpty());
    EXPECT_TRUE(ElementRectAt(client, 30, widths, -1).IsEmpty());
}

TEST(ScrollBarSync, AlongThePagesTheThumbIsDrawnOnlyForStepsWorthDrawing) {
    // The fields are min, max, page and pos. This is what the bar holds before each write; the
    // sheet's state in a row is compared with it.
    const ScrollBarState bar{0, 9999, 400, 1000};
    // The flags are independent: changed says that the bar must be given new values, redraw that
    // the thumb is also worth painting now. Along the flow a step of 100 from 1000 is written but
    // not drawn, while 129 exceeds the limit of 128 and is drawn. Arriving at either end is drawn
    // too; the bottom is 9999 - 400 + 1 = 9600, the last position at which a full page fits.
    struct Case {
        const char* what;
        ScrollBarState sheet;
        bool alongFlow;
        // Suspended painting holds back only the drawing. The row moves by 1000, well over the
        // limit, and still gets its new position with redraw false.
        bool paintSuspended;
        int32_t pos;
        int32_t page;
        bool changed;
        bool redraw;
    };
    const Case cases[] = {
        {"a small step along", {0, 9999, 400, 1100}, true, false, 1100, 400, true, false},
        {"more than 128 pixels", {0, 9999, 400, 1129}, true, false, 1129, 400, true, true},
        {"the same step across", {0, 9999, 400, 1100}, false, false, 1100, 400, true, true},
        {"to the top", {0, 9999, 400, 0}, true, false, 0, 400, true, true},
        {"to the bottom", {0, 9999, 400, 9600}, true, false, 9600, 400, true, true},
        {"a twentieth of a short range", {0, 1999, 400, 1101}, true, false, 1101, 400, true, true},
        {"a new page size is not drawn", {0, 9999, 300, 1010}, true, false, 1010, 300, true, false},
        {"painting suspended", {0, 9999, 400, 2000}, true, true, 2000, 400, true, false},
        {"nothing new", {0, 9999, 400, 1000}, true, false, 1000, 400, false, false},
    };
    for (const Case& c : cases) {
        const ScrollBarWrite write = PlanScrollBarWrite(c.sheet, bar, c.alongFlow, true, c.paintSuspended);
        EXPECT_EQ(write.state.pos, c.pos) << c.what;
        EXPECT_EQ(write.state.page, c.page) << c.what;
        // The range comes from the sheet in each row, including the one where nothing changed, so
        // the planned state is complete and can be written as it stands.
        EXPECT_EQ(write.state.min, c.sheet.min) << c.what;
        EXPECT_EQ(write.state.max, c.sheet.max) << c.what;
        EXPECT_EQ(write.changed, c.changed) << c.what;
        EXPECT_EQ(write.redraw, c.redraw) << c.what;
    }
    // A new range is drawn even when the position moves only a little.
    const ScrollBarWrite longer = PlanScrollBarWrite({0, 19999, 400, 1050}, bar, true, true, false);
    EXPECT_EQ(longer.state.max, 19999);
    EXPECT_EQ(longer.state.pos, 1050);
    EXPECT_TRUE(longer.redraw);
    // The same new range with the fourth argument false asks for no drawing, so that argument
    // overrides even a change which would otherwise be drawn.
    EXPECT_FALSE(PlanScrollBarWrite({0, 19999, 400, 1050}, bar, true, false, false).redraw);
}

TEST(LinkBoxPicture, EachChainHasItsArrowAndBothMakeAFourWayArrow) {
    EXPECT_TRUE(LinkPicturePixels(link_state::kNone, {3, 3}).empty());
    const std::vector<Rect> leftRight = LinkPicturePixels(link_state::kLeftRight, {3, 3});
    const std::vector<Rect> upDown = LinkPicturePixels(link_state::kUpDown, {3, 3});
    ASSERT_FALSE(leftRight.empty());
    // A pixel is looked up by the top left corner of its rectangle, so a rectangle wider than one
    // pixel would be found only at that corner.
    const auto holds = [](const std::vector<Rect>& pixels, Point p) {
        return std::any_of(pixels.begin(), pixels.end(), [&](const Rect& r) { return r.left == p.x && r.top == p.y; });
    };
    // The shafts through the picture's middle (3 + 7), one across and one down.
    EXPECT_TRUE(holds(leftRight, {5, 10}));
    EXPECT_FALSE(holds(leftRight, {10, 5}));
    EXPECT_TRUE(holds(upDown, {10, 5}));
    EXPECT_FALSE(holds(upDown, {5, 10}));
    // The four-way picture holds as many rectangles as the two arrows together: a pixel that both
    // arrows contain is not merged into one.
    EXPECT_EQ(LinkPicturePixels(link_state::kBoth, {3, 3}).size(), leftRight.size() + upDown.size());
    for (const Rect& pixel : LinkPicturePixels(link_state::kBoth, {3, 3})) {
        // With the origin at 3 the picture must stay inside a box of 15 pixels, 3 to 18, where the
        // right and bottom edges are exclusive.
        EXPECT_TRUE(pixel.left >= 3 && pixel.right <= 18 && pixel.top >= 3 && pixel.bottom <= 18);
    }
}

// The menu requests the host receives.
class MenuSink final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        // The control raises other events through the same sink; dropping them lets a test compare
        // the whole list and so also prove that no second request came.
        if (event.dispid != event_id::kShortcutMenuRequired) return;
        // The arguments are copied out as plain numbers in the order they arrive, which the tests
        // read as menu, screen x and screen y.
        std::vector<int32_t> request;
        for (const kelto::CMacroValue& value : values) request.push_back(value.ToLong());
        menus.push_back(request);
    }
    std::vector<std::vector<int32_t>> menus;
};

class RulerSurroundingsTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        // Messages left over from building the window are handled before the sink is attached, so
        // their events do not reach the recorded list.
        PumpMessages();
        Control().SetEventSink(&sink_);
    }
    void TearDown() override {
        // The control holds a plain pointer to sink_, a member of this fixture. It is taken back
        // before the base class tears down, so that events raised while the windows close do not
        // go to the sink.
        Control().SetEventSink(nullptr);
        PaneFixture::TearDown();
    }

    // The three accessors dereference the cast without a check, so the first tile must have a pane
    // of the expected class under each identifier.
    CTileBottomRuler& Bottom() { return *dynamic_cast<CTileBottomRuler*>(FirstTile().GetPane(kPaneBottomRuler)); }
    CTileRightRuler& Right() { return *dynamic_cast<CTileRightRuler*>(FirstTile().GetPane(kPaneRightRuler)); }
    CAWindowLinkRB& LinkBox() { return *dynamic_cast<CAWindowLinkRB*>(FirstTile().GetPane(kPaneLinkBox)); }

    // The view's split boxes and ruler buttons switched on or off, applied to the tile.
    void SetSplitBoxesAndButtons(bool on) {
        // The switches are changed on a copy and reach the tile only through ApplyViewPacket, so
        // the rulers are laid out anew by the tile's own path.
        std::unique_ptr<CTilePacket> copy = FirstTile().GetPacket().Clone();
        auto* packet = dynamic_cast<CVireViewPacket*>(copy.get());
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_NE(packet, nullptr);
        packet->GetViewSettings()->SetSplitButton(on, kTargetCurrent);
        packet->GetViewSettings()->SetMessageSlot(on, kTargetCurrent);
        FirstTile().ApplyViewPacket(*packet);
        PumpMessages();
    }

    // A failed query becomes an empty rectangle, so the comparison fails instead of the test
    // reading a missing value. The results are compared directly with the ruler's client
    // rectangle, so they are taken to be in the parent's coordinates.
    static Rect PlaceOf(win::WindowHandle window) { return win::GetWindowRect(window).value_or(Rect{}); }

    MenuSink sink_;
};

TEST_F(RulerSurroundingsTest, TheRulersFollowTheSwitchesOfSplitBoxesAndButtons) {
    SetSplitBoxesAndButtons(true);
    ASSERT_NE(Bottom().GetButton(false), nullptr);
    ASSERT_NE(Bottom().GetButton(true), nullptr) << "the print-image view shows both buttons";
    const std::optional<Rect> right = win::GetClientRect(Right().GetHandle());
    ASSERT_TRUE(right);
    EXPECT_EQ(PlaceOf(Right().GetScrollBar()).bottom, right->bottom - (kSplitBoxLength - 1));
    const std::optional<Rect> bottom = win::GetClientRect(Bottom().GetHandle());
    ASSERT_TRUE(bottom);
    const Rect bar = PlaceOf(Bottom().GetScrollBar());
    EXPECT_EQ(bar.left, 2 * kRulerButtonWidth - 2) << "the bar starts one pixel before the elements' end";
    // The same sum as in the layout table: for a ruler of 400, a box of 8 and a right ruler of 17
    // this is 400 - 8 - 16 + 1 = 377.
    EXPECT_EQ(bar.right, bottom->right - kSplitBoxLength - (right->Width() - 1) + 1);

    SetSplitBoxesAndButtons(false);
    EXPECT_EQ(Bottom().GetButton(false), nullptr);
    EXPECT_EQ(Bottom().GetButton(true), nullptr);
    // The client rectangles measured before the switch are used again, because the switches change
    // what lies inside the rulers and not the rulers' own size.
    EXPECT_EQ(PlaceOf(Right().GetScrollBar()), *right) << "without split boxes the bar fills the ruler";
    EXPECT_EQ(PlaceOf(Bottom().GetScrollBar()).right, bottom->right - (right->Width() - 1) + 1);
}

TEST_F(RulerSurroundingsTest, ElementsTakeTheirPlacesBetweenTheButtonsAndTheBar) {
    SetSplitBoxesAndButtons(true);
    // The tile takes ownership of each element. The first constructor argument is the identifier
    // ElementRect looks up, the second the width; the last argument of AddElement is the place in
    // the row.
    FirstTile().AddElement(std::make_unique<CRulerElement>(28, 40, 7, FirstTile().GetElementFont()), 0);
    FirstTile().AddElement(std::make_unique<CRulerElement>(29, 25, u"頁", FirstTile().GetElementFont()), 1);
    PumpMessages();
    // The elements start one pixel before the second button's end.
    const int32_t start = 2 * kRulerButtonWidth - 1;
    EXPECT_EQ(Bottom().ElementRect(28).left, start);
    EXPECT_EQ(Bottom().ElementRect(29), (Rect{start + 40, 0, start + 65, Bottom().ElementRect(28).bottom}));
    // No element has the identifier 30, and an unknown one gives an empty rectangle.
    EXPECT_TRUE(Bottom().ElementRect(30).IsEmpty());
    // With 16-pixel buttons the start is 31, the second element covers 71 to 96 and the bar begins
    // at 95, sharing one pixel with it.
    EXPECT_EQ(PlaceOf(Bottom().GetScrollBar()).left, start + 65 - 1);
}

TEST_F(RulerSurroundingsTest, TheMenuButtonsAndTheLinkBoxAskForTheirMenusAtTheirCorners) {
    SetSplitBoxesAndButtons(true);
    for (const bool second : {false, true}) {
        CBottomRulerButton* button = Bottom().GetButton(second);
        ASSERT_NE(button, nullptr);
        sink_.menus.clear();
        // SendMessage returns only after the window has handled the press, so the request is
        // already in the sink and no messages need pumping.
        static_cast<void>(win::SendMessage(button->GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON,
                                           win::PackPointParam({4, 4})));
        const std::optional<Point> corner = win::ClientToScreen(button->GetHandle(), {0, 0});
        ASSERT_TRUE(corner);
        const int32_t menu = second ? CTileBottomRuler::kSecondButtonMenu : CTileBottomRuler::kFirstButtonMenu;
        EXPECT_EQ(sink_.menus, (std::vector<std::vector<int32_t>>{{menu, corner->x, corner->y}}));
        EXPECT_EQ(win::GetCapture(), 0U) << "the press asks and holds nothing";
    }
    sink_.menus.clear();
    static_cast<void>(win::SendMessage(LinkBox().GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({4, 4})));
    const std::optional<Point> corner = win::ClientToScreen(LinkBox().GetHandle(), {0, 0});
    ASSERT_TRUE(corner);
    EXPECT_EQ(sink_.menus, (std::vector<std::vector<int32_t>>{{CAWindowLinkRB::kLinkMenu, corner->x, corner->y}}));
    // Each of these status flags alone keeps the link box from asking for its menu. The flag is
    // cleared before the check, so the next round tests its own flag only.
    for (const int32_t flag : {16, 18, 129}) {
        sink_.menus.clear();
        Control().SetStatusFlag(flag);
        static_cast<void>(win::SendMessage(LinkBox().GetHandle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PackPointParam({4, 4})));
        Control().ClearStatusFlag(flag);
        EXPECT_TRUE(sink_.menus.empty()) << flag;
    }
}

TEST_F(RulerSurroundingsTest, TheLinkStateCountsTheChainsTheTileHasNeighboursIn) {
    CTileChild& tile = FirstTile();
    EXPECT_EQ(TileLinkState(&tile), link_state::kNone);
    EXPECT_EQ(TileLinkState(nullptr), link_state::kNone);
    // The tile stands in for its own neighbour: only whether a link is there counts.
    tile.SetLink(TileLinkChain::kFirst, true, &tile);
    EXPECT_EQ(TileLinkState(&tile), link_state::kUpDown);
    tile.SetLink(TileLinkChain::kSecond, false, &tile);
    EXPECT_EQ(TileLinkState(&tile), link_state::kBoth);
    tile.SetLink(TileLinkChain::kFirst, true, nullptr);
    EXPECT_EQ(TileLinkState(&tile), link_state::kLeftRight);
    // The last link is undone so that the tile does not go into TearDown as its own neighbour.
    tile.SetLink(TileLinkChain::kSecond, false, nullptr);
}

TEST_F(RulerSurroundingsTest, TheVerticalBarTakesEveryScrollButDrawsOnlyStepsWorthDrawing) {
    SetSampleParagraphs(120);
    ASSERT_TRUE(win::InvalidateRect(FirstTile().GetActiveSheet()->GetHandle(), nullptr));
    PumpMessages();
    CTileSheet& sheet = *FirstTile().GetActiveSheet();
    const win::WindowHandle bar = Right().GetScrollBar();
    // The horizontal origin is passed back unchanged, so the scrolls below move the sheet along
    // the pages only.
    const int32_t x = sheet.GetOrigin().x;
    sheet.ScrollToSynced(x, 300, 0, 1);
    ASSERT_EQ(win::GetScrollInfo(bar)->pos, 300);
    // Pumping paints the bar and empties its update region; what GetUpdateRect reports next can
    // then only come from the scroll that follows.
    PumpMessages();
    sheet.ScrollToSynced(x, 340, 0, 1);
    EXPECT_EQ(win::GetScrollInfo(bar)->pos, 340);
    // Nothing is pumped between the scroll and this check, since painting would clear the region
    // and hide a redraw that was asked for.
    EXPECT_FALSE(win::GetUpdateRect(bar)) << "40 pixels along the pages are not drawn";
    // The step is measured from the position last written, 340, although that one was not drawn:
    // 500 - 340 = 160 is more than 128 and invalidates the bar.
    sheet.ScrollToSynced(x, 500, 0, 1);
    EXPECT_EQ(win::GetScrollInfo(bar)->pos, 500);
    EXPECT_TRUE(win::GetUpdateRect(bar));
}

}  // namespace
}  // namespace vlk
