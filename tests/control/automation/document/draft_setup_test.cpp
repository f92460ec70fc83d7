// The draft setup object over a real tile: each member reads and writes its field of the draft
// block, the zoom codes, the colour types and the members that reach every pane.

#include "control/automation/document/draft_setup.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "control/view/panes/view_settings.h"
#include "control/window/tiles/pane_manager.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"
#include "tests/control/automation/document/pane_setup_fixture.h"

namespace automation_test {
namespace {

using vlk::CViewSettings;
using vlk::test::Bool;
using vlk::test::Long;

using DraftSetupTest = PaneSetupTest;

struct DraftSwitchCase {
    const char16_t* name;
    uint32_t (*word)(const CViewSettings&);
    uint32_t bit;
};

uint32_t DraftFlags(const CViewSettings& s) { return s.Draft().draftFlags; }
uint32_t DraftMarks(const CViewSettings& s) { return s.Draft().markFlags; }
uint32_t DraftLines(const CViewSettings& s) { return s.Draft().lineFlags; }

TEST_F(DraftSetupTest, EachSwitchIsItsBitOfTheDraftBlockAlone) {
    const DraftSwitchCase cases[] = {
        {u"DisplayLinePitch", DraftFlags, 0x1},    {u"DisplayLineNumber", DraftFlags, 0x4},
        {u"DisplayFigureMark", DraftFlags, 0x40},  {u"DisplayPageDivideLine", DraftFlags, 0x20},
        {u"DisplayBetweenLine", DraftLines, 0x2},  {u"DisplayLineAttribute", DraftMarks, 0x4},
        {u"DisplayHRuler", DraftMarks, 0x8},       {u"DisplayCommentLine", DraftMarks, 0x400},
    };
    for (const DraftSwitchCase& c : cases) {
        SCOPED_TRACE(NameOf(c.name));
        const uint32_t imageMarks = Tile().Image().markFlags;
        for (const bool on : {true, false, true}) {
            Put(Draft(), c.name, {Bool(on)});
            EXPECT_EQ((c.word(Tile()) & c.bit) != 0, on);
            EXPECT_EQ(Get(Draft(), c.name).ToLong() != 0, on);
        }
        EXPECT_EQ(Tile().Image().markFlags, imageMarks);
    }
}

TEST_F(DraftSetupTest, UnitsAreShownOneBasedAndNumbersAsHeld) {
    const int32_t imageUnit = Tile().Image().rulerUnit;
    Put(Draft(), u"LinePitchUnit", {Long(3)});
    Put(Draft(), u"RulerUnit", {Long(2)});
    Put(Draft(), u"BetweenLineColor", {Long(0x123456)});
    EXPECT_EQ(Tile().Draft().linePitchUnit, 2);
    EXPECT_EQ(Tile().Draft().rulerUnit, 1);
    EXPECT_EQ(Tile().Draft().betweenLineColor, 0x123456u);
    EXPECT_EQ(Get(Draft(), u"LinePitchUnit").ToLong(), 3);
    EXPECT_EQ(Get(Draft(), u"RulerUnit").ToLong(), 2);
    EXPECT_EQ(Get(Draft(), u"BetweenLineColor").ToLong(), 0x123456);
    // The image block keeps its own ruler unit.
    EXPECT_EQ(Tile().Image().rulerUnit, imageUnit);
}

// Zoom codes of the step tables set their zoom; other codes are kept alone. The two views'
// tables differ.
TEST_F(DraftSetupTest, ZoomCodesSetTheZoomOfTheirView) {
    struct Case {
        bool draft;
        int32_t code;
        int32_t zoom;  // expected after the put; the zoom before is 100
    };
    const Case cases[] = {{true, 102, 66}, {false, 102, 75}, {true, 109, 800}, {false, 109, 100},
                          {true, 100, 25}, {false, 108, 800}, {true, 5, 100}, {false, 50, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.draft ? "draft " : "image ") << c.code);
        kelto::CDispatchPart& setup = c.draft ? Draft() : Image();
        Put(setup, u"Zoom", {Long(100)});
        Put(setup, u"ZoomSpecial", {Long(c.code)});
        EXPECT_EQ(Get(setup, u"ZoomSpecial").ToLong(), c.code);
        EXPECT_EQ(Get(setup, u"Zoom").ToLong(), c.zoom);
        EXPECT_EQ((c.draft ? Tile().Draft().zoom : Tile().Image().zoom), c.zoom);
    }
    // The image zoom put makes the zoom a zoom of its own; a zoom out of range is held to it.
    Put(Image(), u"Zoom", {Long(120)});
    EXPECT_EQ(Tile().Image().zoomSpecial, 0);
    Put(Draft(), u"Zoom", {Long(5000)});
    EXPECT_EQ(Get(Draft(), u"Zoom").ToLong(), 800);
    Put(Image(), u"Zoom", {Long(-3)});
    EXPECT_EQ(Get(Image(), u"Zoom").ToLong(), 100);
}

// A zoom put with a Type other than 1 holds the tile while it changes: the change is there and
// the tile is let go after it.
TEST_F(DraftSetupTest, AZoomPutWithATypeLetsTheTileGoAfterTheChange) {
    for (const int32_t type : {1, 2}) {
        Put(Image(), u"Zoom", {Long(type), Long(150 + type)});
        EXPECT_EQ(Tile().Image().zoom, 150 + type);
        Put(Draft(), u"ZoomSpecial", {Long(type), Long(104)});
        EXPECT_EQ(Tile().Draft().zoom, 100);
        Put(Draft(), u"ZoomSpecial", {Long(type), Long(101)});
        EXPECT_EQ(Tile().Draft().zoom, 50);
        EXPECT_FALSE(FirstTile().IsHeld());
    }
}

// ColorType 1 is the colour type, 2 the colour; without one the put sets the colour and a type
// of 0 and the get shows the colour in use. Both setups keep these rules.
TEST_F(DraftSetupTest, ColourTypesChooseTheSystemColourOrTheirOwn) {
    const uint32_t window = plat::win::GetSysColor(plat::win::COLOR_WINDOW);
    const uint32_t text = plat::win::GetSysColor(plat::win::COLOR_WINDOWTEXT);
    struct Case {
        kelto::CDispatchPart* setup;
        const char16_t* name;
        uint32_t system;
    };
    const Case cases[] = {{&Draft(), u"BackColor", window}, {&Draft(), u"CharColor", text},
                          {&Image(), u"BackColor", window}, {&Image(), u"CharColor", text},
                          {&Print(), u"BackColor", window}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.name) << " of setup " << (&c - cases));
        Put(*c.setup, c.name, {Long(0x102030)});
        EXPECT_EQ(Get(*c.setup, c.name, {Long(1)}).ToLong(), 0);
        EXPECT_EQ(Get(*c.setup, c.name).ToLong(), 0x102030);
        Put(*c.setup, c.name, {Long(1), Long(1)});
        EXPECT_EQ(Get(*c.setup, c.name, {Long(1)}).ToLong(), 1);
        EXPECT_EQ(Get(*c.setup, c.name).ToLong(), static_cast<int32_t>(c.system));
        EXPECT_EQ(Get(*c.setup, c.name, {Long(2)}).ToLong(), static_cast<int32_t>(c.system));
        Put(*c.setup, c.name, {Long(2), Long(0x405060)});
        EXPECT_EQ(Get(*c.setup, c.name, {Long(1)}).ToLong(), 1);  // still the system colour
        Put(*c.setup, c.name, {Long(1), Long(0)});
        EXPECT_EQ(Get(*c.setup, c.name).ToLong(), 0x405060);
        // Any other colour type: the put changes nothing and the get answers nothing.
        Put(*c.setup, c.name, {Long(3), Long(0x708090)});
        EXPECT_EQ(Get(*c.setup, c.name).ToLong(), 0x405060);
        EXPECT_TRUE(Get(*c.setup, c.name, {Long(3)}).empty);
    }
    // The draft and the image colours are kept apart.
    EXPECT_EQ(Tile().Draft().backColor, 0x405060u);
    EXPECT_EQ(Tile().Image().paperColor, 0x405060u);
    EXPECT_EQ(Tile().Print().paperColor, 0x405060u);
    Put(Draft(), u"BackColor", {Long(0x111111)});
    EXPECT_EQ(Tile().Image().paperColor, 0x405060u);
}

// Comment lines and page-divide lines reach the default settings and every tile.
TEST_F(DraftSetupTest, CommentAndPageDivideLinesReachEveryPane) {
    vlk::CTileChild* second = Manager().CreateTile(&FirstTile(), {0, 200, 600, 400});
    ASSERT_NE(second, nullptr);
    Manager().RebuildTileList();
    for (const bool on : {true, false}) {
        Put(Draft(), u"DisplayCommentLine", {Bool(on)});
        Put(Draft(), u"DisplayPageDivideLine", {Bool(on)});
        for (const CViewSettings* s : {Manager().GetDefaultViewSettings(), vlk::GetTileViewSettings(second)}) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ((s->Draft().markFlags & vlk::kMarkCommentLine) != 0, on);
            EXPECT_EQ((s->Draft().draftFlags & vlk::kDraftPageDivideLine) != 0, on);
        }
    }
}

TEST_F(DraftSetupTest, ParentIsThePaneUntilItGoes) {
    EXPECT_EQ(Get(Draft(), u"Parent").object, pane.Get());
    draftSetup->DetachParent();
    EXPECT_TRUE(Get(Draft(), u"Parent").empty);
}

// A host may keep a setup after its tile or its control went away: it answers nothing then.
TEST_F(DraftSetupTest, AfterTheTileIsGoneNothingIsReadOrWritten) {
    const plat::win::WindowHandle tile = FirstTile().GetHandle();
    ASSERT_TRUE(plat::win::DestroyWindow(tile));
    ASSERT_EQ(plat::win::WindowObject::FromHandle(tile), nullptr);
    for (kelto::CDispatchPart* setup : {&Draft(), &Image()}) {
        Put(*setup, u"DisplayHRuler", {Bool(false)});
        Put(*setup, u"ZoomSpecial", {Long(102)});
        EXPECT_TRUE(Get(*setup, u"DisplayHRuler").empty);
        EXPECT_TRUE(Get(*setup, u"ZoomSpecial").empty);
    }
    Put(Grid(Image()), u"SnapMode", {Long(1)});
    EXPECT_TRUE(Get(Grid(Image()), u"SnapMode").empty);
}

}  // namespace
}  // namespace automation_test
