// The edit root object's side of the key filter: the states it answers, and the key tables that
// its caret modes load, which the control's module must hold.

#include <gtest/gtest.h>

#include <set>

#include "control/core/shell/control_key_tables.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "platform/win/virtual_keys.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

class EditKeyFilterTest : public EditEngineFixture {
protected:
    // The base TearDown has to come last, because the edit root and the control are still used
    // here. The site goes first: the root was given the address of controller_, a member that dies
    // with this fixture.
    void TearDown() override {
        EditRoot().SetControllerSite(nullptr);
        EditRoot().SetRangeMarkingState(0);
        Control().SetKeyAssign(1);
        EditEngineFixture::TearDown();
    }
    FakeControllerSite controller_;
};

TEST_F(EditKeyFilterTest, TheKeyTableOverrideIsTheRuledTableStateAndMarkingHoldsBackCtrlG) {
    constexpr int32_t kCtrl = 2;
    ASSERT_EQ(Control().SetFunctionMode(3), 1);
    EditRoot().SetControllerSite(&controller_);
    // VK_F1 + 4 is F5. It is asked twice in function mode 3 with nothing but the override changed
    // in between, so the answers 0 and then 1 can only come from the override.
    EXPECT_EQ(Control().IsReportedKey(plat::win::VK_F1 + 4, 0), 0);
    controller_.keyTableOverride = 1;
    EXPECT_TRUE(EditRoot().IsRuledTableKeyState());
    EXPECT_EQ(Control().IsReportedKey(plat::win::VK_F1 + 4, 0), 1);
    controller_.keyTableOverride = 0;
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(Control().IsReportedKey('G', kCtrl), 1);
    EditRoot().SetRangeMarkingState(1);
    EXPECT_EQ(Control().IsReportedKey('G', kCtrl), 0);
    EXPECT_EQ(Control().IsReportedKey('B', kCtrl), 1);
}

TEST_F(EditKeyFilterTest, EveryTableACaretModeNamesIsAResourceAndTables281And282AreNeverNamed) {
    std::set<int32_t> resources;
    for (const ControlKeyTable& table : ControlKeyTables()) resources.insert(table.id);
    std::set<int32_t> named;
    EditRoot().SetControllerSite(&controller_);
    for (const int32_t keyAssign : {1, 2}) {
        Control().SetKeyAssign(keyAssign);
        for (const int32_t override : {0, 1}) {
            controller_.keyTableOverride = override;
            for (int32_t mode = 0; mode <= 15; ++mode) {
                const int32_t table = EditRoot().GetCaret().KeyTableOfMode(mode);
                // KeyTableOfMode answers 0 for a mode that loads no table, and 0 is no resource
                // id, so it is left out of the set.
                if (table != 0) named.insert(table);
            }
        }
    }
    // Set equality checks both ways: a table named without a resource fails the test, and so does
    // a resource that no combination of key assignment, override and mode names, apart from the
    // two erased here.
    std::set<int32_t> expected = resources;
    expected.erase(281);
    expected.erase(282);
    EXPECT_EQ(named, expected);
}

}  // namespace
}  // namespace vlk::testing
