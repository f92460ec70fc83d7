// The screen type and zoom commands: the zoom codes and the 800 percent clamp of the records,
// the zoom kind written only when it changes, the print view's scroll bars, the footnote area
// opened on the way into the draft view, and the pages side by side with the fitting kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/view/screen_type_zoom.h"
#include "library/view/zoom_codes.h"
#include "tests/library/view/view_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using Lines = std::vector<std::string>;

// Kind 0, and a kind without a code of its own such as 2 in the draft view or 8 in the page view,
// records code 100 with its real percentage. A kind that has a code records 100 percent whatever
// the zoom was, so 150 and 50 both become 100. In both groups a zoom over 800 is recorded as 800:
// 801 gives 800, and draft kind 3 at 900 gives code 7 with 800.
TEST(ZoomCodesTest, EachViewsZoomKindRecordsItsCodeAndAtMost800Percent) {
    struct Case {
        int32_t screenType, special, zoom, code, recorded;
    };
    const Case cases[] = {
        {1, 0, 1000, 100, 800}, {1, 0, 0, 100, 0},    {1, 1, 150, 8, 100},  {1, 3, 900, 7, 800},
        {1, 101, 150, 3, 100},  {1, 106, 150, 6, 100}, {2, 0, 801, 100, 800}, {2, 7, 150, 16, 100},
        {3, 9, 1000, 17, 800},  {2, 100, 150, 6, 100}, {3, 105, 50, 1, 100}, {2, 108, 50, 15, 100},
        {2, 8, 120, 100, 120},  {1, 2, 2000, 100, 800},
    };
    for (const Case& c : cases) {
        const RecordedZoom recorded = RecordedZoomOf(c.screenType, c.special, c.zoom);
        EXPECT_EQ(recorded.code, c.code) << c.screenType << " " << c.special;
        EXPECT_EQ(recorded.zoom, c.recorded) << c.screenType << " " << c.special;
    }
}

TEST(ScreenMagnificationTest, TheKindIsWrittenOnlyWhenItChangesAndTheZoomIsRecordedClamped) {
    ViewHost host;
    host.recording = true;
    // The kind already equals the one asked for below, so the command has nothing to write. The
    // zoom of 1000 shows the clamp in the record.
    host.SetLong("image", u"ZOOMSPECIAL", 0);
    host.SetLong("image", u"ZOOM", 1000);
    RunProcedure(ChangeScreenMagnificationProcedure, CMacroArgSpec().SetWide(u"zoom"), CMacroArgSpec().SetLong(2),
                 CMacroArgSpec().SetLong(0));
    EXPECT_TRUE(LoggedWith("image.ZOOMSPECIAL=").empty());
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(261,[100,0,800])"}));

    // Recorded and LoggedWith read the whole log, so the first call's lines have to go before the
    // second call is checked.
    ScriptLog().clear();
    RunProcedure(ChangeScreenMagnificationProcedure, CMacroArgSpec().SetWide(u"zoom"), CMacroArgSpec().SetLong(1),
                 CMacroArgSpec().SetLong(101));
    EXPECT_EQ(LoggedWith("draft.ZOOMSPECIAL="), (Lines{"draft.ZOOMSPECIAL=101"}));
    // Screen type 1 records statement 260 where type 2 records 261, and draft kind 101 becomes
    // code 3.
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(260,[3,0,100])"}));
    EXPECT_TRUE(LoggedWith("pane1.DISPLAY").empty());  // scroll bars only for the print view
}

// Kinds 0 and 8 hide the bars, while 7, 9 and 108 show them.
TEST(ScreenMagnificationTest, ThePrintViewsScrollBarsFollowTheZoomKind) {
    struct Case {
        int32_t special;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{7, true}, Case{8, false}, Case{9, true}, Case{108, true}}) {
        ViewHost host;
        // The vertical bar starts opposite to the expected state and the horizontal bar already in
        // it. The log must then show both being read but only the vertical one written, which
        // proves that an unchanged bar is left alone.
        host.SetLong("pane1", u"DISPLAYVSCROLLBAR", c.shown ? 0 : 1);
        host.SetLong("pane1", u"DISPLAYHSCROLLBAR", c.shown ? 1 : 0);
        AdjustPrintViewScrollBars(3, c.special);
        const std::string value = c.shown ? "1" : "0";
        EXPECT_EQ(LoggedWith("pane1.DISPLAY"), (Lines{"pane1.DISPLAYVSCROLLBAR()", "pane1.DISPLAYVSCROLLBAR=" + value,
                                                      "pane1.DISPLAYHSCROLLBAR()"}))
            << c.special;
    }
}

// Text kind 20 is the footnote case. A closed area (0) is opened with 33, an area already set to
// 12 is read and kept, and for text kind 1 the area is not even read. The jump back to text 20
// happens in both footnote cases.
TEST(ScreenTypeTest, TheDraftViewEnteredFromAFootnoteOpensTheFootnoteArea) {
    struct Case {
        int32_t textKind, area;
        Lines areaCalls;
    };
    const Case cases[] = {
        {20, 0, {"pane1.FOOTNOTEAREA()", "pane1.FOOTNOTEAREA=33"}},
        {20, 12, {"pane1.FOOTNOTEAREA()"}},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        ViewHost host;
        host.recording = true;
        host.Object("cursor").behaviours[u"GETTEXT"] = Answer(c.textKind);
        host.SetLong("pane1", u"FOOTNOTEAREA", c.area);
        SwitchScreenType(1);
        EXPECT_EQ(LoggedWith("pane1.FOOTNOTEAREA"), c.areaCalls) << c.textKind;
        EXPECT_EQ(LoggedWith("cursor.JUMPTEXT"), c.textKind == 20 ? Lines{"cursor.JUMPTEXT(20)"} : Lines{});
        EXPECT_EQ(LoggedWith("panes.SCREENTYPE"), (Lines{"panes.SCREENTYPE=1"}));
        // The recorded argument is not the screen type itself: type 1 is recorded as 2.
        EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(336,[2])"}));
        EXPECT_EQ(LoggedWith("window.AUTOREDRAW"), (Lines{"window.AUTOREDRAW=0", "window.AUTOREDRAW=1"}));
    }
}

TEST(ScreenTypeTest, TheFigureModeIsLeftAndEnteredAgainAroundTheSwitch) {
    ViewHost host;
    host.Object("procs").behaviours[u"GETFUNCTIONMODE"] = Answer(10);
    // The fixture gives these three procedures no behaviour, so the test supplies ones that do
    // nothing and leave only their log lines.
    for (const char16_t* name : {u"FIGUREMODEEND", u"CANCELFUNCTIONMODE", u"FIGURESTARTCHECK2"}) {
        host.Object("procs").behaviours[name] = [](kelto::CMacroArgs&, kelto::CMacroValue&) {};
    }
    SwitchScreenType(2);
    // The order matters: the mode has to end before the screen type changes and start again
    // afterwards.
    EXPECT_EQ(LoggedWith("FIGURE"), (Lines{"FIGUREMODEEND(1)", "FIGURESTARTCHECK2(1)"}));
    EXPECT_TRUE(LoggedWith("window.AUTOREDRAW").empty());
    EXPECT_TRUE(LoggedWith("cursor.GETTEXT").empty());
}

// Turning the fitting off clears the zoom kind only if it was 7, so a kind such as 3 chosen by
// other means survives. Turning it on also records the zoom: kind 7 has code 16, so a second
// statement 261 with [16,0,100] follows the page statement.
TEST(MultiPageTest, FittingSetsKindSevenAndOnlyUnsetsItWhenItWasSeven) {
    struct Case {
        int32_t fit, specialBefore;
        Lines specialPuts, records;
    };
    const Case cases[] = {
        {1, 0, {"image.ZOOMSPECIAL=7"}, {"RECORDMACRO(321,[2])", "RECORDMACRO(261,[16,0,100])"}},
        {0, 7, {"image.ZOOMSPECIAL=0"}, {"RECORDMACRO(321,[2])"}},
        {0, 3, {}, {"RECORDMACRO(321,[2])"}},
    };
    for (const Case& c : cases) {
        ViewHost host;
        host.recording = true;
        host.SetLong("panes", u"SCREENTYPE", 2);
        host.SetLong("image", u"MULTIPAGENUMBER", 1);
        host.SetLong("image", u"ZOOMSPECIAL", c.specialBefore);
        kelto::CMacroValue data;
        // Item 1 is the number of pages side by side, changed here from 1 to 2, and item 2 is the
        // fitting switch.
        MakeDialogData(data, {{1, 2}, {2, c.fit}});
        RunProcedure(ExecuteMultiPageSetProcedure, CMacroArgSpec().SetValueRef(&data));
        EXPECT_EQ(LoggedWith("image.ZOOMSPECIAL="), c.specialPuts) << c.fit << " " << c.specialBefore;
        EXPECT_EQ(host.Recorded(), c.records);
        EXPECT_EQ(LoggedWith("cursor.APPEAR"), (Lines{"cursor.APPEAR(1)"}));
    }
}

TEST(ImageZoomTest, ThePercentageGoesToTheCurrentViewAndIsRecordedClamped) {
    ViewHost host;
    host.recording = true;
    host.SetLong("panes", u"SCREENTYPE", 3);
    kelto::CMacroValue data;
    MakeDialogData(data, {{1, 1000}});
    RunProcedure(ExecuteImageZoomSetProcedure, CMacroArgSpec().SetValueRef(&data));
    // The view receives the full 1000 percent after its kind is set to 0. Only the recorded
    // statement is limited to 800.
    EXPECT_EQ(LoggedWith("print.ZOOM"), (Lines{"print.ZOOMSPECIAL=0", "print.ZOOM=1000"}));
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(262,[100,0,800])"}));
}

}  // namespace
}  // namespace klib::test
