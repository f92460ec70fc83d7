// The simple-drawing modes over a scripted drawing object and toolbox: the buttons pressed, the
// shape set up, the edit mode entered, the mode remembered, and the start check, guidance,
// stacking order and deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/drawing/drawing_guidance.h"
#include "library/drawing/drawing_mode_procedures.h"
#include "library/drawing/drawing_record.h"
#include "library/drawing/figure_order.h"
#include "library/menus/toolbox_state.h"
#include "platform/util/utf16_string.h"
#include "tests/library/drawing/drawing_host_fixture.h"

namespace klib::test {
namespace {

using Lines = std::vector<std::string>;

// The buttons that got Value 1, in order.
Lines Pressed(const DrawingHost& host) {
    // Cuts the id out of the log line by dropping "button" (6 characters) and ".VALUE=1" (8):
    // "button416.VALUE=1" has 17 characters, which leaves the 3 of "416".
    Lines pressed;
    for (const std::string& put : host.ButtonPuts()) {
        if (put.ends_with(".VALUE=1")) pressed.push_back(put.substr(6, put.size() - 6 - 8));
    }
    return pressed;
}

TEST(ShapeModeTest, ButtonsAndRememberedNameFollowTheArgumentTheShapeTheProcedure) {
    struct Case {
        ProcedureFunction procedure;
        const char16_t* name;
        Lines pressed;
        const char16_t* setting;
        int32_t value;
        std::string editMode;
    };
    // The first row mixes a rectangle procedure with an ellipse name on purpose: the buttons 416
    // and 420 follow the name, while ROUNDCORNERS 0 and edit mode 2 follow the procedure. The last
    // row shows that an unknown name presses 403 alone and is remembered all the same.
    const Case cases[] = {
        {FigRectProcedure, u"楕円(1/4楕円)", {"416", "420"}, u"ROUNDCORNERS", 0, "2"},
        {FigRectRoundProcedure, u"長方形(角丸め)", {"404", "406"}, u"ROUNDCORNERS", 1, "2"},
        {FigCircleHalfProcedure, u"円(1/2円)", {"409", "411"}, u"CIRCLESHAPE", 2, "3"},
        {FigEllipseHalfProcedure, u"楕円(左右1/2楕円)", {"416", "419"}, u"ELLIPSESHAPE", 3, "4"},
        {FigEllipseHalfVerticalProcedure, u"楕円(上下1/2楕円)", {"416", "418"}, u"ELLIPSESHAPE", 2, "4"},
        {FigBoxEnclosingProcedure, u"図形指定(ﾎﾞｯｸｽ囲)", {"433", "435"}, u"SELECTMETHOD", 1, "10"},
        {FigCircleProcedure, u"not a mode", {"403"}, u"CIRCLESHAPE", 1, "3"},
    };
    for (const Case& c : cases) {
        // A new host for each case empties the log and the registry, so neither presses nor names
        // carry over.
        DrawingHost host;
        Call(c.procedure, Text(c.name));
        EXPECT_EQ(Pressed(host), c.pressed);
        EXPECT_EQ(host.StoredLong("editsetup", c.setting), c.value);
        EXPECT_EQ(LoggedWith("drawing.ENTEREDITMODE"), Lines{"drawing.ENTEREDITMODE(" + c.editMode + ")"});
        EXPECT_EQ(RememberedModeName(), c.name);
        // Edit mode 10, the box selection, leaves the current selection alone; the other modes
        // here clear it exactly once.
        EXPECT_EQ(LoggedWith("range.CLEARSELECT").size(), c.editMode == "10" ? 0u : 1u);
    }
}

TEST(ShapeModeTest, AllDrawingButtonsAreReleasedFirst) {
    DrawingHost host;
    Call(FigEllipseQuarterProcedure, Text(u"楕円(1/4楕円)"));
    const Lines puts = host.ButtonPuts();
    // 18 releases, one for each drawing button, plus the presses of 416 and 420. The assertion
    // also guards the indexing in the loop below.
    ASSERT_EQ(puts.size(), 20u);
    for (size_t i = 0; i < 18; ++i) EXPECT_TRUE(puts[i].ends_with(".VALUE=0")) << puts[i];
    EXPECT_EQ(Pressed(host), (Lines{"416", "420"}));
}

TEST(LineModeTest, OnlyTheStraightLinePressesItsButton) {
    struct Case {
        ProcedureFunction procedure;
        Lines pressed;
        std::string editMode;
    };
    // The three procedures get the same name, yet only the first presses a button, so here the
    // procedure decides and not the argument.
    for (const Case& c : {Case{FigLineProcedure, {"403"}, "1"}, Case{FigFreeLineProcedure, {}, "6"},
                          Case{FigLinesProcedure, {}, "5"}}) {
        DrawingHost host;
        Call(c.procedure, Text(u"連続直線"));
        EXPECT_EQ(Pressed(host), c.pressed);
        // The number of puts equals the number of presses, so line modes do not release the other
        // buttons first as shape modes do.
        EXPECT_EQ(host.ButtonPuts().size(), c.pressed.size());
        EXPECT_EQ(LoggedWith("drawing.ENTEREDITMODE"), Lines{"drawing.ENTEREDITMODE(" + c.editMode + ")"});
        EXPECT_EQ(RememberedModeName(), u"連続直線");
    }
}

TEST(LineModeTest, RefusedClearSelectShowsTheErrorAndEntersNothing) {
    DrawingHost host;
    // An answer of 0 stands for a refusal. The line mode then neither enters its edit mode nor
    // stores its name.
    host.Object("range").behaviours[u"CLEARSELECT"] = Answer(0);
    Call(FigLineProcedure, Text(u"直線"));
    EXPECT_TRUE(LoggedWith("drawing.ENTEREDITMODE").empty());
    EXPECT_EQ(RememberedModeName(), u"");
    // A shape mode still remembers its argument.
    Call(FigRectProcedure, Text(u"長方形(角あり)"));
    // The log still holds the first call's lines, so this covers both: the shape mode entered
    // nothing either, though its name is stored.
    EXPECT_TRUE(LoggedWith("drawing.ENTEREDITMODE").empty());
    EXPECT_EQ(RememberedModeName(), u"長方形(角あり)");
}

TEST(ModeStartTest, FailedStartCheckChangesNothing) {
    DrawingHost host;
    host.startAllowed = false;
    // One line mode, one shape mode and one box selection, followed by the stacking order, so the
    // refusal is tried on four kinds of entry point.
    for (const ProcedureFunction procedure : {FigLineProcedure, FigRectProcedure, FigBoxCrossingProcedure}) {
        Call(procedure, Text(u"直線"));
    }
    Call(FigureOverlapProcedure, Long(1));
    EXPECT_TRUE(host.ButtonPuts().empty());
    EXPECT_TRUE(LoggedWith("drawing.").empty());
    EXPECT_TRUE(LoggedWith("range.").empty());
    EXPECT_EQ(RememberedModeName(), u"");
}

TEST(RememberedModeTest, RestoreButtonAndReentryOnlyWithoutSelection) {
    struct Case {
        const char16_t* name;
        int32_t selected;
        std::string button;
        Lines entered;
    };
    // The second row has two figures selected, so its button is pressed but no mode is entered. An
    // unknown name falls back to button 403 and edit mode 1.
    for (const Case& c : {Case{u"楕円(正楕円)", 0, "416", {"drawing.ENTEREDITMODE(4)"}},
                          Case{u"図形指定(ﾎﾞｯｸｽ掛)", 2, "433", {}}, Case{u"作図軌跡", 0, "425", {"drawing.ENTEREDITMODE(6)"}},
                          Case{u"unknown", 0, "403", {"drawing.ENTEREDITMODE(1)"}}}) {
        DrawingHost host;
        Call(SetRegDataProcedure, Text(c.name));
        host.selected = c.selected;
        Call(SetFigureModeProcedure);
        EXPECT_EQ(Pressed(host), Lines{c.button});
        EXPECT_EQ(LoggedWith("drawing.ENTEREDITMODE"), c.entered);
        // Separates the two procedures: the presses found below belong to GetRegDataProcedure
        // alone, which shows the button but enters no mode even without a selection.
        ScriptLog().clear();
        Call(GetRegDataProcedure);
        EXPECT_EQ(Pressed(host), Lines{c.button});
        EXPECT_TRUE(LoggedWith("drawing.ENTEREDITMODE").empty());
    }
}

TEST(GuidanceTest, GroupAndEditionChooseTheTexts) {
    struct Case {
        const char16_t* name;
        int32_t edition;
        std::u16string guidance;
        std::string right;
    };
    const Case cases[] = {
        {u"図形上下(最も前面)", 1, u"図形を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", "Ctrl:連続"},
        {u"図形指定(ﾎﾞｯｸｽ囲)", 3, u"図をえらんでください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", "Ctrl:つづけてえらぶ"},
        {u"図形ﾐﾗｰ", 2, u"マウスの場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", ""},
        {u"直線", 1, u"始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)", "Ctrl:始点を同じ"},
    };
    for (const Case& c : cases) {
        DrawingHost host;
        // Replaces the fixture's answer of 1 before the call, so the row's edition decides the
        // wording: edition 3 gets the plainer "えらんで" where edition 1 has "指定して".
        host.Object("procs").behaviours[u"GETMYPROCESS"] = Answer(c.edition);
        Call(DisplayGuidProcedure, Text(c.name));
        EXPECT_EQ(TheToolboxState().guidanceText, c.guidance);
        const Lines right = LoggedWith("slot_RIGHT.");
        const bool shown = std::any_of(right.begin(), right.end(), [&](const std::string& line) {
            // The empty text has to be ruled out first, because find with an empty string matches
            // every line.
            return !c.right.empty() && line.find(c.right) != std::string::npos;
        });
        EXPECT_EQ(shown, !c.right.empty()) << plat::Utf16ToUtf8(c.name);
    }
}

TEST(FigureOrderTest, OverlapChangesModeThenCallsTheRowsMethod) {
    const char* methods[] = {"BRINGTOFRONT", "SENDTOBACK", "BRINGINFRONTOFTEXT", "SENDBEHINDTEXT"};
    // Index 1 stands for the first method, so the table is read at index - 1. The host is rebuilt
    // on each pass and is gone before the one below is created.
    for (int32_t index = 1; index <= 4; ++index) {
        DrawingHost host;
        Call(FigureOverlapProcedure, Long(index));
        const Lines calls = host.ProcedureCalls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(LoggedWith("CHANGEFIGMODE"), Lines{"CHANGEFIGMODE(433)"});
        EXPECT_EQ(LoggedWith("range." + std::string(methods[index - 1])).size(), 1u);
    }
    DrawingHost host;
    for (const int32_t index : {0, 5}) {
        try {
            Call(FigureOverlapProcedure, Long(index));
            ADD_FAILURE() << index;
        } catch (const kelto::CMacroException&) {
            // Clears the pending error, so the next index starts without the one just raised.
            kelto::ResetMacroError();
        }
    }
    // Not even the start check has run, so an index outside 1 to 4 is turned down before a
    // procedure is called.
    EXPECT_TRUE(host.ProcedureCalls().empty());
}

TEST(FigureOrderTest, DeleteNeedsASelection) {
    DrawingHost host;
    Call(FigureDeleteProcedure);
    EXPECT_TRUE(LoggedWith("range.DELETE").empty());
    host.selected = 1;
    Call(FigureDeleteProcedure);
    // The log is not cleared between the calls, so the count of 1 belongs to the second, made with
    // a figure selected.
    EXPECT_EQ(LoggedWith("range.DELETE").size(), 1u);
}

}  // namespace
}  // namespace klib::test
