#include "platform/base/ole_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/global_block.h"
#include "platform/com/ole_advise_holder.h"
#include "platform/com/ole_client_site.h"
#include "tests/platform/com/ole_test_doubles.h"

namespace {

using namespace plat;

// The deliverable lock of the test's controls.
COleAppLock appLock;

// The framework's control alone: it has no window of its own.
class BareControl final : public COleControl {
public:
    BareControl() : COleControl(appLock) {}
    IOleObject* Ole() { return static_cast<IOleObject*>(GetInterface(IID_IOleObject)); }
};

class OleControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        control = new BareControl();
        COleClientSiteStandIn::Setup setup;
        setup.window = 5;
        setup.ambients[DISPID_AMBIENT_SHOWHATCHING] = true;
        site = COleClientSiteStandIn::Create(setup);
        // A failure here is fatal, so the test body is skipped, but TearDown still runs.
        ASSERT_EQ(control->Ole()->SetClientSite(site.Get()), S_OK);
    }
    // Detaches before giving up the fixture's reference. The site is a member, so it outlives both
    // calls.
    void TearDown() override {
        (void)control->Ole()->SetClientSite(nullptr);
        control->ExternalRelease();
    }
    BareControl* control = nullptr;
    ComPtr<COleClientSiteStandIn> site;
};

TEST_F(OleControlTest, NotificationsReachTheSiteAndTheAdviseSinks) {
    struct Case {
        uint32_t code;
        // The whole expected log: an empty list means the notification must not reach the site.
        std::vector<std::string> siteCalls;
    };
    const Case cases[] = {
        {OBJECTCODE_SAVEOBJECT, {"SaveObject"}},
        {OBJECTCODE_SHOWWINDOW, {"OnShowWindow(true)"}},
        {OBJECTCODE_HIDEWINDOW, {"OnShowWindow(false)"}},
        {OBJECTCODE_SHOWOBJECT, {"ShowObject"}},
        {OBJECTCODE_DATACHANGED, {}},
        {OBJECTCODE_SAVED, {}},
    };
    for (const Case& c : cases) {
        site->ClearCalls();
        control->SendAdvise(c.code);
        EXPECT_EQ(site->Calls(), c.siteCalls) << c.code;
    }

    test::NoticeLogSink sink;
    uint32_t connection = 0;
    ASSERT_EQ(control->Ole()->Advise(&sink, &connection), S_OK);
    // The loop above ran before the sink was connected, so the sink sees two notices: "save" from
    // this call and "close" from Close. OLECLOSE_NOSAVE adds no "save" of its own.
    control->SendAdvise(OBJECTCODE_SAVED);
    EXPECT_EQ(control->Ole()->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(sink.notices, (std::vector<std::string>{"save", "close"}));
    auto* holder = static_cast<CRecordingAdviseHolder*>(control->GetOleAdviseHolder());
    ASSERT_EQ(holder->SentNotices().size(), 2u);
    EXPECT_EQ(holder->SentNotices()[1].notice, CRecordingAdviseHolder::Notice::closed);
    EXPECT_EQ(control->Ole()->Unadvise(connection), S_OK);
    EXPECT_EQ(control->Ole()->Unadvise(connection), OLE_E_NOCONNECTION);
}

TEST_F(OleControlTest, ActivationWithoutAWindowShowsTheObjectAndDeactivatesInOrder) {
    // No active site is passed; the calls logged below reach the one given to SetClientSite.
    ASSERT_EQ(control->Ole()->DoVerb(OLEIVERB_UIACTIVATE, nullptr, nullptr, 0, 0, nullptr), S_OK);
    EXPECT_TRUE(control->IsUIActive());
    EXPECT_EQ(control->GetFrameInfo().cb, 20u);
    // Comparing whole vectors checks the order too: in-place activation comes before UI
    // activation.
    EXPECT_EQ(site->Calls(), (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext",
                                                       "OnUIActivate", "ShowObject"}));
    site->ClearCalls();
    auto* inPlace = static_cast<IOleInPlaceObject*>(control->GetInterface(IID_IOleInPlaceObject));
    // One call undoes both levels, the UI first and the in-place state second, the reverse of
    // activation.
    EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_FALSE(control->IsInPlaceActive());
    EXPECT_EQ(site->Calls(), (std::vector<std::string>{"OnUIDeactivate", "OnInPlaceDeactivate"}));
    EXPECT_EQ(site->Frame().ActiveObject(), nullptr);
}

TEST_F(OleControlTest, ExtentAndPropertiesRoundTrip) {
    const gfx::Size size{640, 480};
    EXPECT_EQ(control->Ole()->SetExtent(DVASPECT_CONTENT, &size), S_OK);
    gfx::Size out;
    EXPECT_EQ(control->Ole()->GetExtent(DVASPECT_CONTENT, &out), S_OK);
    EXPECT_EQ(out, size);
    EXPECT_EQ(control->Ole()->SetExtent(DVASPECT_CONTENT, nullptr), E_INVALIDARG);

    CPropExchange saving(false);
    control->DoPropExchange(saving);
    CPropExchange loading(true);
    // Hands the saved bytes to the loading side, which must read them without throwing.
    loading.Bytes() = saving.Bytes();
    EXPECT_NO_THROW(control->DoPropExchange(loading));
    CPropExchange truncated(true);
    // Three bytes end before the properties do, so loading must throw rather than accept a partial
    // state.
    truncated.Bytes() = {1, 2, 3};
    EXPECT_THROW(control->DoPropExchange(truncated), CArchiveException);
}

TEST(GlobalBlockTest, OwnsItsHandleAndRefusesOverlongWrites) {
    GlobalBlock block = GlobalBlock::CopyOf(std::vector<uint8_t>{1, 2, 3});
    ASSERT_TRUE(block);
    EXPECT_EQ(block.Size(), 3u);
    EXPECT_FALSE(block.Write(std::vector<uint8_t>{1, 2, 3, 4}));
    // A shorter write replaces only the leading bytes: 9 over {1, 2, 3} gives {9, 2, 3}, and the
    // size stays 3.
    EXPECT_TRUE(block.Write(std::vector<uint8_t>{9}));
    EXPECT_EQ(block.Bytes(), (std::vector<uint8_t>{9, 2, 3}));
    EXPECT_FALSE(GlobalBlock::CopyOf({}));

    // Release gives up ownership without freeing. The handle then passes through `again` to
    // `moved`, whose Reset is what frees it.
    const GlobalHandle handle = block.Release();
    EXPECT_FALSE(block);
    GlobalBlock again(handle);
    GlobalBlock moved = std::move(again);
    EXPECT_EQ(moved.Size(), 3u);
    moved.Reset();
    EXPECT_EQ(GlobalSize(handle), 0u);  // freed
}

}  // namespace
