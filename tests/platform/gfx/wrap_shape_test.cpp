/*
 * Checks the shapes that text wraps around: a descriptor over a decoration's rectangles, border,
 * outline and background is turned into a shape, which then answers which part of a band it covers
 * and whether it holds a point. The caller owns a slot that takes one shape, and it must be
 * deleted before the slot can be filled again. The tests also cover descriptors that are refused
 * and coordinates at the end of the 32-bit range.
 */
#include "platform/gfx/wrap_shape.h"

#include <gtest/gtest.h>

#include <limits>

namespace plat::gfx {
namespace {

// Adding anything positive to this coordinate no longer fits in 32 bits.
constexpr int32_t kEdge = std::numeric_limits<int32_t>::max();

// A decoration and the descriptor over it, built on a frame rectangle.
struct Decoration {
    // Frame and bounds start out equal, so nothing is cut off until a test changes one of them.
    explicit Decoration(const Rect& frame) : rects{frame, frame} {}

    // Points are relative to the frame's upper left corner. The copy does not check the room in
    // the outline, so the list must fit into its point array.
    void SetPolygon(std::initializer_list<Point> points) {
        outline.kind = DecorationOutline::kPolygon;
        outline.pointsInUse = static_cast<int32_t>(points.size());
        std::copy(points.begin(), points.end(), outline.points);
    }
    // The descriptor points into this object, so the decoration must outlive it, and later changes
    // to the decoration show through it.
    WrapShapeDescriptor Descriptor() const { return {0, 2, 10, &rects, &border, &outline, &background}; }

    WrapRectBlock rects;
    DecorationBorder border;
    DecorationOutline outline;
    DecorationBackground background;
};

// The shape of mode, kept for the test's lifetime.
class Shape {
public:
    // The slot has to be null before it is filled, because creation refuses a slot that is in use.
    // Members are initialised in the order they are declared, so shape_ must stay declared ahead
    // of built_.
    Shape(const WrapShapeDescriptor& descriptor, int32_t mode) : built_(CreateDodgeHandle(shape_, descriptor, mode)) {}
    // Also runs when nothing was built; deleting an empty slot just returns 0, which is dropped
    // here.
    ~Shape() { static_cast<void>(DeleteDodgeHandle(shape_)); }
    // A copy would hold the same pointer and delete the shape a second time.
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    bool Built() const { return built_ == 1 && shape_ != nullptr; }
    std::optional<Rect> Cover(const Rect& band, uint32_t flags = 0) const {
        // Starts with values that no test expects, so an answer that was never written would be
        // noticed.
        Rect out{-1, -1, -1, -1};
        if (GetOuttoWkzr(shape_, band, flags, out) == 0) return std::nullopt;
        return out;
    }
    bool Contains(Point p) const { return WrapShapeContains(shape_, p); }

private:
    WrapShape* shape_ = nullptr;
    int32_t built_;
};

TEST(WrapShapeTest, EachModeGivesItsShape) {
    Decoration deco({1000, 2000, 4000, 6000});
    deco.SetPolygon({{0, 0}, {3000, 0}, {0, 4000}});  // a triangle in the frame's upper left half
    const Rect band{0, 2900, 10000, 3100};

    const Shape box(deco.Descriptor(), 0);
    ASSERT_TRUE(box.Built());
    EXPECT_EQ(box.Cover(band), (Rect{1000, 2900, 4000, 3100}));

    const Shape outline(deco.Descriptor(), 1);
    ASSERT_TRUE(outline.Built());
    // The slanted edge runs from 4000,2000 to 1000,6000. At y 2900 it is at 4000 - 3000 * 900 /
    // 4000 = 3325, and further down the band it moves left, so the top of the band gives the
    // widest extent.
    EXPECT_EQ(outline.Cover(band), (Rect{1000, 2900, 3325, 3100}));  // slanted edge at x 3325 at y 2900
    EXPECT_TRUE(outline.Contains({1100, 2100}));
    EXPECT_FALSE(outline.Contains({3900, 5900}));

    EXPECT_FALSE(Shape(deco.Descriptor(), 2).Built());  // no background
    deco.border.backgroundPresent = 1;
    const Shape background(deco.Descriptor(), 2);
    ASSERT_TRUE(background.Built());
    EXPECT_TRUE(background.Contains({3900, 5900}));

    // The points are still there, but with this kind the outline mode answers with the whole
    // frame.
    deco.outline.kind = 1;
    const Shape plain(deco.Descriptor(), 1);
    ASSERT_TRUE(plain.Built());
    EXPECT_EQ(plain.Cover(band), (Rect{1000, 2900, 4000, 3100}));
}

TEST(WrapShapeTest, FlagsStretchTheAnswerToTheBand) {
    const Decoration deco({100, 100, 200, 150});
    const Shape box(deco.Descriptor(), 0);
    ASSERT_TRUE(box.Built());
    const Rect band{0, 140, 1000, 200};
    EXPECT_EQ(box.Cover(band, 0), (Rect{100, 140, 200, 150}));
    // Here the left side moves from 100 to the band's 0 and the bottom from 150 to 200; with the
    // other flags the right side moves to 1000 instead.
    EXPECT_EQ(box.Cover(band, 0x10002), (Rect{0, 140, 200, 200}));
    EXPECT_EQ(box.Cover(band, 0x20002), (Rect{100, 140, 1000, 200}));
    // The band starts at the shape's bottom edge, which is exclusive, so there is no overlap for
    // the flags to stretch.
    EXPECT_FALSE(box.Cover({0, 150, 1000, 200}, 0x10002));
}

TEST(WrapShapeTest, ShapesThatCannotBeBuilt) {
    struct Case {
        const char* what;
        void (*change)(Decoration&, WrapShapeDescriptor&, int32_t& mode);
    };
    const Case cases[] = {
        {"unknown mode", [](Decoration&, WrapShapeDescriptor&, int32_t& mode) { mode = 3; }},
        {"zero width", [](Decoration& d, WrapShapeDescriptor&, int32_t&) { d.rects.frame.right = d.rects.frame.left; }},
        {"negative height", [](Decoration& d, WrapShapeDescriptor&, int32_t&) { d.rects.frame.bottom = 0; }},
        {"empty bounds", [](Decoration& d, WrapShapeDescriptor&, int32_t&) { d.rects.bounds = {}; }},
        {"two points", [](Decoration& d, WrapShapeDescriptor&, int32_t&) { d.outline.pointsInUse = 2; }},
        {"too many points", [](Decoration& d, WrapShapeDescriptor&, int32_t&) { d.outline.pointsInUse = 105; }},
        {"negative count", [](Decoration& d, WrapShapeDescriptor&, int32_t&) { d.outline.pointsInUse = -1; }},
        {"points on a line", [](Decoration& d, WrapShapeDescriptor&, int32_t&) { d.outline.points[2] = {60, 0}; }},
        {"other format", [](Decoration&, WrapShapeDescriptor& s, int32_t&) { s.version = 11; }},
        {"no outline", [](Decoration&, WrapShapeDescriptor& s, int32_t&) { s.outline = nullptr; }},
    };
    // Every case starts from a valid triangle in outline mode, so a refusal can come only from its
    // one change. The descriptor is taken before the change and still sees it through its
    // pointers.
    for (const Case& c : cases) {
        Decoration deco({0, 0, 100, 100});
        deco.SetPolygon({{0, 0}, {30, 0}, {0, 40}});
        WrapShapeDescriptor descriptor = deco.Descriptor();
        int32_t mode = 1;
        c.change(deco, descriptor, mode);
        WrapShape* slot = nullptr;
        EXPECT_EQ(CreateDodgeHandle(slot, descriptor, mode), 0) << c.what;
        EXPECT_EQ(slot, nullptr) << c.what;
    }
}

TEST(WrapShapeTest, SlotsHoldOneShapeUntilDeleted) {
    const Decoration deco({0, 0, 100, 100});
    WrapShape* slot = nullptr;
    ASSERT_EQ(CreateDodgeHandle(slot, deco.Descriptor(), 0), 1);
    WrapShape* const first = slot;
    // A refused creation leaves the shape already in the slot untouched.
    EXPECT_EQ(CreateDodgeHandle(slot, deco.Descriptor(), 1), 0);
    EXPECT_EQ(slot, first);
    EXPECT_EQ(DeleteDodgeHandle(slot), 1);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(DeleteDodgeHandle(slot), 0);
    Rect out{};
    EXPECT_EQ(GetOuttoWkzr(slot, {0, 0, 10, 10}, 0, out), 0);
    EXPECT_FALSE(WrapShapeContains(slot, {5, 5}));
}

TEST(WrapShapeTest, ShapesAreCutToTheirBoundsAndHoldAtTheEdgeOfTheRange) {
    Decoration deco({kEdge - 100, kEdge - 100, kEdge, kEdge});
    // Moved to the frame's corner, these points lie beyond 32 bits, so the sums need a wider type
    // before the result is cut to the bounds.
    deco.SetPolygon({{0, 0}, {kEdge, 0}, {kEdge, kEdge}, {0, kEdge}});  // reaches far past the frame
    deco.rects.bounds = {kEdge - 100, kEdge - 100, kEdge - 50, kEdge};
    const Shape outline(deco.Descriptor(), 1);
    ASSERT_TRUE(outline.Built());
    EXPECT_EQ(outline.Cover({0, kEdge - 60, kEdge, kEdge - 40}), (Rect{kEdge - 100, kEdge - 60, kEdge - 50, kEdge - 40}));
    EXPECT_TRUE(outline.Contains({kEdge - 60, kEdge - 60}));
    // This point is inside the frame but right of the bounds, which end at kEdge - 50.
    EXPECT_FALSE(outline.Contains({kEdge - 40, kEdge - 60}));
}

}  // namespace
}  // namespace plat::gfx
