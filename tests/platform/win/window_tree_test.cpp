/*
 * Exercises the window functions on small trees that each test builds for itself: destruction
 * order, lookup by class, refused creation, the watcher, moving, coordinate conversion, drawing,
 * scrolling, painting and sibling order. Messages reach the tests through the fixture's log, and
 * taking the log also empties it. Several tests therefore take it once just to discard what the
 * setup left. Rectangles are given as left, top, right, bottom, and a child's rectangle is
 * relative to its parent.
 */
#include "platform/gfx/devices.h"
#include "platform/win/window_find.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

class WindowTreeTest : public WindowTest {};

TEST_F(WindowTreeTest, DestroyingAParentDestroysChildrenFirst) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    const WindowHandle child = MakeWindow(top, gfx::Rect{10, 10, 50, 50});
    const WindowHandle grandchild = MakeWindow(child, gfx::Rect{0, 0, 5, 5});
    ASSERT_TRUE(top && child && grandchild);
    EXPECT_EQ(GetChildren(top), std::vector<WindowHandle>{child});
    EXPECT_EQ(GetParent(grandchild), child);
    // Drops the messages left by the three creations, so that the log read below holds the
    // destruction alone.
    TakeLog();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<WindowHandle, uint32_t>> got;
    for (const Message& m : TakeLog()) got.emplace_back(m.window, m.message);
    // The order is depth first: a window receives both of its messages before its parent receives
    // the first of its own.
    const std::vector<std::pair<WindowHandle, uint32_t>> expected = {
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_DESTROY},
        {child, WM_NCDESTROY},    {top, WM_DESTROY},          {top, WM_NCDESTROY}};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(IsWindow(child));
    // The handle is stale by now, and destroying it again is answered with false.
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTreeTest, FindWindowTakesTheOldestTopLevelWindowOfTheClass) {
    const auto make = [](const char16_t* className, WindowHandle parent) {
        return CreateWindow(WindowDescription{className, parent, gfx::Rect{0, 0, 20, 10}, true, &DefaultWindowProc});
    };
    EXPECT_EQ(FindWindow(u"frame"), 0u);
    const WindowHandle other = make(u"popup", 0);
    const WindowHandle first = make(u"frame", 0);
    const WindowHandle child = make(u"frame", first);  // not top-level
    const WindowHandle second = make(u"frame", 0);
    ASSERT_TRUE(other && first && child && second);
    // `other` is older still but of another class, so age decides only among windows whose class
    // matches.
    EXPECT_EQ(FindWindow(u"frame"), first);
    EXPECT_EQ(FindWindow(u"FRAME"), 0u);  // the class name as made
    // This takes `child` along with its parent, which leaves `second` as the only window of the
    // class.
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_EQ(FindWindow(u"frame"), second);
    ASSERT_TRUE(DestroyWindow(second));
    ASSERT_TRUE(DestroyWindow(other));
}

TEST_F(WindowTreeTest, CreationIsRefusedForBadParentsSizesAndProcedures) {
    // The last argument is the answer to WM_CREATE. The procedure has already run by then, so the
    // refused window is still sent its two destruction messages, as the log below shows.
    EXPECT_EQ(MakeWindow(0, gfx::Rect{0, 0, 10, 10}, -1), 0u);      // WM_CREATE answered -1
    std::vector<uint32_t> refused;
    for (const Message& m : TakeLog()) refused.push_back(m.message);
    EXPECT_EQ(refused, (std::vector<uint32_t>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(MakeWindow(999, gfx::Rect{0, 0, 10, 10}), 0u);         // unknown parent
    EXPECT_EQ(MakeWindow(0, gfx::Rect{0, 0, -10, 10}), 0u);          // negative size
    EXPECT_EQ(MakeWindow(0, gfx::Rect{0, 0, 40000, 10}), 0u);        // wider than pixels can be
    // Each side is below the 40000 refused above, but the product is 900,000,000 pixels, so this
    // case tests the area and not the width.
    EXPECT_EQ(MakeWindow(0, gfx::Rect{0, 0, 30000, 30000}), 0u);     // more pixels than allowed
    EXPECT_TRUE(TakeLog().empty());  // none of them reached a procedure
}

TEST_F(WindowTreeTest, TheWatcherHearsTopLevelWindowsMadeAndGoingWithTheirText) {
    std::vector<std::pair<WindowEvent, std::u16string>> heard;
    // The text is read inside the callback, which proves that a window's text can still be read
    // while kDestroying is reported. Once the window is gone the same call gives an empty string.
    SetWindowWatcher([&](WindowEvent event, WindowHandle window) { heard.emplace_back(event, GetWindowText(window)); });
    WindowDescription description{u"popup", 0, gfx::Rect{0, 0, 20, 10}, true, &DefaultWindowProc};
    description.text = u"working";
    const WindowHandle top = CreateWindow(description);
    const WindowHandle child = MakeWindow(top, gfx::Rect{0, 0, 5, 5});
    ASSERT_TRUE(top && child);
    EXPECT_EQ(GetWindowText(top), u"working");
    ASSERT_TRUE(DestroyWindow(child));  // children are not reported
    ASSERT_TRUE(DestroyWindow(top));
    // The watcher holds `heard` by reference, so it has to be removed before the test returns and
    // the vector dies.
    SetWindowWatcher({});
    const std::vector<std::pair<WindowEvent, std::u16string>> expected = {{WindowEvent::kCreated, u"working"},
                                                                          {WindowEvent::kDestroying, u"working"}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(GetWindowText(top), u"");
    ASSERT_TRUE(MakeWindow(0, gfx::Rect{0, 0, 5, 5}));
    EXPECT_EQ(heard.size(), 2u);  // removed: hears no more
    SetWindowWatcher([&](WindowEvent event, WindowHandle window) { heard.emplace_back(event, GetWindowText(window)); });
    EXPECT_EQ(MakeWindow(0, gfx::Rect{0, 0, 5, 5}, -1), 0u);
    SetWindowWatcher({});
    EXPECT_EQ(heard.size(), 2u);  // a window refused at its creation is neither made nor gone
}

TEST_F(WindowTreeTest, MovingSendsMoveAndSizeAndVisibilityFollowsAncestors) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    const WindowHandle child = MakeWindow(top, gfx::Rect{0, 0, 10, 10});
    TakeLog();
    // The new rectangle runs from 5 to 25 and from 6 to 36, so the size is 20 by 30. Both position
    // and size change, hence the two messages.
    ASSERT_TRUE(MoveWindow(child, gfx::Rect{5, 6, 25, 36}));
    const auto log = TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, WM_MOVE);
    // The low 16 bits carry x and the high 16 bits y; WM_SIZE below packs width and height the
    // same way.
    EXPECT_EQ(log[0].lParam, (6 << 16) | 5);
    EXPECT_EQ(log[1].message, WM_SIZE);
    EXPECT_EQ(log[1].lParam, (30 << 16) | 20);
    EXPECT_EQ(GetClientRect(child), (gfx::Rect{0, 0, 20, 30}));
    EXPECT_FALSE(MoveWindow(child, gfx::Rect{0, 0, 50000, 10}));

    EXPECT_TRUE(IsWindowVisible(child));
    // Only the parent is hidden. The child was not touched, yet it stops counting as visible
    // because an ancestor is not shown.
    ASSERT_TRUE(ShowWindow(top, false));
    EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(WindowTreeTest, ClientPointsConvertToTheScreenThroughEveryAncestorAndBack) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{100, 50, 500, 450});
    const WindowHandle child = MakeWindow(top, gfx::Rect{10, 20, 110, 120});
    const WindowHandle grandchild = MakeWindow(child, gfx::Rect{3, 4, 13, 14});
    // The origins of all three windows are added: x is 1 + 3 + 10 + 100 = 114 and y is 2 + 4 + 20
    // + 50 = 76. Going back, the child's own origin on the screen is (110, 70), which leaves (4,
    // 6).
    EXPECT_EQ(ClientToScreen(grandchild, gfx::Point{1, 2}), (gfx::Point{114, 76}));
    EXPECT_EQ(ScreenToClient(child, gfx::Point{114, 76}), (gfx::Point{4, 6}));
    EXPECT_FALSE(ClientToScreen(999, gfx::Point{}).has_value());
    EXPECT_FALSE(ScreenToClient(999, gfx::Point{}).has_value());
}

TEST_F(WindowTreeTest, AChildDrawsOnItsTopLevelPixelsAtItsOffsetAndClippedToItsParent) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 100, 80});
    const WindowHandle child = MakeWindow(top, gfx::Rect{10, 20, 60, 50});
    const WindowHandle inner = MakeWindow(child, gfx::Rect{40, 20, 90, 70});  // sticks out of child
    const gfx::SurfaceView view = GetWindowSurface(inner);
    ASSERT_NE(view.surface, nullptr);
    // The offset is counted from the top-level window: 10 + 40 = 50 and 20 + 20 = 40. Unclipped,
    // `inner` would reach (100, 90), but its parent ends at (60, 50), and the bounds stop there.
    EXPECT_EQ(view.offset, (gfx::Point{50, 40}));
    EXPECT_EQ(view.bounds, (gfx::Rect{50, 40, 60, 50}));

    auto device = gfx::CreateScreenDevice(gfx::ScreenDeviceDescriptor{});
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->AttachSurface(view));
    // The fill is in the coordinates of `inner`, so it would cover (50, 40) to (100, 90) on the
    // shared surface. Clipping leaves 10 by 10 pixels, the last of them at (59, 49).
    ASSERT_TRUE(device->FillRect(gfx::Rect{0, 0, 50, 50}, gfx::kBlack));
    EXPECT_EQ(view.surface->ColourAt(gfx::Point{50, 40}), gfx::kBlack);
    EXPECT_EQ(view.surface->ColourAt(gfx::Point{59, 49}), gfx::kBlack);
    EXPECT_EQ(view.surface->ColourAt(gfx::Point{60, 49}), gfx::kWhite);  // outside the child
    device->DetachSurface();
    // Drawing without a surface still reports success, so the pixel checked next is what shows
    // that nothing was written.
    ASSERT_TRUE(device->FillRect(gfx::Rect{0, 0, 5, 5}, gfx::kWhite));  // lands nowhere
    EXPECT_EQ(view.surface->ColourAt(gfx::Point{50, 40}), gfx::kBlack);
}

TEST_F(WindowTreeTest, ScrollingMovesPixelsAndInvalidatesTheUncoveredStrip) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 40, 30});
    // Empties the update region first, so that the region read later comes from the scrolling
    // alone.
    ASSERT_TRUE(ValidateRect(top, nullptr));
    const gfx::SurfaceView view = GetWindowSurface(top);
    view.surface->FillRect(gfx::Rect{0, 0, 40, 1}, gfx::kBlack);
    // Row 0, painted black, moves to row 5. Rows 0 to 4 are uncovered, which gives the strip from
    // 0 to 5 as the update rectangle.
    ASSERT_TRUE(ScrollWindow(top, 0, 5));
    EXPECT_EQ(view.surface->ColourAt(gfx::Point{3, 5}), gfx::kBlack);
    EXPECT_EQ(view.surface->ColourAt(gfx::Point{3, 4}), gfx::kWhite);
    EXPECT_EQ(GetUpdateRect(top), (gfx::Rect{0, 0, 40, 5}));
    // INT32_MIN has no positive counterpart in 32 bits, so a distance computed by plain negation
    // would overflow.
    ASSERT_TRUE(ScrollWindow(top, INT32_MIN, 0));  // everything uncovered, nothing overflows
    EXPECT_EQ(GetUpdateRect(top), (gfx::Rect{0, 0, 40, 30}));
}

TEST_F(WindowTreeTest, BeginPaintHandsOutTheUpdateBoundsAndEmptiesTheRegion) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 40, 30});
    ASSERT_TRUE(ValidateRect(top, nullptr));
    // `a` and `b` do not touch, so the paint rectangle is the box around both: left 2, top 3,
    // right 12, bottom 14. `outside` lies beyond the 40 by 30 client area and must not widen it.
    const gfx::Rect a{2, 3, 5, 6}, b{10, 10, 12, 14}, outside{100, 100, 120, 120};
    ASSERT_TRUE(InvalidateRect(top, &a));
    ASSERT_TRUE(InvalidateRect(top, &b));
    ASSERT_TRUE(InvalidateRect(top, &outside));
    const PaintInfo paint = BeginPaint(top);
    EXPECT_EQ(paint.rect, (gfx::Rect{2, 3, 12, 14}));
    EXPECT_NE(paint.surface.surface, nullptr);
    EXPECT_FALSE(GetUpdateRect(top).has_value());
}

TEST_F(WindowTreeTest, ANewChildGoesBelowAndOneBroughtToTheTopIsFoundFirst) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    // Both children cover the same area, so the order among siblings alone decides which one a
    // point finds.
    const WindowHandle older = MakeWindow(top, gfx::Rect{0, 0, 100, 100});
    const WindowHandle newer = MakeWindow(top, gfx::Rect{0, 0, 100, 100});
    EXPECT_EQ(ChildWindowFromPoint(top, {5, 5}), older);
    EXPECT_TRUE(BringWindowToTop(newer));
    EXPECT_EQ(GetTopChild(top), newer);
    // Siblings are walked from the top downwards, so the older window now follows the newer one.
    EXPECT_EQ(GetNextSibling(newer), older);
    EXPECT_EQ(ChildWindowFromPoint(top, {5, 5}), newer);
    EXPECT_FALSE(BringWindowToTop(top)) << "a top-level window has no siblings to leave";
    EXPECT_FALSE(BringWindowToTop(999));
}

}  // namespace
}  // namespace plat::win
