/*
 * Checks conversion between logical and device coordinates at a resolution of 96 by 96. A
 * descriptor, a scale and an origin are set on one mapping, and points or rectangles then pass
 * through their combined effect. Refused settings show as false and failed conversions as an empty
 * optional. The rounding multiply-and-divide helper is tested by itself at the end.
 */
#include "platform/gfx/mapping.h"

#include <gtest/gtest.h>

namespace plat::gfx {
namespace {

TEST(MappingTest, A4InHundredthsOfAMillimetreAt96DotsIs794By1123Pixels) {
    Mapping mapping(96, 96);
    ASSERT_TRUE(mapping.SetDescriptor(kHundredthMillimetreMapping));
    ASSERT_TRUE(mapping.SetScale({1000, 1000}, {1000, 1000}));
    // 21000 * 96 / 2540 is 793.7 and 29700 * 96 / 2540 is 1122.5, both rounded up. Going back, 794
    // * 2540 / 96 gives 21008, so a round trip is exact only to about half a pixel.
    EXPECT_EQ(mapping.LogicalToDevice(Point{21000, 29700}), (Point{794, 1123}));
    EXPECT_EQ(mapping.DeviceToLogical(Point{794, 1123}), (Point{21008, 29713}));
}

TEST(MappingTest, ScaleAndOriginApplyOnTopOfTheDescriptor) {
    Mapping mapping(96, 96);
    ASSERT_TRUE(mapping.SetScale({500, 1000}, {2000, 1000}));
    mapping.SetOrigin(Point{10, -20});
    // The origin is added after scaling: 100 * 500 / 1000 + 10 = 60 and 100 * 2000 / 1000 - 20 =
    // 180.
    EXPECT_EQ(mapping.LogicalToDevice(Point{100, 100}), (Point{60, 180}));
    EXPECT_EQ(mapping.DeviceToLogical(Point{60, 180}), (Point{100, 100}));
}

TEST(MappingTest, RefusesValuesThatCouldDivideByZeroOrOverflow) {
    Mapping mapping(96, 96);
    EXPECT_FALSE(mapping.SetScale({0, 1000}, {1000, 1000}));
    EXPECT_FALSE(mapping.SetScale({1000, 0}, {1000, 1000}));
    EXPECT_FALSE(mapping.SetScale({-5, 1000}, {1000, 1000}));
    EXPECT_FALSE(mapping.SetDescriptor({100, 0, 100, 1, kMappingUnitMillimetre, 0, 0, 0}));
    EXPECT_FALSE(mapping.SetDescriptor({100, 1, 100, 1, 2, 0, 0, 0}));
    EXPECT_FALSE(mapping.SetResolution(0, 96));
    EXPECT_EQ(mapping.LogicalToDevice(Point{1, 1}), (Point{1, 1}));  // refused values changed nothing

    ASSERT_TRUE(mapping.SetScale({kMaxMappingTerm, 1}, {kMaxMappingTerm, 1}));
    // A large scale is accepted when set; the overflow is reported by the conversion.
    EXPECT_FALSE(mapping.LogicalToDevice(Point{INT32_MAX, 0}).has_value());

    ASSERT_TRUE(mapping.SetDescriptor(MappingDescriptor{}));  // all zero: no conversion at all
    EXPECT_FALSE(mapping.LogicalToDevice(Point{1, 1}).has_value());
    EXPECT_FALSE(mapping.DeviceToLogical(Point{1, 1}).has_value());
}

TEST(MappingTest, MirroredAxisGivesNormalisedRectangles) {
    Mapping mapping(96, 96);
    ASSERT_TRUE(mapping.SetDescriptor({-1, 1, 1, 1, kMappingUnitPixel, 0, 0, 0}));
    mapping.SetOrigin(Point{100, 0});
    // Mirroring sends x = 10 to 90 and x = 30 to 70, so left and right must be swapped to keep
    // left below right.
    EXPECT_EQ(mapping.LogicalToDevice(Rect{10, 5, 30, 15}), (Rect{70, 5, 90, 15}));
}

TEST(MappingTest, MultiplyDivideRoundsHalfAwayFromZero) {
    struct Case {
        int64_t value, numerator, denominator;
        std::optional<int32_t> expected;
    };
    // The last two cases differ: one product exceeds 64 bits, the other result merely exceeds 32.
    const Case cases[] = {
        {5, 1, 2, 3}, {-5, 1, 2, -3}, {4, 1, 3, 1}, {7, 1, 0, std::nullopt},
        {INT64_MAX, 2, 1, std::nullopt}, {int64_t{INT32_MAX} + 1, 1, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiplyDivideRounded(c.value, c.numerator, c.denominator), c.expected) << c.value;
}

}  // namespace
}  // namespace plat::gfx
