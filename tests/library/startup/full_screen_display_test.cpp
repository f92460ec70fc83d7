// The full-screen display: the visible tool bars and the status bar hidden, their names kept and
// brought back by name, every window told, the current window kept from repainting meanwhile;
// the state saved first, so that nothing changes while saving it is not built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/full_screen_display.h"
#include "library/startup/stationary_icon_events.h"
#include "tests/library/startup/screen_parts_fixture.h"
#include "tests/library/startup/startup_host_test.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Switches a small tree of screen parts in and out of full screen and compares the ordered log of
// property writes and host calls. The tree has three tool bars, a status bar and two windows,
// reached through the application object and the Window and Windows globals. Entering fills a list
// of bar names that lives outside the fixture; leaving reads that list and empties it. SetUp must
// mark the state saving as built, since entering raises an error without it. The last test covers
// the resident icon's messages on the same host.
class FullScreenDisplayTest : public StartupHostTest {
protected:
    void SetUp() override {
        StartupHostTest::SetUp();
        host_->saveAppStateBuilt = true;
        app_->toolBars = &AddScreenPart(*app_, u"bars", false);
        app_->statusBar = &AddScreenPart(*app_, u"status", false);
        standard_ = &AddScreenPart(*app_->toolBars, u"標準", true);
        // Hidden before the switch, so it must be neither hidden again nor listed, and leaving
        // full screen must not show it.
        AddScreenPart(*app_->toolBars, u"書式１", true).visible = false;
        drawing_ = &AddScreenPart(*app_->toolBars, u"作図", true);
        CScreenPart& windows = AddScreenPart(*app_, u"windows", false);
        window_ = &AddScreenPart(windows, u"w1", true);
        // Starts at false so that a restore to the earlier value can be told from a plain switch
        // to true.
        window_->autoRedraw = false;
        AddScreenPart(windows, u"w2", true);
        kelto::SetApplicationObject(app_->GetDispatch());
        kelto::RegisterGlobalObject(u"Window", window_->GetDispatch());
        kelto::RegisterGlobalObject(u"Windows", windows.GetDispatch());
    }
    // The list of hidden bars outlives the fixture, so it is emptied here or the next test would
    // start with this one's names.
    void TearDown() override {
        ClearFullScreenBars();
        StartupHostTest::TearDown();
    }

    // Must stay declared before its holder, which adopts the pointer while the members are being
    // initialised.
    CScreenPart* app_ = new CScreenPart(u"app");
    const plat::ComPtr<kelto::CDispatchPart> appHolder_ = kelto::AdoptDispatch(app_);
    CScreenPart* standard_ = nullptr;
    CScreenPart* drawing_ = nullptr;
    CScreenPart* window_ = nullptr;
};

// Asks the procedure for the list and walks its array from key 1 until a key is missing. An empty
// list therefore ends at the first lookup.
std::vector<std::u16string> ListedBars() {
    kelto::CMacroArgs args(0);
    kelto::CMacroValue list;
    GetFullScreenBarsProcedure(args, list);
    std::vector<std::u16string> names;
    for (int32_t place = 1;; ++place) {
        const kelto::CMacroValue* name = list.GetArray()->Find(kelto::MacroArray::Key{place});
        if (!name) return names;
        names.push_back(TextOf(*name));
    }
}

TEST_F(FullScreenDisplayTest, HidesTheVisibleBarsAndBringsBackThoseOfTheSameName) {
    SetDisplayFullScreen(true);
    // Saving comes first and the application's own flag is written after the bars. The closing
    // pair on w1 turns redrawing on and then puts back the false it had at the start.
    EXPECT_EQ(TakeLog(), (Log{u"SAVEAPPSTATE()", u"w1.WINDOWSTATE=1", u"w1.AUTOREDRAW=false",
                              u"w1.DISPLAYFULLSCREEN=true", u"w2.DISPLAYFULLSCREEN=true", u"TBX_CHKREADFROM(true)",
                              u"標準.VISIBLE=false", u"標準.ENABLED=false", u"作図.VISIBLE=false", u"作図.ENABLED=false",
                              u"status.VISIBLE=false", u"app.DISPLAYFULLSCREEN=true", u"w1.AUTOREDRAW=true",
                              u"w1.AUTOREDRAW=false"}));
    EXPECT_EQ(ListedBars(), (std::vector<std::u16string>{u"標準", u"作図"}));

    // Already full screen: nothing, and the list stays.
    SetDisplayFullScreen(true);
    EXPECT_TRUE(TakeLog().empty());

    // A bar renamed while hidden is not shown again.
    drawing_->name = u"作図２";
    // The bars are looked up by the listed names: 標準 is found and shown, while 作図 now matches no
    // bar and is passed over without an error. The status bar isn't in the list and is shown
    // regardless.
    SetDisplayFullScreen(false);
    EXPECT_EQ(TakeLog(), (Log{u"w1.WINDOWSTATE=1", u"w1.AUTOREDRAW=false", u"w1.DISPLAYFULLSCREEN=false",
                              u"w2.DISPLAYFULLSCREEN=false", u"標準.VISIBLE=true", u"標準.ENABLED=true",
                              u"status.VISIBLE=true", u"app.DISPLAYFULLSCREEN=false", u"w1.AUTOREDRAW=true",
                              u"w1.AUTOREDRAW=false"}));
    EXPECT_TRUE(ListedBars().empty());
    EXPECT_TRUE(standard_->visible);
    EXPECT_FALSE(drawing_->visible);
}

// With no current window registered, the window state and redraw lines drop out of the log, yet
// both windows in the collection are still told.
TEST_F(FullScreenDisplayTest, LeavingWithNoBarsListedShowsOnlyTheStatusBar) {
    app_->displayFullScreen = true;
    kelto::RegisterGlobalObject(u"Window", nullptr);
    SetDisplayFullScreen(false);
    EXPECT_EQ(TakeLog(), (Log{u"w1.DISPLAYFULLSCREEN=false", u"w2.DISPLAYFULLSCREEN=false", u"status.VISIBLE=true",
                              u"app.DISPLAYFULLSCREEN=false"}));
}

TEST_F(FullScreenDisplayTest, AFailingWindowStillLeavesTheBarsAndTheFlagSet) {
    window_->failing = {u"WINDOWSTATE", u"DISPLAYFULLSCREEN"};
    SetDisplayFullScreen(true);
    const Log log = TakeLog();
    // The two lines are neighbours: after w1 fails, neither its redraw switch nor w2's full-screen
    // flag is written, and the work goes on with the bars.
    EXPECT_EQ(Log(log.begin(), log.begin() + 2), (Log{u"SAVEAPPSTATE()", u"TBX_CHKREADFROM(true)"}));
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{u"status.VISIBLE=false", u"app.DISPLAYFULLSCREEN=true"}));
    EXPECT_EQ(ListedBars().size(), 2u);
}

TEST_F(FullScreenDisplayTest, NothingChangesWhileSavingTheStateIsNotBuilt) {
    host_->saveAppStateBuilt = false;
    try {
        SetDisplayFullScreen(true);
        ADD_FAILURE() << "switched without saving the state";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kNotImplemented);
    }
    // An empty log shows that the error leaves before the first write, so there is nothing to
    // undo.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(app_->displayFullScreen);
    EXPECT_TRUE(window_->autoRedraw == false && standard_->visible);
}

TEST_F(FullScreenDisplayTest, TheResidentIconAnswersItsDoubleClickOnly) {
    OnStationaryIconMessage(icon_message::kLeftButtonDoubleClick, 10, 20);
    EXPECT_EQ(TakeLog(), (Log{u"System(Kelto.exe /Exist)"}));
    for (const int32_t message : {0x202, 0x200, 0}) {
        OnStationaryIconMessage(message, 10, 20);
        EXPECT_TRUE(TakeLog().empty()) << message;
    }
    // The button-down message isn't ignored like the three codes above: it raises a macro error,
    // and still reaches the host with nothing.
    EXPECT_THROW(OnStationaryIconMessage(icon_message::kLeftButtonDown, 10, 20), kelto::CMacroException);
    EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
}  // namespace klib::test
