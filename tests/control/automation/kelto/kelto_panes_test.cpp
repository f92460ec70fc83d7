// The members that work on the control's panes: the drawing switch and full screen.

#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "tests/control/automation/kelto/kelto_host_fixture.h"
#include "tests/support/pane_fixture.h"

namespace vlk::test {
namespace {

using kelto::invoke_flag::kPropertyGet;
using kelto::invoke_flag::kPropertyPut;

// Adds a recording host and the object to a control that has panes. Both are attached after the
// base has set up the control and removed before the base tears it down.
class KeltoPanesTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        object_ = MakeKeltoAutomation(Control());
        Control().SetEventSink(&host_);
    }
    void TearDown() override {
        Control().SetEventSink(nullptr);
        object_.Reset();
        PaneFixture::TearDown();
    }

    std::string Get(const char16_t* name) { return CallMember(*object_, name, kPropertyGet); }
    // Takes a list because AutoRedraw can be put with one argument or with two, the second being
    // the lock.
    void Put(const char16_t* name, std::initializer_list<int32_t> arguments) {
        (void)CallMember(*object_, name, kPropertyPut, arguments);
    }
    // The active tile's view settings.
    const CViewSettings& TileSettings() { return *FirstTile().GetViewPacket()->GetViewSettings(); }

    RecordingHost host_;
    plat::ComPtr<kelto::CDispatchPart> object_;
};

TEST_F(KeltoPanesTest, AutoRedrawSwitchesTheTilesAndTheLockHoldsItOff) {
    EXPECT_EQ(Get(u"AutoRedraw"), "B1");
    Put(u"AutoRedraw", {0});
    EXPECT_EQ(Get(u"AutoRedraw"), "B0");
    // Bit 0x20000 is set while drawing is off. It is checked in the tile and in the manager's
    // default settings, since the put must reach both.
    EXPECT_NE(TileSettings().Current().markFlags & 0x20000u, 0u);
    EXPECT_NE(Manager().GetDefaultViewSettings()->Current().markFlags & 0x20000u, 0u);

    // Drawing is asked on with the first argument, but a second argument of 0 wins and the read
    // stays B0.
    Put(u"AutoRedraw", {1, 0});  // the lock set: drawing stays off
    EXPECT_EQ(Get(u"AutoRedraw"), "B0");
    Put(u"AutoRedraw", {1, 1});  // the lock released
    EXPECT_EQ(Get(u"AutoRedraw"), "B1");
    EXPECT_EQ(TileSettings().Current().markFlags & 0x20000u, 0u);
}

TEST_F(KeltoPanesTest, AQuestionIsAskedWithTheControlDrawnAndDrawingGoesOffAgain) {
    Put(u"AutoRedraw", {0});
    std::string stateDuringQuestion;
    // Reads the switch from inside the event, the one moment when drawing is expected to be on.
    host_.onInquiry = [&] { stateDuringQuestion = Get(u"AutoRedraw"); };
    EXPECT_EQ(Control().FireInquireInstruction(0x01010001, 100), -1);
    EXPECT_EQ(stateDuringQuestion, "B1");
    // The B1 seen during the question was temporary: the off state from before it must be back.
    EXPECT_EQ(Get(u"AutoRedraw"), "B0");
}

TEST_F(KeltoPanesTest, DisplayFullScreenReachesTheDefaultAndEveryTile) {
    EXPECT_EQ(Get(u"DisplayFullScreen"), "B0");
    Put(u"DisplayFullScreen", {1});
    EXPECT_EQ(Get(u"DisplayFullScreen"), "B1");
    // The stored fields are read directly, so the check does not rest on the getter answering from
    // a value of its own.
    EXPECT_EQ(TileSettings().fullScreen, 1);
    EXPECT_EQ(Manager().GetDefaultViewSettings()->fullScreen, 1);
}

}  // namespace
}  // namespace vlk::test
