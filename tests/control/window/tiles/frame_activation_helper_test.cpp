// The objects active while visible follow the function mode, the view's shown setting and
// input-method compositions.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "control/window/tiles/frame_activation_helper.h"

namespace vlk {
namespace {

// The test's record of what the helper asked of its items, one letter per call. Comparing whole
// strings checks the number and order of the calls as well as their kind.
struct Calls {
    std::string log;
};

class RecordingItems final : public IInPlaceItems {
public:
    explicit RecordingItems(Calls& calls) : calls_(calls) {}
    void ShowItems() override { calls_.log += 'S'; }
    void HideItems() override { calls_.log += 'H'; }
    void MarkForRestore() override { calls_.log += 'M'; }
    // The case of the letter carries the argument: R for shown, r for not shown.
    void RestoreMarked(bool shown) override { calls_.log += shown ? 'R' : 'r'; }
    void RedrawItemWindows() override { calls_.log += 'W'; }
    void NotifyAmbientChange(int32_t dispid) override { calls_.log += "A" + std::to_string(dispid); }

private:
    Calls& calls_;
};

class FrameActivationHelperTest : public ::testing::Test {
protected:
    // The two lambdas read the fixture's members whenever the helper calls them, so a test can
    // change mode or viewShown without telling the helper. The recorder keeps a reference to
    // calls, which is therefore declared before helper and outlives it.
    FrameActivationHelperTest()
        : helper(std::make_unique<RecordingItems>(calls), [this] { return mode; }, [this] { return viewShown; }) {}
    // Switches the mode as the control does: the mode first, then the notice.
    void SwitchMode(int32_t next) {
        const int32_t old = mode;
        mode = next;
        helper.OnFunctionModeChanged(old, next);
    }
    // Returns the log and empties it, so each check sees just the calls since the last Take. A
    // bare Take() drops the calls made during setup.
    std::string Take() { return std::exchange(calls.log, std::string()); }

    Calls calls;
    int32_t mode = 1;
    std::optional<bool> viewShown;
    CFrameActivationHelper helper;
};

TEST_F(FrameActivationHelperTest, TheFunctionModeShowsAndHidesTheItems) {
    helper.SetShown(true);
    EXPECT_EQ(Take(), "S");
    struct Step {
        int32_t mode;
        const char* calls;
    };
    // Each step starts from the mode the one before it left, beginning at 1, so the order matters.
    // Going from 11 to 1 shows the items again although both modes let them run, while 5 to 3
    // calls nothing because neither does.
    const Step steps[] = {{3, "H"}, {11, "S"}, {1, "S"}, {5, "H"}, {3, ""}, {1, "S"}};
    for (const Step& step : steps) {
        SwitchMode(step.mode);
        EXPECT_EQ(Take(), step.calls) << "to mode " << step.mode;
    }
    helper.SetShown(false);
    EXPECT_EQ(Take(), "H");
    SwitchMode(3);
    SwitchMode(11);
    EXPECT_EQ(Take(), "H") << "leaving mode 1 hides; not shown, entering mode 11 shows nothing";
}

TEST_F(FrameActivationHelperTest, ACompositionHoldsTheItemsBackUntilItEnds) {
    helper.SetShown(true);
    Take();
    helper.Suspend();
    helper.Suspend();
    EXPECT_FALSE(helper.CanShowItems());
    helper.OnTileActivated();
    EXPECT_EQ(Take(), "HH") << "activating a tile shows nothing while a composition runs";
    helper.Resume();
    EXPECT_EQ(Take(), "S") << "one end after two starts: a flag, not a count";
    EXPECT_TRUE(helper.CanShowItems());
    helper.Resume();
    EXPECT_EQ(Take(), "") << "nothing to end";
}

TEST_F(FrameActivationHelperTest, WithTheShownFlagClearTileNoticesChangeNothing) {
    helper.OnTileActivated();
    helper.OnTileRepainted();
    helper.OnTileUpdated();
    EXPECT_EQ(Take(), "");
    // viewShown is still empty here, so the S comes from the argument alone.
    helper.OnViewChanged(true);
    EXPECT_EQ(Take(), "S");
    SwitchMode(3);
    Take();
    helper.OnTileActivated();
    EXPECT_EQ(Take(), "") << "mode 3 does not let the items run";
}

TEST_F(FrameActivationHelperTest, TheViewSettingIsReadAgainAtEveryViewChange) {
    // With viewShown empty the shown flag keeps its value, here the initial false. Once viewShown
    // holds a value, each later call without an argument takes it over.
    helper.OnViewChanged();
    EXPECT_EQ(Take(), "") << "no view to read";
    EXPECT_FALSE(helper.IsShown());
    viewShown = true;
    helper.OnViewChanged();
    EXPECT_EQ(Take(), "S");
    viewShown = false;
    helper.OnViewChanged();
    EXPECT_EQ(Take(), "H");
    EXPECT_FALSE(helper.IsShown());
}

TEST_F(FrameActivationHelperTest, MarkedItemsAreRestoredOnlyWhileTheyMayRun) {
    helper.RepositionFrames();
    EXPECT_EQ(Take(), "M");
    helper.RestoreItems();
    EXPECT_EQ(Take(), "r") << "not shown: active ones placed again, none activated";
    helper.SetShown(true);
    Take();
    helper.Refresh();
    EXPECT_EQ(Take(), "RS") << "restored, then shown";
    SwitchMode(3);
    Take();
    helper.RestoreItems();
    EXPECT_EQ(Take(), "H") << "mode 3: hidden instead";
    helper.Notify(-701);
    helper.Notify(-704);
    EXPECT_EQ(Take(), "A-701WA-704") << "every notice is an ambient change; only the background redraws the windows";
}

}  // namespace
}  // namespace vlk
