// The image setup object over a real tile: its members address the image block (ImageSetup)
// or the print block (PrintSetup) alone, the paper spaces, the pages side by side, the grid
// object it makes, and a change that rebuilds the tile's panes.

#include "control/automation/document/image_setup.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/pane_manager.h"
#include "tests/control/automation/document/pane_setup_fixture.h"

namespace automation_test {
namespace {

using vlk::CImageSettings;
using vlk::CViewSettings;
using vlk::test::Bool;
using vlk::test::Double;
using vlk::test::Long;

using ImageSetupTest = PaneSetupTest;

struct ImageSwitchCase {
    const char16_t* name;
    uint32_t (*word)(const CImageSettings&);
    uint32_t bits;  // every bit the put sets or clears
};

uint32_t Deco(const CImageSettings& b) { return b.pageDeco; }
uint32_t Marks(const CImageSettings& b) { return b.markFlags; }
uint32_t Lines(const CImageSettings& b) { return b.lineFlags; }
uint32_t ImageFlags(const CImageSettings& b) { return b.imageFlags; }
uint32_t OleFrame(const CImageSettings& b) { return b.oleFrame.flags; }
uint32_t AtlasFrame(const CImageSettings& b) { return b.atlasFrame.flags; }
uint32_t LayoutFrame(const CImageSettings& b) { return b.layoutFrame.flags; }
uint32_t InsertFrame(const CImageSettings& b) { return b.insertFrame.flags; }

// Each switch of one setup changes its block and leaves the other block as it was.
TEST_F(ImageSetupTest, EachSwitchIsItsBitsOfItsOwnBlockAlone) {
    const ImageSwitchCase cases[] = {
        {u"DisplayMarginLine", Deco, 0x11},         {u"DisplayTombo", Deco, 0x42},
        {u"DisplayFrameLink", Deco, 0x1000},        {u"DisplayNullKeisen", Marks, 0x80000},
        {u"DisplayVRuler", Marks, 0x4},             {u"DisplayHRuler", Marks, 0x8},
        {u"DisplayBetweenLine", Lines, 0x2},        {u"DisplayMarginArea", ImageFlags, 0x2},
        {u"ActivateOLEFrame", ImageFlags, 0x10},    {u"DisplayOLEFrame", OleFrame, 0x1},
        {u"DisplayOLEFrameLine", OleFrame, 0x4},    {u"DisplayAtlasFrame", AtlasFrame, 0x1},
        {u"DisplayLayoutFrame", LayoutFrame, 0x1},  {u"DisplayLayoutFrameLine", LayoutFrame, 0x4},
        {u"DisplayInsertFrame", InsertFrame, 0x1},  {u"DisplayInsertFrameLine", InsertFrame, 0x4},
    };
    for (const bool print : {false, true}) {
        kelto::CDispatchPart& setup = print ? Print() : Image();
        const auto own = [&]() -> const CImageSettings& { return print ? Tile().Print() : Tile().Image(); };
        const auto other = [&]() -> const CImageSettings& { return print ? Tile().Image() : Tile().Print(); };
        for (const ImageSwitchCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (print ? "print " : "image ") << NameOf(c.name));
            const uint32_t otherBefore = c.word(other());
            for (const bool on : {true, false, true}) {
                Put(setup, c.name, {Bool(on)});
                EXPECT_EQ(c.word(own()) & c.bits, on ? c.bits : 0u);
                EXPECT_EQ(Get(setup, c.name).ToLong() != 0, on);
            }
            EXPECT_EQ(c.word(other()), otherBefore);
        }
    }
}

// Margin lines and crop marks keep both of their pens; patterns are shown one above the held.
TEST_F(ImageSetupTest, PenMembersSetBothPensOfTheirBlock) {
    const int32_t imageUnit = Tile().Image().rulerUnit;
    Put(Image(), u"MarginLinePattern", {Long(3)});
    Put(Image(), u"MarginLineColor", {Long(0x0000FF)});
    Put(Print(), u"TomboPattern", {Long(4)});
    Put(Print(), u"TomboColor", {Long(0x00FF00)});
    EXPECT_EQ(Get(Image(), u"MarginLinePattern").ToLong(), 3);
    EXPECT_EQ(Tile().Image().marginLine.pattern, 2);
    EXPECT_EQ(Tile().Image().marginLine2.pattern, 2);
    EXPECT_EQ(Tile().Image().marginLine2.color, 0x0000FFu);
    EXPECT_EQ(Get(Print(), u"TomboPattern").ToLong(), 4);
    EXPECT_EQ(Tile().Print().tombo2.pattern, 3);
    EXPECT_EQ(Tile().Print().tombo2.color, 0x00FF00u);
    EXPECT_EQ(Get(Print(), u"TomboColor").ToLong(), 0x00FF00);
    // Each setup's block alone.
    EXPECT_EQ(Tile().Print().marginLine.pattern, 0);
    EXPECT_EQ(Tile().Image().tombo.pattern, 0);

    Put(Print(), u"NullKeisenColor", {Long(0x010203)});
    Put(Print(), u"RulerUnit", {Long(3)});
    Put(Print(), u"BetweenLineColor", {Long(0x040506)});
    EXPECT_EQ(Tile().Print().nullKeisenColor, 0x010203u);
    EXPECT_EQ(Tile().Print().rulerUnit, 2);
    EXPECT_EQ(Get(Print(), u"RulerUnit").ToLong(), 3);
    EXPECT_EQ(Tile().Print().betweenLineColor, 0x040506u);
    EXPECT_EQ(Tile().Image().rulerUnit, imageUnit);
}

// Paper spaces are held in 1/40 mm and put in whole millimetres, the other space kept.
TEST_F(ImageSetupTest, PaperSpacesKeepWholeMillimetres) {
    Put(Image(), u"VPaperSpace", {Double(2.9)});
    EXPECT_EQ(Tile().Image().vPaperSpace, 80);
    EXPECT_EQ(Tile().Image().hPaperSpace, 250);
    EXPECT_DOUBLE_EQ(Get(Image(), u"VPaperSpace").ToDouble(), 2.0);
    EXPECT_DOUBLE_EQ(Get(Image(), u"HPaperSpace").ToDouble(), 6.25);
    Put(Print(), u"HPaperSpace", {Double(-1.5)});
    EXPECT_EQ(Tile().Print().hPaperSpace, -40);
    Put(Print(), u"HPaperSpace", {Double(1e300)});
    EXPECT_EQ(Tile().Print().hPaperSpace, INT32_MAX);
    EXPECT_EQ(Tile().Image().hPaperSpace, 250);
}

TEST_F(ImageSetupTest, PagesSideBySideReachEveryPaneOfTheirBlock) {
    Put(Image(), u"MultiPageNumber", {Long(3)});
    EXPECT_EQ(Get(Image(), u"MultiPageNumber").ToLong(), 3);
    EXPECT_EQ(Manager().GetDefaultViewSettings()->Image().multiPageNumber, 3);
    EXPECT_EQ(Tile().Print().multiPageNumber, 1);
    Put(Print(), u"MultiPageNumber", {Long(-4)});
    EXPECT_EQ(Get(Print(), u"MultiPageNumber").ToLong(), 1);
    Put(Print(), u"MultiPageNumber", {Long(2)});
    EXPECT_EQ(Tile().Print().multiPageNumber, 2);
    EXPECT_EQ(Tile().Image().multiPageNumber, 3);
}

// Hiding the rulers of the shown view rebuilds the tile without them; the grid's display is
// one switch for every view.
TEST_F(ImageSetupTest, APutLaysTheTileOutAgainAsTheChangeRequires) {
    ASSERT_EQ(Tile().GetScreenType(), vlk::kScreenImage);
    ASSERT_NE(FirstTile().GetPane(vlk::kPaneHRuler), nullptr);
    ASSERT_NE(FirstTile().GetPane(vlk::kPaneVRuler), nullptr);
    Put(Print(), u"DisplayHRuler", {Bool(false)});  // not the block shown
    EXPECT_NE(FirstTile().GetPane(vlk::kPaneHRuler), nullptr);
    Put(Image(), u"DisplayHRuler", {Bool(false)});
    Put(Image(), u"DisplayVRuler", {Bool(false)});
    EXPECT_EQ(FirstTile().GetPane(vlk::kPaneHRuler), nullptr);
    EXPECT_EQ(FirstTile().GetPane(vlk::kPaneVRuler), nullptr);
    Put(Image(), u"DisplayHRuler", {Bool(true)});
    EXPECT_NE(FirstTile().GetPane(vlk::kPaneHRuler), nullptr);

    Put(Print(), u"DisplayGrid", {Bool(true)});
    EXPECT_EQ(Tile().Grid().display, 1);
    EXPECT_NE(Get(Image(), u"DisplayGrid").ToLong(), 0);
}

// One grid object per image setup, its Parent the setup; the print setup's grid is the same
// grid of the pane's settings.
TEST_F(ImageSetupTest, TheGridIsMadeOnceAndSharedByBothViews) {
    kelto::CDispatchPart* grid = &Grid(Image());
    EXPECT_EQ(&Grid(Image()), grid);
    EXPECT_EQ(Get(*grid, u"Parent").object, imageRef.Get());
    Put(Grid(Print()), u"Pattern", {Long(3)});
    EXPECT_EQ(Get(*grid, u"Pattern").ToLong(), 3);
    EXPECT_EQ(Tile().Grid().pattern, 2);

    // The setup going away leaves a grid a host keeps without a Parent.
    const plat::ComPtr<kelto::CDispatchPart> kept(grid);
    gridHolder.Clear();
    imageRef.Reset();
    EXPECT_TRUE(Get(*kept, u"Parent").empty);
    EXPECT_EQ(Get(*kept, u"Pattern").ToLong(), 3);
}

}  // namespace
}  // namespace automation_test
