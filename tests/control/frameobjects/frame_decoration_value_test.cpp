/*
 * Checks how a frame's border and outline turn into one macro array and back. The array holds the
 * border elements at 0 to 29, the outline kind at 30, its second word at 31, five outline values
 * at 32 to 36, and then the x and y coordinates of the points. The tests start from Sample, encode
 * it, change single slots and decode the result into other objects, comparing what was taken, kept
 * or cleared. Decoding has two modes, a property write and a change write, which differ in how
 * much of the outline they replace.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/frameobjects/frame_decoration_value.h"

namespace vlk {
namespace {

using kelto::CMacroValue;

// A border whose element e holds 100 + e (the lengths 1.00 mm + e hundredths), a polygon outline
// of three points.
void Sample(CFrameBorder& border, CFrameOutline& outline) {
    CFrameBorder::Elements elements{};
    for (size_t e = 0; e < elements.size(); ++e) elements[e] = static_cast<int32_t>(100 + e);
    // These nine elements hold 1 or 0 in place of 100 + e: 18 holds 1, 19 holds 0, and so on up to
    // 26, which holds 1.
    for (size_t e = 18; e <= 26; ++e) elements[e] = e % 2 == 0 ? 1 : 0;
    SetBorderElements(border, elements);
    // This word and word2 have no element of their own in the array. They get values other than
    // zero so that the tests can tell a kept word from a cleared one.
    border.backgroundPresent = 1;
    border.word2 = 7;
    border.fineUnit = 1;
    outline.kind = CFrameOutline::kPolygon;
    outline.secondWord = 9;
    // The last of the five values is the point count, 3 here, which PointsInUse reports for a
    // polygon.
    outline.values = {1, 2, 3, 4, 3};
    // These do not travel in the array, so a decoded outline does not get them back.
    outline.unstored = {5, 6, 7};
    // The points are (10, -10), (20, -20) and (30, -30). With opposite signs, a mix-up of x and y
    // shows at once.
    for (int32_t i = 0; i < 3; ++i) outline.points[static_cast<size_t>(i)] = {10 * (i + 1), -10 * (i + 1)};
    outline.points[3] = {99, 99};  // past the count: not part of the value
}

// Find is dereferenced directly, so i must be an element the array has.
int32_t Long(const kelto::MacroArray& array, int32_t i) { return array.Find(i)->ToLong(); }

TEST(DecorationValue, EncodesTheBorderByElementAndTheOutlinePoints) {
    CFrameBorder border;
    CFrameOutline outline;
    Sample(border, outline);
    CMacroValue value;
    EncodeDecoration(border, outline, value);
    const kelto::MacroArray& array = *value.GetArray();
    // 30 border elements, 2 outline words, 5 values and 2 coordinates for each of 3 points make
    // 43.
    ASSERT_EQ(array.Count(), 43u);
    // The first 13 elements go out as doubles in whole units: element 12 is stored as 112 and read
    // as 1.12. From 13 on, the stored number goes out as a long.
    for (int32_t e = 0; e < 13; ++e) {
        EXPECT_EQ(array.Find(e)->GetType(), kelto::macro_type::kDouble) << e;
        EXPECT_DOUBLE_EQ(array.Find(e)->ToDouble(), (100 + e) / 100.0) << e;
    }
    EXPECT_EQ(array.Find(13)->GetType(), kelto::macro_type::kLong);
    EXPECT_EQ(Long(array, 15), 115);
    EXPECT_EQ(Long(array, 18), 1);
    EXPECT_EQ(Long(array, 19), 0);
    EXPECT_EQ(Long(array, 29), 129);
    EXPECT_EQ(Long(array, 30), CFrameOutline::kPolygon);
    EXPECT_EQ(Long(array, 31), 9);
    EXPECT_EQ(Long(array, 36), 3);
    // The x coordinates of all the points come first, at 37 to 39, and the y coordinates follow at
    // 40 to 42. The place where y starts therefore moves with the point count.
    EXPECT_EQ(Long(array, 37), 10);
    EXPECT_EQ(Long(array, 39), 30);
    EXPECT_EQ(Long(array, 40), -10);
    EXPECT_EQ(Long(array, 42), -30);
}

TEST(DecorationValue, PropertyWriteReplacesTheOutlineAndSetsTheBorderWords) {
    CFrameBorder border;
    CFrameOutline outline;
    Sample(border, outline);
    CMacroValue value;
    EncodeDecoration(border, outline, value);
    value.GetArray()->Slot(0).SetDouble(2.349);  // 234 hundredths, truncated
    value.GetArray()->Slot(31).SetLong(4);

    CFrameBorder written;
    CFrameOutline wrapped;
    // A leftover beyond the three points to be written, there to show that the write clears it.
    wrapped.points[5] = {1, 1};
    DecodeDecoration(written, wrapped, value, DecorationWrite::kProperty);
    EXPECT_EQ(GetBorderElements(written)[0], 234);
    EXPECT_EQ(GetBorderElements(written)[29], 129);
    EXPECT_EQ(written.backgroundPresent, 0);
    EXPECT_EQ(written.word2, 0);
    // A border word follows the outline: word3 receives the outline kind from element 30.
    EXPECT_EQ(written.word3, CFrameOutline::kPolygon);
    EXPECT_EQ(written.fineUnit, 1);
    EXPECT_EQ(wrapped.secondWord, 4);
    EXPECT_EQ(wrapped.PointsInUse(), 3);
    EXPECT_EQ(wrapped.points[2], (plat::gfx::Point{30, -30}));
    EXPECT_EQ(wrapped.points[5], (plat::gfx::Point{})) << "the points past the count are cleared";
    EXPECT_EQ(wrapped.unstored[0], 0u);
}

// The array has no background element: a write, in either mode, leaves the background-present
// word as it was, so writing back the value just read keeps the background.
TEST(DecorationValue, AWriteKeepsTheBackgroundPresentWord) {
    CFrameBorder border;
    CFrameOutline outline;
    Sample(border, outline);
    CMacroValue value;
    EncodeDecoration(border, outline, value);
    for (const DecorationWrite mode : {DecorationWrite::kProperty, DecorationWrite::kChange}) {
        // 0x8001 shows that the word is kept whole and not reduced to 0 or 1.
        for (const uint16_t present : {uint16_t{0}, uint16_t{1}, uint16_t{0x8001}}) {
            CFrameBorder written = border;
            written.backgroundPresent = present;
            CFrameOutline wrapped = outline;
            DecodeDecoration(written, wrapped, value, mode);
            EXPECT_EQ(written.backgroundPresent, present) << static_cast<int>(mode);
            // word2 starts at 7 from Sample, so a zero here proves that both modes clear it.
            EXPECT_EQ(written.word2, 0) << static_cast<int>(mode);
            EXPECT_EQ(GetBorderElements(written), GetBorderElements(border)) << static_cast<int>(mode);
        }
    }
}

TEST(DecorationValue, AnArrayNumberedFromOneReadsInItsOrder) {
    CFrameBorder border;
    CFrameOutline outline;
    Sample(border, outline);
    CMacroValue zeroBased;
    EncodeDecoration(border, outline, zeroBased);
    CMacroValue oneBased;
    oneBased.MakeArray();
    // Element i moves to key i + 1, so the keys run from 1 to 43. ToLong drops the fractions of
    // the first 13 elements, 1.12 becoming 1, which is why the checks below look at later ones.
    for (int32_t i = 0; i < 43; ++i) oneBased.GetArray()->Slot(i + 1).SetLong(zeroBased.GetArray()->Find(i)->ToLong());
    oneBased.GetArray()->Slot(std::u16string(u"name")).SetLong(5);  // a named element is no number

    CFrameBorder written;
    CFrameOutline wrapped;
    DecodeDecoration(written, wrapped, oneBased, DecorationWrite::kProperty);
    // Read from key 14: elements count by their position in the array and not by the key itself.
    EXPECT_EQ(GetBorderElements(written)[13], 113);
    EXPECT_EQ(wrapped.PointsInUse(), 3);
    EXPECT_EQ(wrapped.points[2], (plat::gfx::Point{30, -30}));
}

TEST(DecorationValue, ChangeWriteTakesWhatTheOutlineKindUses) {
    CFrameBorder border;
    CFrameOutline outline;
    Sample(border, outline);
    CMacroValue value;
    EncodeDecoration(border, outline, value);
    value.GetArray()->Slot(31).SetLong(44);

    // Kind 2: the points, not the second word.
    CFrameOutline polygon;
    // Neither Sample's 9 nor the array's 44, so an overwrite from either source would show.
    polygon.secondWord = 8;
    DecodeDecoration(border, polygon, value, DecorationWrite::kChange);
    EXPECT_EQ(polygon.secondWord, 8);
    EXPECT_EQ(polygon.points[0], (plat::gfx::Point{10, -10}));

    // Kind 1: the second word alone.
    value.GetArray()->Slot(30).SetLong(1);
    CFrameOutline second;
    // A marker in a field that the array also fills, to show that kind 1 leaves the values alone.
    second.values[0] = 77;
    DecodeDecoration(border, second, value, DecorationWrite::kChange);
    EXPECT_EQ(second.kind, 1);
    EXPECT_EQ(second.secondWord, 44);
    EXPECT_EQ(second.values[0], 77);
    EXPECT_EQ(second.points[0], (plat::gfx::Point{}));
}

TEST(DecorationValue, BadArraysRaiseAndChangeNothing) {
    CFrameBorder border;
    CFrameOutline outline;
    Sample(border, outline);
    CMacroValue good;
    EncodeDecoration(border, outline, good);

    CMacroValue notArray;
    notArray.SetLong(1);
    CMacroValue tooManyPoints;
    EncodeDecoration(border, outline, tooManyPoints);
    tooManyPoints.GetArray()->Slot(36).SetLong(105);
    CMacroValue negativeCount;
    EncodeDecoration(border, outline, negativeCount);
    negativeCount.GetArray()->Slot(36).SetLong(-1);
    CMacroValue pointsMissing;
    EncodeDecoration(border, outline, pointsMissing);
    // A count of 4 needs eight coordinates, at 37 to 44, while the array ends at 42.
    pointsMissing.GetArray()->Slot(36).SetLong(4);  // four points, three given

    for (const CMacroValue* bad : {&notArray, &tooManyPoints, &negativeCount, &pointsMissing}) {
        CFrameBorder keptBorder = border;
        CFrameOutline keptOutline;
        keptOutline.secondWord = 5;
        EXPECT_THROW(DecodeDecoration(keptBorder, keptOutline, *bad, DecorationWrite::kProperty), kelto::CMacroException);
        EXPECT_EQ(keptBorder.backgroundPresent, 1);
        // The array carries 9 as the second word, so a 5 here means the exception came before the
        // outline was touched.
        EXPECT_EQ(keptOutline.secondWord, 5);
    }

    // Elements past the points are ignored.
    good.GetArray()->Slot(60).SetLong(1);
    CFrameOutline taken;
    DecodeDecoration(border, taken, good, DecorationWrite::kProperty);
    EXPECT_EQ(taken.PointsInUse(), 3);
}

}  // namespace
}  // namespace vlk
