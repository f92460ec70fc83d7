// The control as the in-place container of its document's objects: an object activates inside
// the control's window, its user interface goes through the control's frame to the host's, and
// the control takes its own back when the object gives it up. The frame part answers without a
// host frame too.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/core/olebase/vl_control.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_client_site.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/win/windows.h"

namespace {

using namespace plat;

class ItemControl final : public vlk::CVlControl {
public:
    std::unique_ptr<vlk::CVlClientDoc> CreateClientDoc() override { return std::make_unique<vlk::CVlClientDoc>(this); }
    template <class Interface>
    Interface* Get(const IID& iid) {
        return static_cast<Interface*>(GetInterface(iid));
    }
};

class VlControlItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(objects::RegisterStandInServers(TheClassRegistry()), S_OK);
        control = new ItemControl();
        hostWindow = win::CreateWindow({u"Host", 0, {0, 0, 400, 300}, true, win::DefaultWindowProc});
        COleClientSiteStandIn::Setup setup;
        setup.window = hostWindow;
        setup.position = {10, 10, 310, 210};
        setup.clip = {0, 0, 400, 300};
        host = COleClientSiteStandIn::Create(setup);
        ASSERT_EQ(Ole()->SetClientSite(host.Get()), S_OK);
        ASSERT_EQ(Ole()->DoVerb(OLEIVERB_UIACTIVATE, nullptr, host.Get(), 0, hostWindow, nullptr), S_OK);
        control->EnsureClientDoc(nullptr);
        item = new vlk::CVlClientItem();
        ASSERT_TRUE(control->GetClientDoc()->AddItem(item));
        ASSERT_EQ(item->CreateFromClass(objects::kTestPictureClsid, false), S_OK);
        item->SetItemPosition({20, 20, 120, 80}, {0, 0, 300, 200});
        host->Frame().ClearCalls();
    }
    void TearDown() override {
        (void)control->Get<IOleInPlaceObject>(IID_IOleInPlaceObject)->UIDeactivate();
        (void)Ole()->SetClientSite(nullptr);
        control->ExternalRelease();
        (void)win::DestroyWindow(hostWindow);
        objects::UnregisterStandInServers(TheClassRegistry());
    }
    IOleObject* Ole() { return control->Get<IOleObject>(IID_IOleObject); }
    objects::CTestPicture& Picture() { return *objects::CTestPicture::FromUnknown(item->GetObject()); }

    ItemControl* control = nullptr;
    win::WindowHandle hostWindow = 0;
    ComPtr<COleClientSiteStandIn> host;
    vlk::CVlClientItem* item = nullptr;
};

TEST_F(VlControlItemsTest, ObjectActivatesInPlaceInsideTheControlWindow) {
    ASSERT_EQ(item->RunVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_TRUE(Picture().IsInPlaceActive());
    EXPECT_FALSE(Picture().IsUIActive());
    EXPECT_EQ(Picture().InPlaceParent(), control->GetControlWindow());
    EXPECT_EQ(Picture().PositionRect(), (gfx::Rect{20, 20, 120, 80}));
    EXPECT_EQ(item->GetItemState(), COleClientItem::kActiveState);
    EXPECT_TRUE(control->IsUIActive());  // without its user interface the object leaves the control's
    EXPECT_EQ(control->GetClientDoc()->GetInPlaceActiveItem(0), item);
}

TEST_F(VlControlItemsTest, UserInterfaceGoesToTheObjectAndBackToTheControl) {
    ASSERT_EQ(item->RunVerb(OLEIVERB_UIACTIVATE), S_OK);
    EXPECT_FALSE(control->IsUIActive());
    EXPECT_EQ(control->GetInnerActiveObject(), static_cast<IOleInPlaceActiveObject*>(&Picture()));
    // The host sees the control as the active object, never the contained one.
    EXPECT_EQ(host->Frame().ActiveObject(), control->Get<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject));

    ASSERT_EQ(Picture().UIDeactivate(), S_OK);
    EXPECT_FALSE(Picture().IsInPlaceActive());
    EXPECT_EQ(item->GetItemState(), COleClientItem::kLoadedState);
    EXPECT_EQ(control->GetInnerActiveObject(), nullptr);
    EXPECT_TRUE(control->IsUIActive());
    EXPECT_EQ(host->Frame().ActiveObject(), control->Get<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject));
}

TEST_F(VlControlItemsTest, LinksAndIconsNeverActivateInPlace) {
    auto* link = new vlk::CVlClientItem();
    ASSERT_TRUE(control->GetClientDoc()->AddItem(link));
    ASSERT_EQ(link->CreateNewItem(objects::kPictureLinkClsid, nullptr, false), S_OK);
    link->SetItemPosition({20, 20, 120, 80}, {0, 0, 300, 200});
    EXPECT_NE(link->RunVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_NE(link->GetItemState(), COleClientItem::kActiveState);

    ASSERT_EQ(item->SetIconPresentation(nullptr), 1);
    EXPECT_EQ(item->RunVerb(OLEIVERB_INPLACEACTIVATE), E_FAIL);
    EXPECT_FALSE(Picture().IsInPlaceActive());
}

TEST_F(VlControlItemsTest, FramePartWithoutAHostFrameAnswersOkAndChangesNothing) {
    // Another control, never in place: its frame part has no host frame to pass requests to.
    auto* bare = new ItemControl();
    auto* frame = bare->Get<IOleInPlaceFrame>(IID_IOleInPlaceFrame);
    OleMenuGroupWidths widths;
    const gfx::Rect border{1, 2, 3, 4};
    OleWindow window = 99;
    const OleMessage message{0, 0x100, 'A', 0};
    EXPECT_EQ(frame->InsertMenus(0, &widths), S_OK);
    EXPECT_EQ(frame->SetBorderSpace(&border), S_OK);
    EXPECT_EQ(frame->GetWindow(&window), S_OK);
    EXPECT_EQ(window, 0u);
    EXPECT_EQ(frame->TranslateAccelerator(&message, 0), S_OK);
    EXPECT_EQ(frame->SetActiveObject(nullptr, nullptr), S_OK);
    EXPECT_EQ(bare->GetInnerActiveObject(), nullptr);
    bare->ExternalRelease();

    // In place, a message the control does not translate goes on to the host's frame.
    EXPECT_EQ(control->Get<IOleInPlaceFrame>(IID_IOleInPlaceFrame)->TranslateAccelerator(&message, 0), S_FALSE);
    EXPECT_EQ(host->Frame().Calls(), (std::vector<std::string>{"TranslateAccelerator"}));
}

}  // namespace
