#pragma once
// A control with its document engine over the fixed metrics, its body text set from a string
// and laid out: the control, the layout manager, the body's area layout, the edit root object
// and its layout state.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/support/fixed_engine.h"

namespace vlk::testing {

class EditEngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        manager_ = GetLayoutManager(engine_.Control());
        ASSERT_NE(manager_, nullptr);
        ASSERT_NE(GetEditRoot(engine_.Control()), nullptr) << "the edit root object is made on first use";
    }

    // Replaces the body text and lays the whole document out.
    void SetBodyText(const std::u16string& text) { engine_.SetBodyText(text); }

    CTextStore* Body() const { return engine_.Body(); }

    CVireonControl& Control() { return engine_.Control(); }
    CALayoutManager& Manager() { return *manager_; }
    CAAreaLayout* BodyArea() const { return manager_->GetMainArea(); }
    CEditPublic& EditRoot() { return *GetEditRoot(engine_.Control()); }
    CEditLayoutState& State() { return EditRoot().GetLayoutState(); }

private:
    FixedEngine engine_;
    CALayoutManager* manager_ = nullptr;
};

}  // namespace vlk::testing
