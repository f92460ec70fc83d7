// A control built whole through the deliverable's engine assembly: the window's creation builds
// the engine and the window parts over the control's folders.

#include "control/deliverable/engine_assembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "control/editing/edit_public.h"
#include "control/frames/client_document.h"
#include "control/panes/tiles/pane_manager.h"
#include "control/panes/tiles/control_panes.h"
#include "control/panes/tiles/tile_child.h"
#include "control/shell/core/control_class_identity.h"
#include "control/shell/core/vireon_control.h"
#include "control/shell/document/document_engine.h"
#include "platform/storage/memory_storage.h"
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

TEST_F(DeliverableAssemblyTest, TheEditRootLendsTheContainerDocumentTheFrameItemBeingCreated) {
    CVireonControl control;
    control.InitEngine();
    auto* document = dynamic_cast<CVireClientDoc*>(control.GetClientDoc());
    CEditPublic* root = GetEditRoot(control);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(document->GetFrameItemSource(), root);

    auto held = std::make_unique<CVadFrameInfo>(3);
    const CVireClientItem* heldItem = held.get();
    root->HoldItemBeingCreated(std::move(held));
    EXPECT_EQ(document->CreateItem(), heldItem);
    EXPECT_FALSE(root->HoldsItemBeingCreated());
    // Nothing held: a new frame item.
    const CVlClientItem* fresh = document->CreateItem();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, heldItem);
    EXPECT_EQ(document->GetItemCount(), 2);

    // An edit root that goes stops lending; the next one takes its place.
    control.SetEditRoot(nullptr);
    EXPECT_EQ(document->GetFrameItemSource(), nullptr);
    CEditPublic* next = GetEditRoot(control);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(document->GetFrameItemSource(), next);
    control.ClearDocument(false);
    EXPECT_EQ(document->GetFrameItemSource(), GetEditRoot(control));
}

TEST_F(DeliverableAssemblyTest, TheControlAnswersItsClassAndANewStorageUnbindsItsFile) {
    CVireonControl control;
    plat::CLSID clsid{};
    EXPECT_EQ(control.GetClassID(&clsid), plat::S_OK);
    EXPECT_EQ(clsid, kControlClassId);
    EXPECT_EQ(control.GetClassID(nullptr), plat::E_POINTER);
    EXPECT_EQ(control.GetMiscStatusBits(), kControlMiscStatus);

    EXPECT_TRUE(control.IsFileBound());
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    EXPECT_EQ(control.InitNewStorage(storage.Get()), plat::S_OK);
    EXPECT_FALSE(control.IsFileBound());
}

}  // namespace
}  // namespace vlk
