// The operation set-up of start-up: the key assignment and the function-key row from the
// settings, the main window placed from the saved state or the command line, the wait cursor
// held; and the function-key row's captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/app_operation.h"
#include "library/startup/function_key_row.h"
#include "library/startup/registry_settings.h"
#include "library/startup/start_flags.h"
#include "tests/library/startup/startup_host_test.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// The tests write settings into the profile, run the set-up, and compare the host calls taken from
// the log with exact lists, so the order of calls is checked as well as their arguments.
class AppOperationTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        SetProfileLong(u"\\General\\Operation", u"KeyAssignment", 2);
        SetProfileLong(u"\\General\\Operation", u"DisplayFunctionKey", 0);
        SetProfileLong(u"\\Pane\\Common", u"FullScreen", 0);
        // The arguments go state, left, top, height, width, with height before width. The baseline
        // is a normal window at 10, 20 with width 300 and a height of 0, which stands for no
        // usable saved height: the first test expects no window HEIGHT line for it.
        SetState(0, 10, 20, 0, 300);
    }
    void SetState(int32_t windowState, int32_t left, int32_t top, int32_t height, int32_t width) {
        SetProfileLong(u"\\State", u"WindowState", windowState);
        SetProfileLong(u"\\State", u"Left", left);
        SetProfileLong(u"\\State", u"Top", top);
        SetProfileLong(u"\\State", u"Height", height);
        SetProfileLong(u"\\State", u"Width", width);
    }
    int32_t StoredKeyAssignment() {
        kelto::CMacroValue value;
        ReadProfileSetting(u"\\General\\Operation", u"KeyAssignment", value);
        return value.ToLong();
    }
};

// Five lines, which follow the single SETKEYASSIGN line in the log. Tests that skip past the row
// with begin() + 6 count on exactly that, so a change here means changing those offsets too.
const Log kRowHidden = {u"HEIGHT=0", u"SHOWFUNCTIONKEY(false, 5)", u"SHOWFUNCTIONKEY(false, 10)",
                        u"SETUSEFUNCTIONKEY(0, -1)", u"INFORMDISPLAYFUNCTIONKEY(false)"};

Log Joined(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(AppOperationTest, TheSavedPlaceGivesWayToTheCommandLine) {
    TheStartFlags().windowY = 0;  // given as 0: the top edge, not absent

    InitAppOperation();

    // The command line's 0 replaces the saved top of 20, while the left edge of 10 and the width
    // of 300, for which nothing was given, still come from the saved state.
    EXPECT_EQ(TakeLog(), Joined({{u"SETKEYASSIGN(2)"},
                                 kRowHidden,
                                 {u"LEFT=10", u"TOP=0", u"WIDTH=300", u"WINDOWSTATE=0", u"CreateCursor(11, 2)",
                                  u"AUTOREDRAW=true"}}));
    EXPECT_EQ(StoredKeyAssignment(), 2);
    EXPECT_FALSE(IsFunctionKeyDisplayOn());
}

TEST_F(AppOperationTest, AMaximisedWindowIsNotPlacedAndAnAutomationStartKeepsItsState) {
    SetState(2, 10, 20, 100, 300);
    InitAppOperation();
    const Log maximised = TakeLog();
    // A saved state of 2 comes out as WINDOWSTATE=1, and no LEFT, TOP, WIDTH or HEIGHT is set
    // although usable values were saved.
    EXPECT_EQ(Log(maximised.begin() + 6, maximised.end()),
              (Log{u"WINDOWSTATE=1", u"CreateCursor(11, 2)", u"AUTOREDRAW=true"}));

    host_->runAutomation = true;
    InitAppOperation();
    const Log automation = TakeLog();
    // The saved state is still 2, but under automation even the WINDOWSTATE line is missing; the
    // cursor and the redraw setting are handled as before.
    EXPECT_EQ(Log(automation.begin() + 6, automation.end()), (Log{u"CreateCursor(11, 2)", u"AUTOREDRAW=true"}));
}

TEST_F(AppOperationTest, TheFunctionKeyRowMakesTheStatusBarTwoRowsHigh) {
    SetProfileLong(u"\\General\\Operation", u"DisplayFunctionKey", 1);
    SetStatusRowHeight(18);
    host_->mode = 2;
    InitAppOperation();
    const Log log = TakeLog();
    // Takes the five row lines after SETKEYASSIGN. With a status row of 18 the bar becomes 2 * 18
    // = 36 high, and the 5 variant is switched off before the 10 variant is shown.
    EXPECT_EQ(Log(log.begin() + 1, log.begin() + 6),
              (Log{u"HEIGHT=36", u"SHOWFUNCTIONKEY(false, 5)", u"SHOWFUNCTIONKEY(true, 10)", u"SETUSEFUNCTIONKEY(10, 10)",
                   u"INFORMDISPLAYFUNCTIONKEY(true)"}));
    EXPECT_TRUE(IsFunctionKeyDisplayOn());
}

TEST_F(AppOperationTest, SwitchingToFullScreenWithoutTheStateSavingStopsTheSetUp) {
    SetProfileLong(u"\\Pane\\Common", u"FullScreen", 1);
    // Caught by hand rather than with EXPECT_THROW because the error's code is checked too; the
    // ADD_FAILURE is reached only if nothing was thrown.
    try {
        InitAppOperation();
        ADD_FAILURE() << "full screen was switched without being built";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kNotImplemented);
    }
    // The cursor call is the last line, so the error comes after the placing of the window and
    // before AUTOREDRAW is set.
    EXPECT_EQ(TakeLog().back(), u"CreateCursor(11, 2)");
}

TEST_F(AppOperationTest, TheRowShowsTheKeyTablesCaptions) {
    host_->keyCaptions = {{u"{F1}", u"ﾍﾙﾌﾟ"}, {u"~{F1}", u""}, {u"^{F2}", u"Ctrl2"}};
    ShowFunctionKey(1);
    const Log log = TakeLog();
    // One line hiding the other variant, five captions, one line showing the row and one setting
    // its use: 1 + 5 + 1 + 1 = 8.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], u"SHOWFUNCTIONKEY(false, 10)");
    // The four captions are those of the key alone and with its modifiers. The "~{F1}" entry is
    // listed with an empty caption and is passed as a single blank, while the keys that have no
    // entry are passed as empty text.
    EXPECT_EQ(log[1], u"SETFUNCTIONKEYCAPTION(ﾍﾙﾌﾟ,  , , , 1, 5)");
    EXPECT_EQ(log[2], u"SETFUNCTIONKEYCAPTION(, , Ctrl2, , 2, 5)");
    EXPECT_EQ(log[6], u"SHOWFUNCTIONKEY(true, 5)");
    EXPECT_EQ(log[7], u"SETUSEFUNCTIONKEY(5, 5)");

    // In these modes asking for the row has no effect beyond hiding both variants, and no captions
    // are set. Each round compares the full log, so it relies on TakeLog having emptied it the
    // round before.
    for (int32_t mode : {10, 700, 901}) {
        host_->mode = mode;
        ShowFunctionKey(1);
        EXPECT_EQ(TakeLog(), (Log{u"SHOWFUNCTIONKEY(false, 5)", u"SHOWFUNCTIONKEY(false, 10)", u"SETUSEFUNCTIONKEY(0, -1)"}));
    }
}

}  // namespace
}  // namespace klib::test
