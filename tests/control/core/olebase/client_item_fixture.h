#pragma once
// The fixture of the client item's tests: a document owned by a stand-in control (the host's
// site and frame are stand-ins, its own frame part records what the items hand it), over the
// stand-in picture servers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_client_site.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace plat;
using objects::CTestPicture;
using vlk::CVlClientDoc;
using vlk::CVlClientItem;

// The control as its document's items see it: the host's site and frame are stand-ins, its own
// frame part records what the items hand it.
class FakeControl final : public vlk::IClientDocOwner, public vlk::IItemContainer {
public:
    FakeControl() {
        COleClientSiteStandIn::Setup setup;
        setup.window = 41;
        host = COleClientSiteStandIn::Create(setup);
        ownFrame = COleFrameStandIn::Create(42);
    }

    // IClientDocOwner
    vlk::ItemClipboardFormats GetItemClipboardFormats() const override { return {}; }
    win::WindowHandle GetOwnerWindow() const override { return 42; }
    void SetOwnerModified() override {}
    // IItemContainer
    IOleInPlaceSite* GetContainerSite() const override { return inPlace ? host.Get() : nullptr; }
    IOleInPlaceFrame* GetHostFrame() const override { return inPlace ? &host->Frame() : nullptr; }
    IOleInPlaceUIWindow* GetHostDocWindow() const override { return nullptr; }
    OleInPlaceFrameInfo GetHostFrameInfo() const override { return {20, 0, 41, 0, 0}; }
    IOleInPlaceFrame* GetOwnFramePart() override { return ownFrame.Get(); }
    bool AllowsItemsInPlace() const override { return inPlace; }
    bool IsEndingInPlace() const override { return false; }
    bool IsContainerClosing() const override { return false; }
    bool IsContainerWindowVisible() const override { return true; }
    void LeaveOwnUIActive() override { calls.emplace_back("leave"); }
    HRESULT TakeBackUI() override {
        calls.emplace_back("take back");
        return S_OK;
    }
    void WithdrawFrameUI() override { calls.emplace_back("withdraw"); }

    bool inPlace = true;
    ComPtr<COleClientSiteStandIn> host;
    ComPtr<COleFrameStandIn> ownFrame;
    std::vector<std::string> calls;
};

class ClientItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(objects::RegisterStandInServers(TheClassRegistry()), S_OK);
        ASSERT_EQ(CreateMemoryStorage(root_.Out()), S_OK);
        document_.AttachStorage(root_.Get());
    }
    void TearDown() override {
        document_.CloseAllItems(OLECLOSE_NOSAVE);
        for (const CLSID& clsid : extraClasses_) static_cast<void>(TheClassRegistry().UnregisterClass(clsid));
        objects::UnregisterStandInServers(TheClassRegistry());
    }

    // A new item of the document (the document holds it).
    CVlClientItem* NewItem() {
        auto* item = new CVlClientItem();
        EXPECT_TRUE(document_.AddItem(item));
        return item;
    }
    CLSID RegisterClass(uint32_t miscStatus, gfx::Size extent) {
        const CLSID clsid{0x4B454C54, 0x00FF, 0x4F42, {0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(extraClasses_.size())}};
        std::u16string progId = u"Kelto.Probe.";
        progId.push_back(static_cast<char16_t>(u'a' + extraClasses_.size()));
        EXPECT_EQ(objects::RegisterStandInClass(TheClassRegistry(), {clsid, progId, u"Probe", objects::PictureKind::kEmbedded,
                                                                     miscStatus, extent}),
                  S_OK);
        extraClasses_.push_back(clsid);
        return clsid;
    }
    static CTestPicture& PictureOf(const CVlClientItem& item) { return *CTestPicture::FromUnknown(item.GetObject()); }

    FakeControl control_;
    CVlClientDoc document_{&control_};
    ComPtr<IStorage> root_;
    std::vector<CLSID> extraClasses_;
};

}  // namespace
