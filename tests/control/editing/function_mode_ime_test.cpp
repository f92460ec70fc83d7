// The control's function-mode switch and the input method: the state saved and turned off when
// typing stops, given back when it resumes, mode 14 and a window without the focus left alone;
// and the mode observer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/function_mode_observer.h"
#include "control/core/shell/ime_state_keeper.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

class LoggingImeKeeper final : public IImeStateKeeper {
public:
    bool HasFocus() const override { return focus; }
    bool SaveImeState() override {
        log.push_back("save");
        return true;
    }
    int32_t SetImeInputState(int32_t kind) override {
        log.push_back("set " + std::to_string(kind));
        return 1;
    }
    bool RestoreState() override {
        log.push_back("restore");
        return true;
    }

    bool focus = true;
    std::vector<std::string> log;
};

// Logs each switch with the modes the control and its caret had when it was told.
class LoggingObserver final : public IFunctionModeObserver {
public:
    explicit LoggingObserver(CVireonControl& control, CEditCaret& caret) : control_(control), caret_(caret) {}
    void FunctionModeChanged(int32_t oldMode, int32_t newMode) override {
        switches.push_back({oldMode, newMode, control_.GetFunctionMode(), caret_.GetFunctionMode()});
    }

    struct Switch {
        int32_t oldMode;
        int32_t newMode;
        int32_t controlMode;
        int32_t caretMode;
        friend bool operator==(const Switch&, const Switch&) = default;
    };
    std::vector<Switch> switches;

private:
    CVireonControl& control_;
    CEditCaret& caret_;
};

class FunctionModeImeTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        Control().SetImeStateKeeper(&ime_);
    }
    void TearDown() override {
        Control().SetImeStateKeeper(nullptr);
        Control().SetModeObserver(nullptr);
        EditEngineFixture::TearDown();
    }

    LoggingImeKeeper ime_;
};

TEST_F(FunctionModeImeTest, TheInputMethodIsSavedWhenTypingStopsAndRestoredOnEverySwitchToTyping) {
    using Log = std::vector<std::string>;
    struct Case {
        int32_t mode;
        Log log;
    };
    const Case cases[] = {
        {5, {"save", "set 1"}},  // typing stops
        {3, {}},                 // neither mode types
        {1, {"restore"}},        // typing resumes
        {9, {"restore"}},        // typing goes on: restored whatever the old mode
        {14, {}},                // mode 14 keeps the input method as it is
        {5, {}},
        {9, {"restore"}},
    };
    for (const Case& c : cases) {
        ime_.log.clear();
        ASSERT_EQ(Control().SetFunctionMode(c.mode), 1);
        EXPECT_EQ(ime_.log, c.log) << c.mode;
    }
}

TEST_F(FunctionModeImeTest, WithoutTheFocusTheInputMethodIsLeftAlone) {
    ime_.focus = false;
    ASSERT_EQ(Control().SetFunctionMode(5), 1);
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_TRUE(ime_.log.empty());
}

TEST_F(FunctionModeImeTest, TheObserverHearsOfASwitchAfterTheCaretTookItsMode) {
    LoggingObserver observer(Control(), EditRoot().GetCaret());
    Control().SetModeObserver(&observer);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);  // no switch
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    const std::vector<LoggingObserver::Switch> expected = {{1, 4, 1, 6}, {4, 1, 4, 1}};
    EXPECT_EQ(observer.switches, expected);

    // A mode the caret refuses is no switch: neither the observer nor the input method hears of it.
    FakeControllerSite controller;
    controller.refusingModes = {2};
    EditRoot().SetControllerSite(&controller);
    ime_.log.clear();
    EXPECT_EQ(Control().SetFunctionMode(2), 0);
    EXPECT_EQ(observer.switches, expected);
    EXPECT_TRUE(ime_.log.empty());
    EditRoot().SetControllerSite(nullptr);
}

}  // namespace
}  // namespace vlk::testing
