// A control built whole through the deliverable's engine assembly: the window's creation builds
// the engine and the window parts over the control's folders.

#include "control/deliverable/engine_assembly.h"

#include <gtest/gtest.h>

#include <optional>

#include "control/panes/tiles/pane_manager.h"
#include "control/panes/tiles/control_panes.h"
#include "control/panes/tiles/tile_child.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/measuring_service.h"
#include "platform/win/windows.h"
#include "tests/control/shell/document/fixed_document_environment.h"

namespace vlk {
namespace {

class DeliverableAssemblyTest : public ::testing::Test {
protected:
    DeliverableAssemblyTest() {
        plat::win::ResetWindows();
        SetEngineAssembly(&DeliverableEngineAssembly());
    }
    ~DeliverableAssemblyTest() override {
        SetEngineAssembly(nullptr);
        plat::win::ResetWindows();
    }

    document_test::FixedDocumentEnvironment environment_;
    plat::FixedFontService fonts_;
    plat::FixedMeasuringService measuring_{fonts_};
    plat::ScopedFontService fontScope_{fonts_};
    plat::ScopedMeasuringService measuringScope_{measuring_};
};

TEST_F(DeliverableAssemblyTest, TheControlsWindowBuildsItsEngineAndFirstTile) {
    CVireonControl control;
    EXPECT_NE(control.GetKeltoObject(), nullptr);
    EXPECT_NE(control.GetDocumentExchange(), nullptr);
    EXPECT_EQ(control.GetFunctionMode(), 0);

    const plat::win::WindowHandle parent =
        plat::win::CreateWindow({u"container", 0, {0, 0, 400, 300}, true, &plat::win::DefaultWindowProc});
    ASSERT_NE(parent, 0u);
    const plat::gfx::Rect position{0, 0, 100, 50};
    ASSERT_TRUE(control.CreateControlWindow(parent, position, position));
    EXPECT_TRUE(control.IsEngineBuilt());
    EXPECT_TRUE(control.IsWindowCreated());
    EXPECT_EQ(control.GetWindow(), control.GetControlWindow());
    EXPECT_NE(control.GetClientDoc(), nullptr);
    EXPECT_NE(GetEditRoot(control), nullptr);
    EXPECT_EQ(control.GetFunctionMode(), 1);

    CPaneManager* manager = GetPaneManager(&control);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetTileCount(), 1);
    const std::optional<plat::gfx::Rect> tile = plat::win::GetWindowRect(manager->GetFirstTile()->GetHandle());
    ASSERT_TRUE(tile.has_value());
    EXPECT_EQ(tile->left, -140);
    EXPECT_EQ(tile->top, -90);
    EXPECT_EQ(tile->right, 100);
    EXPECT_EQ(tile->bottom, 50);
}

}  // namespace
}  // namespace vlk
