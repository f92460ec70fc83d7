// The editing controller over a laid-out document: the left button per function mode and the
// document button's click that a release without movement runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/automation/edit/edit_controller.h"
#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "platform/win/message_filter.h"
#include "platform/win/windows.h"
#include "tests/control/automation/edit/link_code_stand_in.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

// Drives mouse presses and releases through the controller site and checks return values, the
// mouse record, the capture and the posted click. The fixture joins a fake view, a recording sink
// and a real window to the control. A pending click is armed by hand, a release turns it into a
// posted message, and handing that message to the control's window procedure brings the click to
// the sink. The key command takes a shorter path and reaches the sink without a message. Tests
// therefore look at the message queue and the sink separately.
class ClickSink final : public IControlEventSink {
public:
    void DocumentButtonClicked(std::u16string_view tag, int32_t tagType, int32_t shiftState) override {
        clicks.push_back({std::u16string(tag), tagType, shiftState});
    }
    struct Click {
        std::u16string tag;
        int32_t tagType;
        int32_t shiftState;
        friend bool operator==(const Click&, const Click&) = default;
    };
    std::vector<Click> clicks;
};

class EditControllerTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        // The controller is installed before anything else is attached, because Controller() hands
        // out the site that the edit root holds and each test calls through it.
        ASSERT_TRUE(InstallEditController(EditRoot()));
        EditRoot().SetViewSite(&view_);
        Control().SetEventSink(&sink_);
        window_ = plat::win::CreateWindow({u"control", 0, {0, 0, 400, 300}, true, &plat::win::DefaultWindowProc});
        ASSERT_NE(window_, 0u);
        // The control gets the window after its creation is confirmed, since the capture checks
        // compare against this handle and posted clicks are looked for in the message queue.
        Control().SetWindow(window_);
    }
    void TearDown() override {
        // The sink is a member of this fixture and is destroyed before the base fixture's members,
        // so the control must let go of it here. The window handle is cleared for the same reason
        // before the window itself is destroyed.
        Control().SetEventSink(nullptr);
        Control().SetWindow(0);
        static_cast<void>(plat::win::DestroyWindow(window_));
    }

    IEditControllerSite& Controller() { return EditRoot().ControllerSite(); }
    CEditMouse& Mouse() { return EditRoot().GetMouse(); }
    // Leaves the click that a press on a document button leaves.
    void ArmButtonClick() {
        CALayoutKey key{};
        // The key is left at its defaults because the command is the at-caret one: the tests put
        // the button item at the caret, index 0, and the release looks for it there. The assertion
        // makes sure a later null pending command means that the release took it.
        Mouse().SetPendingClick(false, CPendingClickCommand::kAtCaret, &key, CTextPos());
        ASSERT_NE(Mouse().GetPendingCommand(), nullptr);
    }
    // Takes the posted "POST_FIRE_EVENT" messages; the last of them, when there is one.
    bool PeekPosted(plat::win::Message& posted) {
        const uint32_t clickMessage = plat::win::RegisterWindowMessage(u"POST_FIRE_EVENT");
        bool found = false;
        // Filtering with the same message number as lower and upper bound leaves other messages in
        // the queue, and the final true removes each match. The loop thus empties the queue of
        // clicks, so a later call sees just newer ones. With no match, posted keeps its former
        // content and the result is false.
        for (plat::win::Message message; plat::win::PeekMessageFiltered(message, 0, clickMessage, clickMessage, true);) {
            posted = message;
            found = true;
        }
        return found;
    }

    FakeViewSite view_;
    ClickSink sink_;
    plat::win::WindowHandle window_ = 0;
};

// The units of a document button of a sub-kind: {28, 0, L, 0, 34, 0, 0, 0, sub-kind, 0, body}.
std::u16string ButtonItem(char16_t subKind, const std::u16string& body) {
    // The third unit is a length computed from the body: for "push", 4 + 14 = 18, while the whole
    // string holds 10 + 4 = 14 units. It must follow the body's size, so a body of another length
    // needs no change elsewhere.
    return std::u16string{28, 0, static_cast<char16_t>(body.size() + 14), 0, 34, 0, 0, 0, subKind, 0} + body;
}

TEST_F(EditControllerTest, APressIsTakenByModeAndReturnsSomeModesToTextEditing) {
    const struct {
        int32_t mode;
        int32_t screenType;
        int32_t result;
        int32_t modeAfter;
    } cases[] = {
        // This view shows no page under any point: a press the mode would take on a page is
        // not taken and changes nothing.
        {1, 0, 0, 1},
        {11, 0, 0, 11},
        {14, 1, 0, 14},
        {15, 0, 0, 15},
        {11, 2, 0, 11},   // the print screen type takes no press
        {15, 2, 0, 15},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Control().SetFunctionMode(c.mode), 1) << c.mode;
        // The screen type is set after the mode and before the press, so that the press meets both
        // values of the row. The view is shared by all rows, which is why rows with type 0 set it
        // too.
        view_.activeTileScreenType = c.screenType;
        EXPECT_EQ(Controller().LeftButtonDown(window_, {20, 30}, mouse_keys::kMessageLeftButton), c.result) << c.mode;
        EXPECT_EQ(Control().GetFunctionMode(), c.modeAfter) << c.mode;
        // Even a press that answers 0 is recorded as held down and captures the mouse, so the
        // release below has something to undo.
        EXPECT_EQ(Mouse().GetButtonRecord(1).state, button_state::kPressed) << c.mode;
        EXPECT_EQ(Mouse().GetCaptureWindow(), window_);
        // The release ends the capture and puts button 1 back to up. Without it the next row would
        // start with the button still pressed and its checks would prove nothing.
        static_cast<void>(Controller().LeftButtonUp(window_, {20, 30}, 0));
        EXPECT_EQ(Mouse().GetCaptureBits(), 0u);
        EXPECT_EQ(Mouse().GetButtonRecord(1).state, button_state::kUp);
    }
}

TEST_F(EditControllerTest, AReleaseInModeFifteenAnswersOneAndDoesNothing) {
    SetBodyText(u"abcdef");
    ASSERT_EQ(Control().SetFunctionMode(15), 1);
    // The caret index is noted before the release at (200, 100), a point away from the text start,
    // so a release that moved the caret would show.
    const int32_t index = EditRoot().GetCaret().GetCharIndex();
    EXPECT_EQ(Controller().LeftButtonUp(window_, {200, 100}, 0), 1);
    EXPECT_EQ(Control().GetFunctionMode(), 15);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), index);
    plat::win::Message posted;
    EXPECT_FALSE(PeekPosted(posted));
    // Another mode does not take a bare release.
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(Controller().LeftButtonUp(window_, {200, 100}, 0), 0);
}

TEST_F(EditControllerTest, ADocumentButtonReleasedInPlaceQueuesItsClick) {
    LinkCodeStandIn library;
    SetBodyText(ButtonItem(3, u"push") + u"after");
    ASSERT_EQ(EditRoot().GetCaret().GetCharIndex(), 0);
    // The press answers 0 because no page lies under the point, yet it puts the button into its
    // pressed state. The click a hit would have left is then armed by hand, after the press, so
    // that the press cannot replace it.
    ASSERT_EQ(Controller().LeftButtonDown(window_, {5, 5}, mouse_keys::kMessageLeftButton), 0);
    ArmButtonClick();
    // Press and release share the point (5, 5), so no drag comes between them and the armed click
    // runs. The answer 1 tells that the release was taken, and the pending command is used up.
    EXPECT_EQ(Controller().LeftButtonUp(window_, {5, 5}, 0), 1);
    EXPECT_EQ(Mouse().GetPendingCommand(), nullptr);
    plat::win::Message posted;
    ASSERT_TRUE(PeekPosted(posted));
    EXPECT_EQ(posted.message, Control().GetPostFireEventMessage());
    EXPECT_EQ(posted.wParam, 34u);
    // The message carries the click no further than the queue. Passing it to the window procedure
    // by hand plays the part of the message loop, and the sink is compared after that: tag
    // "<push>", sub-kind 3, shift state 0.
    EXPECT_EQ(Control().WindowProc(posted), 1);
    EXPECT_EQ(sink_.clicks, (std::vector<ClickSink::Click>{{u"<push>", 3, 0}}));
}

TEST_F(EditControllerTest, TheKeyCommandFiresTheButtonAtTheCaretAtOnce) {
    LinkCodeStandIn library;
    auto* controller = dynamic_cast<CEditController*>(&Controller());
    ASSERT_NE(controller, nullptr);
    SetBodyText(ButtonItem(10, u"ABCDEF") + u"after");
    // The argument 1 comes back as the shift state of the click. No window procedure call stands
    // between this line and the sink check, which shows that the event is raised inside the call.
    EXPECT_TRUE(controller->FireButtonAtCaret(1));
    EXPECT_EQ(sink_.clicks, (std::vector<ClickSink::Click>{{u"<ABC>", 10, 1}}));
    SetBodyText(u"no button");
    EXPECT_FALSE(controller->FireButtonAtCaret(1));
    // The count stays at 1 from the first call, so the refused second call raised no event.
    EXPECT_EQ(sink_.clicks.size(), 1u);
    plat::win::Message posted;
    EXPECT_FALSE(PeekPosted(posted));
}

TEST_F(EditControllerTest, AClickThatCannotBeReadOrWasDraggedPostsNothing) {
    LinkCodeStandIn library;
    plat::win::Message posted;
    // Sub-kind 3 without its conversion library.
    SetBodyText(ButtonItem(3, u"push") + u"after");
    library.Remove();
    ArmButtonClick();
    EXPECT_EQ(Controller().LeftButtonUp(window_, {5, 5}, 0), 0);
    EXPECT_FALSE(PeekPosted(posted));
    // Plain text at the caret is no item.
    SetBodyText(u"plain text");
    ArmButtonClick();
    EXPECT_EQ(Controller().LeftButtonUp(window_, {5, 5}, 0), 0);
    EXPECT_FALSE(PeekPosted(posted));
    // A readable button whose press was dragged away: the click is dropped, not run.
    SetBodyText(ButtonItem(7, u"push") + u"after");
    ArmButtonClick();
    // The flag is set directly in place of a series of mouse moves. The release then answers 0,
    // but the pending command must still be cleared, or a later release could run it.
    Mouse().GetButtonRecord(1).dragging = true;
    EXPECT_EQ(Controller().LeftButtonUp(window_, {90, 90}, 0), 0);
    EXPECT_EQ(Mouse().GetPendingCommand(), nullptr);
    EXPECT_FALSE(PeekPosted(posted));
    EXPECT_TRUE(sink_.clicks.empty());
}

}  // namespace
}  // namespace vlk::testing
