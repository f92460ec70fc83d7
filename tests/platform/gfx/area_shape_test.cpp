/*
 * Pins down how AreaShape is built and queried. Its factories return a value that tests false when
 * the figure has no area, so each test asserts the shape before it dereferences it. Contains is
 * then probed with single points, and CoverInBand with a band and a clip rectangle, giving the
 * bounding rectangle of the covered part or nothing. The last test repeats this at the ends of the
 * 32-bit range, where coordinate differences no longer fit in 32 bits.
 */
#include "platform/gfx/area_shape.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace plat::gfx {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(AreaShapeTest, ShapesWithoutAreaAreRefused) {
    // The third polygon has four distinct points, but they lie on one line and the last doubles
    // back, so a count of points alone would let it through.
    const std::vector<std::vector<Point>> polygons = {
        {},
        {{0, 0}, {10, 10}},
        {{0, 0}, {10, 10}, {20, 20}, {-5, -5}},
        {{3, 3}, {3, 3}, {3, 3}},
        std::vector<Point>(AreaShape::kMaxPolygonPoints + 1, Point{1, 2}),
    };
    for (const auto& points : polygons) EXPECT_FALSE(AreaShape::MakePolygon(points)) << points.size();
    EXPECT_FALSE(AreaShape::MakeRectangle({10, 10, 10, 20}));
    // The top, 30, lies below the bottom, 20: reversed edges are refused, not swapped into order.
    EXPECT_FALSE(AreaShape::MakeRectangle({10, 30, 20, 20}));
    EXPECT_FALSE(AreaShape::MakeEllipse({0, 0}, 0, 5));
    EXPECT_FALSE(AreaShape::MakeEllipse({0, 0}, 5, -1));
}

TEST(AreaShapeTest, PolygonContainsByTheEvenOddRule) {
    // A five-pointed star drawn in one stroke: its centre is crossed twice, so it lies outside.
    const Point star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const auto shape = AreaShape::MakePolygon(star);
    ASSERT_TRUE(shape);
    // On row 50 the star's edges cross at x of about 23, 34, 66 and 77. Two of them lie to the
    // right of 50, an even number, so the centre is outside.
    EXPECT_FALSE(shape->Contains({50, 50}));
    EXPECT_TRUE(shape->Contains({50, 10}));   // upper point
    // Row 37 has crossings near 5, 38, 62 and 95; three lie to the right of 10, so the point is
    // inside.
    EXPECT_TRUE(shape->Contains({10, 37}));   // left point
    EXPECT_FALSE(shape->Contains({5, 80}));
    EXPECT_FALSE(shape->Contains({200, 35}));

    // A concave L: the notch is outside.
    const Point ell[] = {{0, 0}, {10, 0}, {10, 30}, {30, 30}, {30, 40}, {0, 40}};
    const auto l = AreaShape::MakePolygon(ell);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->Contains({5, 5}));
    EXPECT_TRUE(l->Contains({25, 35}));
    EXPECT_FALSE(l->Contains({25, 10}));
}

TEST(AreaShapeTest, BandCoverIsTheBoundsOfTheCoveredPart) {
    // The slanted edge is x = y, so row y is covered from 0 to y. In the band 40 to 60 the widest
    // reach is at the bottom, which gives a right edge of 60.
    const Point triangle[] = {{0, 0}, {100, 100}, {0, 100}};
    const auto shape = AreaShape::MakePolygon(triangle);
    ASSERT_TRUE(shape);
    const Rect all{kMin, kMin, kMax, kMax};
    struct Case {
        Rect band;
        std::optional<Rect> cover;
    };
    const Case cases[] = {
        {{-50, 40, 500, 60}, Rect{0, 40, 60, 60}},
        {{-50, 90, 500, 200}, Rect{0, 90, 100, 100}},
        {{20, 40, 30, 60}, Rect{20, 40, 30, 60}},      // band narrower than the shape
        {{-50, 100, 500, 120}, std::nullopt},          // touches the bottom edge only
        {{-50, -20, 500, 0}, std::nullopt},            // touches the top corner only
        {{70, 10, 90, 30}, std::nullopt},              // beside the slanted edge
        {{0, 10, 0, 30}, std::nullopt},                // empty band
    };
    for (const Case& c : cases) EXPECT_EQ(shape->CoverInBand(c.band, all), c.cover) << c.band.left << "," << c.band.top;
    // The clip cuts the band to rows 40 to 50, where the slanted edge reaches only x 50.
    EXPECT_EQ(shape->CoverInBand({-50, 40, 500, 60}, {0, 0, 50, 50}), (Rect{0, 40, 50, 50}));
}

TEST(AreaShapeTest, RectanglesAndEllipses) {
    const auto rect = AreaShape::MakeRectangle({10, 10, 40, 20});
    ASSERT_TRUE(rect);
    // Rectangles are half-open: the left and top edges belong to them, while x 40, the right edge,
    // does not.
    EXPECT_TRUE(rect->Contains({10, 10}));
    EXPECT_FALSE(rect->Contains({40, 15}));
    EXPECT_EQ(rect->CoverInBand({0, 15, 100, 30}, {0, 0, 100, 100}), (Rect{10, 15, 40, 20}));

    const auto ellipse = AreaShape::MakeEllipse({100, 100}, 50, 20);
    ASSERT_TRUE(ellipse);
    // An ellipse includes its outline: 50/50 squared is exactly 1, and one pixel further is out.
    EXPECT_TRUE(ellipse->Contains({150, 100}));
    EXPECT_FALSE(ellipse->Contains({151, 100}));
    EXPECT_TRUE(ellipse->Contains({100, 80}));
    EXPECT_FALSE(ellipse->Contains({140, 115}));
    const Rect all{kMin, kMin, kMax, kMax};
    EXPECT_EQ(ellipse->CoverInBand({0, 90, 300, 110}, all), (Rect{50, 90, 150, 110}));
    // Band of the lower half from y 110: widest at its top row, where (dy / ry)² is 1/4.
    EXPECT_EQ(ellipse->CoverInBand({0, 110, 300, 130}, all), (Rect{56, 110, 144, 120}));
    EXPECT_FALSE(ellipse->CoverInBand({0, 120, 300, 130}, all));
}

TEST(AreaShapeTest, ExtremeCoordinatesNeitherOverflowNorMiss) {
    // The sides are 2^32 - 1 long, and a product of two such lengths exceeds the signed 64-bit
    // range, so the inside test needs wider or otherwise careful arithmetic.
    const Point wide[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
    const auto shape = AreaShape::MakePolygon(wide);
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->Contains({0, 0}));
    EXPECT_TRUE(shape->Contains({kMin, kMin}));
    EXPECT_FALSE(shape->Contains({kMax, 0}));
    const Rect all{kMin, kMin, kMax, kMax};
    EXPECT_EQ(shape->CoverInBand({kMin, -10, kMax, 10}, all), (Rect{kMin, -10, kMax, 10}));

    // Near x 0 the two long edges are only about half a pixel apart, so the point (0, 5) is
    // clearly outside while the band around row 0 still meets the sliver.
    const Point sliver[] = {{kMin, kMin}, {kMax, kMax - 1}, {kMax, kMax}};
    const auto thin = AreaShape::MakePolygon(sliver);
    ASSERT_TRUE(thin);
    EXPECT_FALSE(thin->Contains({0, 5}));
    EXPECT_TRUE(thin->CoverInBand({kMin, -1, kMax, 1}, all));

    const auto ellipse = AreaShape::MakeEllipse({kMax, kMin}, kMax, kMax);
    ASSERT_TRUE(ellipse);
    EXPECT_TRUE(ellipse->Contains({kMax, kMin}));
    // The distance from the centre is kMax, exactly the radius, so this point is on the outline
    // and counts as inside.
    EXPECT_TRUE(ellipse->Contains({0, kMin}));
    EXPECT_FALSE(ellipse->Contains({kMin, kMax}));
}

}  // namespace
}  // namespace plat::gfx
