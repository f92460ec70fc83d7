// The drawing buttons as one group: all released together (other buttons untouched), and one
// command's controls held down while the button pressed comes back up.
#include <gtest/gtest.h>

#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/menus/drawing_button_group.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/start_flags.h"
#include "tests/library/menus/toolbox_fixture.h"

namespace klib::test {
namespace {

// Two bars carry the same three buttons, and each test reads the outcome as one row of six values,
// so a changed button shows by its position.
class DrawingButtonGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* toolBars = new CFakeToolBars;
        kelto::RegisterGlobalObject(u"ToolBars", kelto::AdoptDispatch(toolBars));
        kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(new CFakeToolStatus));
        TheStartFlags().toolboxReady = true;
        // Two toolbars carry the line button; 150 is no drawing button.
        for (CFakeToolControls* bar : {&toolBars->AddBar(), &toolBars->AddBar()}) {
            // Pushed bar by bar: indexes 0 to 2 are 403, 435 and 150 on the first bar, 3 to 5 the
            // same on the second.
            for (const int32_t id : {403, 435, 150}) controls_.push_back(&bar->Add(id));
        }
        InitTBXCtrlTable();
        // Set after the table call, so a test starts with all six held down whatever that call
        // does to the values.
        for (CFakeToolControl* control : controls_) control->value = 1;
    }
    void TearDown() override {
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        InitTBXCtrlTable();
        ResetStartFlags();
    }
    std::vector<int32_t> Values() const {
        std::vector<int32_t> values;
        for (const CFakeToolControl* control : controls_) values.push_back(control->value);
        return values;
    }
    std::vector<CFakeToolControl*> controls_;
};

TEST_F(DrawingButtonGroupTest, ReleasingTheGroupLeavesOtherButtonsAlone) {
    ReleaseDrawingButtons();
    EXPECT_EQ(Values(), (std::vector<int32_t>{0, 0, 1, 0, 0, 1}));
}

TEST_F(DrawingButtonGroupTest, TheCommandsControlsAreHeldAndThePressedButtonComesUp) {
    for (CFakeToolControl* control : controls_) control->value = 0;
    // Index 3 is the 403 on the second bar. As the button pressed it ends at 0, while its twin at
    // index 0 is held at 1.
    SetGroupButton(u"cmd403", &controls_[3]->DispatchPart());
    EXPECT_EQ(Values(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
    // With no pressed button, both 435 controls (indexes 1 and 4) are held. Index 0 keeps its 1,
    // so holding one command does not release another.
    SetGroupButton(u"cmd435", nullptr);
    EXPECT_EQ(Values(), (std::vector<int32_t>{1, 1, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace klib::test
