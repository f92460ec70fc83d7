// The ruler's arithmetic without windows: the scale's steps at a zoom, the numbers it shows,
// the indent markers of a paragraph, the snapping of a dragged marker and the indent record a
// drop writes.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/window/sheets/ruler_markers.h"
#include "control/window/sheets/ruler_pixels.h"
#include "control/window/sheets/ruler_scale.h"

namespace vlk {
namespace {

// Pixels of a length at a zoom given as pixels per 100 layout units (a millimetre).
CRulerScale::PixelsOf PixelsPerMillimetre(int32_t pixels) {
    return [pixels](int32_t units) { return static_cast<int32_t>(int64_t{units} * pixels / 100); };
}

TEST(RulerScaleTest, MinorTicksStayMoreThanFourPixelsApart) {
    struct Case {
        int32_t unit;
        int32_t pixelsPerMillimetre;
        int32_t minor, middle, label;
    };
    const Case cases[] = {
        {ruler_unit::kMillimetre, 5, 1, 5, 10},    // 5 pixels a millimetre: millimetre ticks
        {ruler_unit::kMillimetre, 4, 2, 10, 10},   // 4 pixels is not more than 4: every second
        {ruler_unit::kMillimetre, 1, 5, 50, 50},
        {ruler_unit::kMillimetre, 0, 5000, 50000, 50000},  // nothing is long enough
        {ruler_unit::kPoint, 20, 1, 5, 10},        // a point is 7 pixels
        {ruler_unit::kInch, 5, 1, 4, 8},           // an eighth of an inch is 15 pixels
        {ruler_unit::kInch, 1, 2, 8, 16},          // an eighth is 3 pixels, a quarter 6
    };
    for (const Case& c : cases) {
        CRulerScale scale;
        static_cast<void>(scale.Recompute(c.unit, 0, false, PixelsPerMillimetre(c.pixelsPerMillimetre)));
        EXPECT_EQ(scale.GetMinorCount(), c.minor) << "unit " << c.unit << " at " << c.pixelsPerMillimetre;
        EXPECT_EQ(scale.GetMiddleCount(), c.middle) << "unit " << c.unit << " at " << c.pixelsPerMillimetre;
        EXPECT_EQ(scale.GetLabelCount(), c.label) << "unit " << c.unit << " at " << c.pixelsPerMillimetre;
    }
}

TEST(RulerScaleTest, CharacterUnitCountsPitchesAndNeedsOne) {
    CRulerScale scale;
    // A pitch of 3.5 mm: every pitch a minor tick; the vertical ruler numbers every fifth.
    EXPECT_TRUE(scale.Recompute(ruler_unit::kCharacter, 3500, true, PixelsPerMillimetre(4)));
    EXPECT_EQ(scale.MinorLength(), 3500);
    EXPECT_EQ(scale.GetLabelCount(), 5);
    static_cast<void>(scale.Recompute(ruler_unit::kCharacter, 3500, false, PixelsPerMillimetre(4)));
    EXPECT_EQ(scale.GetLabelCount(), 10);
    // Without a pitch the scale has no length: no tick is ever drawn from it.
    static_cast<void>(scale.Recompute(ruler_unit::kCharacter, 0, false, PixelsPerMillimetre(4)));
    EXPECT_EQ(scale.MinorLength(), 0);
    EXPECT_EQ(scale.LabelValue(123456), 0);
    // The same unit and zoom again change nothing.
    EXPECT_FALSE(scale.Recompute(ruler_unit::kCharacter, 0, false, PixelsPerMillimetre(4)));
}

TEST(RulerScaleTest, InchLabelsCountWholeInches) {
    CRulerScale scale;
    static_cast<void>(scale.Recompute(ruler_unit::kInch, 0, false, PixelsPerMillimetre(5)));
    EXPECT_EQ(scale.LabelValue(25400), 1);
    EXPECT_EQ(scale.LabelValue(25400 * 3 + 3175), 3);
    static_cast<void>(scale.Recompute(ruler_unit::kMillimetre, 0, false, PixelsPerMillimetre(5)));
    EXPECT_EQ(scale.LabelValue(25400), 25);
}

TEST(RulerLabelTest, NumbersFromAThousandAreLeftOutAndDigitsStandBesideTheTick) {
    EXPECT_TRUE(LabelPixels(1000, 50, 7, false).empty());
    EXPECT_TRUE(LabelPixels(-1, 50, 7, false).empty());
    ASSERT_FALSE(LabelPixels(999, 50, 7, false).empty());
    struct Case {
        int64_t value;
        int32_t left;  // the leftmost pixel of the upright number
        int32_t right;
    };
    // "1" lies 2 pixels before the tick; two digits start on it and grow leftward.
    const Case cases[] = {{1, 48, 52}, {10, 45, 54}, {100, 43, 57}};
    for (const Case& c : cases) {
        int32_t left = INT32_MAX;
        int32_t right = INT32_MIN;
        for (const plat::gfx::Rect& pixel : LabelPixels(c.value, 50, 7, false)) {
            left = std::min(left, pixel.left);
            right = std::max(right, pixel.right);
            EXPECT_GE(pixel.top, 7);
            EXPECT_LE(pixel.bottom, 7 + kDigitHeight);
        }
        EXPECT_GE(left, c.left) << c.value;
        EXPECT_LE(right, c.right) << c.value;
    }
    // Turned digits of a vertical ruler run downward from 7 pixels above the tick.
    for (const plat::gfx::Rect& pixel : LabelPixels(100, 50, 7, true)) {
        EXPECT_GE(pixel.top, 43);
        EXPECT_LT(pixel.bottom, 60);
        EXPECT_GE(pixel.left, 7);
    }
}

RulerParagraph PitchParagraph() {
    RulerParagraph paragraph;
    paragraph.indentsShown = true;
    paragraph.start = 0;
    paragraph.end = 10000;
    paragraph.pitch = 250;
    paragraph.indentKind = 0;  // pitches
    paragraph.head = 2;
    paragraph.endIndent = 4;
    paragraph.headShift = 6;
    paragraph.endShift = 0;
    return paragraph;
}

TEST(RulerMarkerTest, IndentMarkersStandAtTheParagraphsIndents) {
    const auto markers = IndentMarkers(PitchParagraph(), false);
    const int32_t expected[4] = {2, 6, 40 - 4, 40};
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i].positionKind, ruler_position::kPitches);
        EXPECT_EQ(markers[i].position, expected[i]) << i;
    }
    EXPECT_EQ(MarkerOffset(markers[0], 250), 500);
    RulerParagraph hidden = PitchParagraph();
    hidden.indentsShown = false;
    for (const CRulerMarker& marker : IndentMarkers(hidden, false)) EXPECT_EQ(marker.position, ruler_position::kHidden);
}

TEST(RulerMarkerTest, SnappingFollowsTheUnit) {
    CRulerScale scale;
    static_cast<void>(scale.Recompute(ruler_unit::kMillimetre, 0, false, PixelsPerMillimetre(5)));
    CRulerMarker marker;
    SnapMarker(marker, 1299, scale, 250);  // toward zero to the millimetre
    EXPECT_EQ(marker.positionKind, ruler_position::kAbsolute);
    EXPECT_EQ(marker.position, 1200);
    static_cast<void>(scale.Recompute(ruler_unit::kCharacter, 2500, false, PixelsPerMillimetre(5)));
    SnapMarker(marker, 1299, scale, 250);  // to whole pitches
    EXPECT_EQ(marker.positionKind, ruler_position::kPitches);
    EXPECT_EQ(marker.position, 5);
}

TEST(RulerMarkerTest, ADropWritesEveryIndentInTheDroppedUnit) {
    const RulerParagraph paragraph = PitchParagraph();
    CRulerMarker absolute;
    absolute.positionKind = ruler_position::kAbsolute;
    absolute.position = 1000;
    CRulerMarker pitches;
    pitches.positionKind = ruler_position::kPitches;
    pitches.position = 8;
    struct Case {
        int32_t kind;
        const CRulerMarker* dropped;
        const CRulerMarker* linked;
        CIndentRecord expected;
    };
    const Case cases[] = {
        // Millimetres over a paragraph counted in pitches: the others turn into layout units.
        {ruler_marker::kLowerStart, &absolute, nullptr, {1, 1000, 1000, 1500, 0}},
        {ruler_marker::kLowerStart, &absolute, &absolute, {1, 1000, 1000, 1000, 0}},
        {ruler_marker::kUpperStart, &pitches, nullptr, {0, 2, 4, 8, 0}},
        {ruler_marker::kLowerEnd, &pitches, nullptr, {0, 2, 32, 6, 0}},
        {ruler_marker::kUpperEnd, &absolute, nullptr, {1, 500, 1000, 1500, 9000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndentRecordOfDrop(paragraph, c.kind, *c.dropped, c.linked), c.expected) << "kind " << c.kind;
    }
}

TEST(RulerMarkerTest, TheHitTestTakesKindsInOrderAndTheLowerMarkersOuterPartLinks) {
    RulerMarkerSet markers;
    markers.indents = IndentMarkers(PitchParagraph(), false);
    markers.indents[0].rect = {10, 11, 21, 21};  // lower start
    markers.indents[1].rect = {10, 1, 21, 7};    // upper start
    markers.tabs.push_back(MakeMarker(ruler_marker::kTab, false, false));
    markers.tabs[0].rect = {15, 10, 18, 16};     // overlapping the lower start: the indent wins
    EXPECT_EQ(HitMarker(markers, {16, 12}).kind, ruler_marker::kLowerStart);
    EXPECT_EQ(HitMarker(markers, {16, 3}).kind, ruler_marker::kUpperStart);
    EXPECT_EQ(HitMarker(markers, {16, 10}).kind, ruler_marker::kTab);
    EXPECT_EQ(HitMarker(markers, {40, 10}).kind, ruler_marker::kNone);
    EXPECT_FALSE(GrabsLinkedPartner(markers.indents[0], {16, 17}, false));
    EXPECT_TRUE(GrabsLinkedPartner(markers.indents[0], {16, 18}, false));
}

}  // namespace
}  // namespace vlk
