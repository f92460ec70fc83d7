/*
 * Draws rectangles, lines and rectangle regions through DrawPrimitive and DrawPrimitiveRange and
 * compares the trace lines left on a TraceCanvas. A TestTarget hands the canvas to the primitive
 * together with the client rectangle that regions are cut to. The order of trace lines matters as
 * much as their presence, because attributes have to be restored in the reverse of the order they
 * were set. The remaining tests check geometry, the growth of a region's list and area scaling by
 * value, without drawing.
 */
#include "control/view/canvas/rir_primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "control/view/canvas/area_scale.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// The position of the first trace line that starts with prefix at or after from; npos if none.
size_t Find(const std::vector<std::string>& lines, const std::string& prefix, size_t from = 0) {
    // After a failed search from is npos, which is beyond every index, so the loop does not run
    // and the failure carries through a chain of searches.
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    return std::string::npos;
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(PrimitivesTest, BracketsCloseInReverseOrderOfOpening) {
    testing::TraceCanvas canvas;
    testing::TestTarget target(&canvas, {0, 0, 400, 300});
    CRirMode mode{gfx::kRopXor, 1, 0, gfx::kWhite};
    CRirPen pen{0, 1, 0x0000FF, false};
    CRirBrush brush{0x00FF00, false};
    CRirRectangle rectangle(CRirShapeDesc{.mode = &mode, .pen = &pen, .brush = &brush, .useBracket = true,
                                          .bracketArg = 1});
    rectangle.SetRect({10, 20, 60, 80});
    DrawPrimitive(target, rectangle);

    const auto& lines = canvas.Lines();
    // Each search starts at the line the previous one found. A step that is missing or out of
    // order therefore turns restoreRop into npos, and one check at the end covers the whole
    // sequence.
    const size_t rop = Find(lines, "rop 66");
    const size_t selectPen = Find(lines, "select pen", rop);
    const size_t selectBrush = Find(lines, "select brush", selectPen);
    const size_t beginFill = Find(lines, "begin fill 0 outline", selectBrush);
    const size_t drawn = Find(lines, "rectangle 10,20,60,80 rop=66", beginFill);
    const size_t endFill = Find(lines, "end fill", drawn);
    const size_t restoreBrush = Find(lines, "select brush 2", endFill);
    const size_t restorePen = Find(lines, "select pen 1", restoreBrush);
    const size_t restoreRop = Find(lines, "rop cc", restorePen);
    EXPECT_NE(restoreRop, std::string::npos) << ::testing::PrintToString(lines);
    EXPECT_EQ(canvas.GetDevice()->Mode().rop, gfx::kRopCopy);
}

TEST(PrimitivesTest, NullAttributesAreSkippedAndEmptyRectanglesDrawNothing) {
    testing::TraceCanvas canvas;
    testing::TestTarget target(&canvas, {0, 0, 400, 300});
    CRirRectangle rectangle(CRirShapeDesc{});
    rectangle.SetRect({30, 30, 30, 90});  // no width
    DrawPrimitive(target, rectangle);
    EXPECT_TRUE(canvas.Lines().empty()) << ::testing::PrintToString(canvas.Lines());

    // Geometry moves in place: the bounds' top-left corner lands where asked.
    rectangle.SetRect({30, 30, 50, 90});
    rectangle.MoveTo(5, 7);
    // The size is kept: 20 wide and 60 high from (5, 7) ends at (25, 67).
    EXPECT_EQ(rectangle.GetRect(), (gfx::Rect{5, 7, 25, 67}));
    CRirLine line(nullptr, nullptr);
    line.SetPoints(40, 10, 20, 30);
    // The line runs from right to left, but its bounds are ordered: x from 20 to 40, y from 10 to
    // 30.
    EXPECT_EQ(line.GetBounds(), (gfx::Rect{20, 10, 40, 30}));
}

TEST(PrimitivesTest, RectanglesOutsideTheClientMakeNoRegion) {
    testing::TraceCanvas canvas;
    testing::TestTarget target(&canvas, {0, 0, 100, 100});
    CRirBrush brush{0x112233, false};
    CRirRectsRgn outside(CRirShapeDesc{.brush = &brush});
    // One rectangle lies to the right of the client, the other above and to the left of it.
    const gfx::Rect far[] = {{150, 0, 200, 50}, {-60, -60, -10, -10}};
    outside.SetRects(far);
    DrawPrimitive(target, outside);
    EXPECT_EQ(Count(canvas.Lines(), "region"), 0u) << ::testing::PrintToString(canvas.Lines());

    // The handle starts at a value other than 0 to show that a failed call resets it.
    gfx::ObjectHandle region = 99;
    const gfx::Rect client{0, 0, 100, 100};
    EXPECT_FALSE(canvas.MakeRegionFromRects(far, region, &client, false));
    EXPECT_EQ(region, 0u);
    // An empty list makes no region either, even with no client to cut to.
    EXPECT_FALSE(canvas.MakeRegionFromRects({}, region, nullptr, false));

    // One inside, one outside: only the inside part is painted, cut to the client.
    CRirRectsRgn mixed(CRirShapeDesc{.brush = &brush});
    const gfx::Rect some[] = {{80, 80, 140, 120}, {300, 300, 310, 310}};
    mixed.SetRects(some);
    DrawPrimitive(target, mixed);
    EXPECT_NE(Find(canvas.Lines(), "region 80,80,100,100"), std::string::npos)
        << ::testing::PrintToString(canvas.Lines());
}

TEST(PrimitivesTest, RangesSkipNullsAndStopAtTheEnd) {
    testing::TraceCanvas canvas;
    testing::TestTarget target(&canvas, {0, 0, 400, 300});
    CRirLine a(nullptr, nullptr), b(nullptr, nullptr);
    a.SetPoints(0, 0, 10, 0);
    b.SetPoints(0, 5, 10, 5);
    CRirPrimitive* const list[] = {&a, nullptr, &b};
    // A count of -1 runs to the end of the list, and a larger count than remains is cut there:
    // first 1, count 100 meets the null and then b, which gives one line. A first index of -1 or
    // of 3, the list's size, draws nothing.
    const struct {
        IDrawTarget* target;
        int32_t first, count;
        size_t lines;
    } cases[] = {{&target, 0, -1, 2}, {&target, 1, 100, 1}, {&target, 0, 1, 1}, {&target, -1, -1, 0},
                 {&target, 3, -1, 0}, {nullptr, 0, -1, 0}};
    for (const auto& c : cases) {
        // A new canvas for each case keeps the line counts from adding up. The target in the table
        // only says whether a null one is to be passed.
        testing::TraceCanvas fresh;
        testing::TestTarget freshTarget(&fresh, {0, 0, 400, 300});
        DrawPrimitiveRange(c.target ? &freshTarget : nullptr, list, c.first, c.count);
        EXPECT_EQ(Count(fresh.Lines(), "line"), c.lines) << c.first << "," << c.count;
    }
}

TEST(PrimitivesTest, RegionRectanglesGrowOnlyWithinBounds) {
    CRirRectsRgn shape(CRirShapeDesc{});
    // Setting index 3 of an empty list fills up the places before it, hence four rectangles. A
    // negative or huge index is refused instead of growing the list.
    EXPECT_TRUE(shape.SetRectAt(3, {1, 2, 3, 4}));
    EXPECT_EQ(shape.Rects().size(), 4u);
    EXPECT_FALSE(shape.SetRectAt(-1, {}));
    EXPECT_FALSE(shape.SetRectAt(std::numeric_limits<int32_t>::max(), {}));
    shape.SetRects({});
    EXPECT_EQ(shape.Rects().size(), 4u);  // an empty list changes nothing
}

// Supplies a fixed factor and value, so that the scaling can be checked without a real area.
class FixedScaleSource : public IAreaScaleSource {
public:
    FixedScaleSource(int32_t factor, int32_t value) : factor_(factor), value_(value) {}
    int32_t ScaleFactorPerMille() const override { return factor_; }
    int32_t ValueToScale() const override { return value_; }

private:
    int32_t factor_, value_;
};

TEST(PrimitivesTest, ScaledAreaValuesUseAWideProduct) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The result is value * factor / 1000, cut toward zero: -7 * 1500 = -10500 gives -10. In the
    // last row the product 3,000,000,000 exceeds 32 bits although the result fits. 1,000,000,000 *
    // 3000 / 1000 does not fit and is held at kMax.
    const struct {
        int32_t factor, value, expected;
    } cases[] = {{1000, 1234, 1234}, {500, 7, 3}, {1500, -7, -10}, {0, 99, 0},
                 {3000, 1'000'000'000, kMax}, {2000, 1'500'000, 3'000'000}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaledAreaValue(FixedScaleSource(c.factor, c.value)), c.expected) << c.factor << "," << c.value;
}

}  // namespace
}  // namespace vlk
