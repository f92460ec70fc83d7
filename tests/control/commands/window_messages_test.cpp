// The control window's message handlers: commands reach them from WM_COMMAND, keys after the
// filter fire KeyDown and KeyUp, typed characters go in at the caret, mouse moves go on to the
// tile child under the pointer, cancel mode ends the mouse capture, and background pagination
// lays papers out only while the user leaves the control alone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "control/automation/edit/edit_controller.h"
#include "control/commands/control_message_handlers.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/point_mode_object.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/tile_child.h"
#include "platform/ime/ime_messages.h"
#include "platform/text/input_language.h"
#include "platform/win/input_state.h"
#include "platform/win/virtual_keys.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

using plat::win::Message;

// The events of the control as "Name(v1,v2)" with the integer values.
class EventLog final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        std::string line(event.name.begin(), event.name.end());
        line += '(';
        for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + std::to_string(values[i].ToLong());
        events.push_back(line + ')');
    }
    std::vector<std::string> events;
};

// Records the commands and the messages that reach it; answers those it is told to.
class RecordingHandlers final : public IControlMessageHandlers {
public:
    bool OnCommand(uint32_t command) override {
        commands.push_back(command);
        return true;
    }
    bool OnMessage(const Message& message, intptr_t& result) override {
        messages.push_back(message.message);
        if (onMessage) onMessage();
        result = 7;
        return message.message == answered;
    }
    std::vector<uint32_t> commands;
    std::vector<uint32_t> messages;
    uint32_t answered = 0;
    std::function<void()> onMessage;
};

class WindowMessagesTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        Control().SetEventSink(&log_);
        Control().SetMessageHandlers(std::make_unique<CControlMessageHandlers>(Control()));
    }
    void TearDown() override {
        for (const int32_t key : {plat::win::VK_SHIFT, plat::win::VK_CONTROL, plat::win::VK_MENU}) {
            plat::win::SetKeyState(key, 0);
        }
        Control().SetEventSink(nullptr);
        PaneFixture::TearDown();
    }
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return Control().WindowProc(Message{Window(), message, wParam, lParam});
    }
    CControlMessageHandlers& Handlers() { return static_cast<CControlMessageHandlers&>(*Control().GetMessageHandlers()); }
    std::u16string BodyText() {
        std::u16string text(200, u'\0');
        const int32_t n = Body()->GetChars(0, static_cast<int32_t>(text.size()), text.data());
        text.resize(static_cast<size_t>(std::max(n, 0)));
        return text;
    }
    CTextStore* Body() {
        return GetDocumentModel(Control())->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    }

    EventLog log_;
};

TEST_F(WindowMessagesTest, CommandsAndUnhandledMessagesReachTheHandlersFirst) {
    auto recording = std::make_unique<RecordingHandlers>();
    RecordingHandlers& handlers = *recording;
    handlers.answered = plat::win::WM_USER + 1;
    Control().SetMessageHandlers(std::move(recording));

    // The command travels in the low word; the high word (1 from a key table) is not part of it.
    EXPECT_EQ(Send(plat::win::WM_COMMAND, (1u << 16) | 32786u, 0), 0);
    EXPECT_EQ(handlers.commands, std::vector<uint32_t>{32786u});
    EXPECT_TRUE(handlers.messages.empty());

    EXPECT_EQ(Send(plat::win::WM_USER + 1, 0, 0), 7);  // answered by the handlers
    EXPECT_EQ(Send(plat::win::WM_USER + 2, 0, 0), 0);  // handed on to the base
    EXPECT_EQ(handlers.messages, (std::vector<uint32_t>{plat::win::WM_USER + 1, plat::win::WM_USER + 2}));

    // Without handlers a command runs nothing.
    Control().SetMessageHandlers(nullptr);
    EXPECT_FALSE(Control().RunCommand(32786));
}

TEST_F(WindowMessagesTest, AKeyTheTableTakesRunsItsCommandThroughTheWindow) {
    // Ctrl+End of the editing table: the filter sends the command to the control's window,
    // whose handlers run it (the host is told to wait meanwhile).
    ASSERT_TRUE(Control().LoadKeyTable(205));
    EditRoot().SetCaretPosition(0);
    plat::win::SetKeyState(plat::win::VK_CONTROL, static_cast<int16_t>(0x8000));
    EXPECT_EQ(Control().PreTranslateMessage(Message{Window(), plat::win::WM_KEYDOWN, plat::win::VK_END, 1}), 1);
    ASSERT_GE(log_.events.size(), 2u);
    EXPECT_EQ(log_.events.front(), "xvlWaitGuidance(1)");
    EXPECT_EQ(log_.events.back(), "xvlWaitGuidance(0)");
    EXPECT_GT(EditRoot().GetCaret().GetCharIndex(), 0);
}

TEST_F(WindowMessagesTest, KeysFireKeyDownAndKeyUpWithTheShiftState) {
    plat::win::SetKeyState(plat::win::VK_CONTROL, static_cast<int16_t>(0x8000));
    plat::win::SetKeyState(plat::win::VK_SHIFT, static_cast<int16_t>(0x8000));
    Send(plat::win::WM_KEYDOWN, 'B', 0);
    plat::win::SetKeyState(plat::win::VK_SHIFT, 0);
    Send(plat::win::WM_KEYUP, 'B', 0);
    plat::win::SetKeyState(plat::win::VK_CONTROL, 0);
    plat::win::SetKeyState(plat::win::VK_MENU, static_cast<int16_t>(0x8000));
    Send(plat::win::WM_SYSKEYDOWN, plat::win::VK_F10, 0);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"KeyDown(66,3)", "KeyUp(66,2)", "KeyDown(121,4)"}));
}

TEST_F(WindowMessagesTest, RepeatsTheInputMethodsKeyAndNoKeyFireNothing) {
    struct Case {
        const char* what;
        uint32_t message;
        uintptr_t key;
        intptr_t lParam;
    };
    const Case cases[] = {
        {"a repeated key", plat::win::WM_KEYDOWN, 'A', intptr_t{1} << 30},
        {"the input method's key down", plat::win::WM_KEYDOWN, 229, 0},
        {"the input method's key up", plat::win::WM_KEYUP, 229, 0},
        {"no key", plat::win::WM_KEYDOWN, 0, 0},
    };
    for (const Case& c : cases) {
        Send(c.message, c.key, c.lParam);
        EXPECT_TRUE(log_.events.empty()) << c.what;
        log_.events.clear();
    }
}

TEST_F(WindowMessagesTest, TypedCharactersGoInAtTheCaretInTheTypingModesOnly) {
    SetBodyText(u"");
    EditRoot().SetCaretPosition(0);
    for (const char16_t unit : std::u16string(u"a\x01\tb\xFFFF")) Send(plat::win::WM_CHAR, unit, 0);
    EXPECT_EQ(BodyText().substr(0, 3), u"a\tb");

    ASSERT_EQ(Control().PutNeutralMode(1), 1);  // function mode 0 takes no typed text
    Send(plat::win::WM_CHAR, u'c', 0);
    EXPECT_EQ(BodyText().substr(0, 4), std::u16string(u"a\tb") + BodyText().substr(3, 1));
    EXPECT_EQ(BodyText().find(u'c'), std::u16string::npos);
}

TEST_F(WindowMessagesTest, MouseMovesGoToTheTileChildUnderThePointerInItsCoordinates) {
    // A window of the tile-child class over the right half; the first tile is hidden so that
    // this one is the child under the pointer.
    std::vector<Message> received;
    const plat::win::WindowHandle tile = plat::win::CreateWindow(
        {std::u16string(CTileChild::kWindowClass), Window(), {300, 100, 600, 400}, true, [&](const Message& m) {
             if (m.message == plat::win::WM_MOUSEMOVE) received.push_back(m);
             return 0;
         }});
    ASSERT_NE(tile, 0u);
    ASSERT_TRUE(plat::win::ShowWindow(FirstTile().GetHandle(), false));

    plat::win::SetKeyState(plat::win::VK_CONTROL, static_cast<int16_t>(0x8000));
    Send(plat::win::WM_MOUSEMOVE, 0, plat::win::PackPointParam({310, 120}));
    Send(plat::win::WM_MOUSEMOVE, 0, plat::win::PackPointParam({10, 10}));  // over no tile child
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, plat::win::WM_MOUSEMOVE);
    EXPECT_EQ(received[0].wParam, 0x0008u);  // Ctrl
    const plat::gfx::Point at = plat::win::UnpackPointParam(received[0].lParam);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 20);
    EXPECT_TRUE(plat::win::DestroyWindow(tile));
}

TEST_F(WindowMessagesTest, ASheetsButtonsReachTheControllerOnlyWhenTheControlWindowLetsThemPass) {
    ASSERT_TRUE(InstallEditController(EditRoot()));
    CEditMouse& mouse = EditRoot().GetMouse();
    const plat::win::WindowHandle sheet = Control().GetActiveSheet();
    ASSERT_NE(sheet, 0u);
    const auto send = [sheet](uint32_t message, uintptr_t keys) {
        static_cast<void>(plat::win::SendMessage(sheet, message, keys, plat::win::PackPointParam({40, 30})));
    };
    // The control window's own handlers let every button pass: the controller takes the press.
    send(plat::win::WM_LBUTTONDOWN, plat::win::MK_LBUTTON);
    EXPECT_EQ(mouse.GetButtonRecord(1).state, button_state::kPressed);
    send(plat::win::WM_LBUTTONUP, 0);
    EXPECT_EQ(mouse.GetButtonRecord(1).state, button_state::kUp);

    // A handler that keeps a message sets the forwarded flag again after the control window let
    // it through: the message reaches the handler and the controller never sees it.
    auto keeping = std::make_unique<RecordingHandlers>();
    RecordingHandlers& handlers = *keeping;
    handlers.onMessage = [&mouse] { mouse.SetForwardedFlag(1); };
    Control().SetMessageHandlers(std::move(keeping));
    for (const uint32_t message : {plat::win::WM_LBUTTONDOWN, plat::win::WM_LBUTTONDBLCLK, plat::win::WM_MOUSEMOVE,
                                   plat::win::WM_LBUTTONUP}) {
        handlers.messages.clear();
        send(message, message == plat::win::WM_LBUTTONUP ? 0 : plat::win::MK_LBUTTON);
        EXPECT_EQ(handlers.messages, std::vector<uint32_t>{message}) << message;
        EXPECT_EQ(mouse.GetButtonRecord(1).state, button_state::kUp) << message;
        EXPECT_EQ(mouse.GetCaptureBits(), 0u) << message;
        EXPECT_EQ(mouse.GetForwardedFlag(), 0) << message;
    }
    // Handlers that do nothing with it let the press through.
    handlers.onMessage = nullptr;
    send(plat::win::WM_LBUTTONDOWN, plat::win::MK_LBUTTON);
    EXPECT_EQ(mouse.GetButtonRecord(1).state, button_state::kPressed);
    send(plat::win::WM_LBUTTONUP, 0);
    Control().SetMessageHandlers(std::make_unique<CControlMessageHandlers>(Control()));
}

TEST_F(WindowMessagesTest, APressOnTheControlEndsTheLinkDragItsCaptureHolds) {
    ASSERT_TRUE(plat::win::MoveWindow(FirstTile().GetHandle(), {0, 0, 300, 400}));
    CTileChild* second = Manager().CreateTile(&FirstTile(), {304, 0, 600, 400});
    ASSERT_NE(second, nullptr);
    Manager().RebuildTileList();
    Manager().StartLinkDrag(1, &FirstTile());
    plat::win::SetCapture(Window());
    Send(plat::win::WM_LBUTTONDOWN, plat::win::MK_LBUTTON, plat::win::PackPointParam({400, 100}));
    EXPECT_EQ(plat::win::GetCapture(), 0u);
    EXPECT_EQ(Manager().GetLinkDragKind(), 0);
    EXPECT_EQ(FirstTile().GetLink(TileLinkChain::kFirst, true), second);
}

TEST_F(WindowMessagesTest, ASizeLaysTheTileOutKeepingItsLeastSize) {
    struct Case {
        int32_t width, height;
        plat::gfx::Rect tile;
    };
    const Case cases[] = {
        {800, 500, {0, 0, 800, 500}},
        {100, 50, {-140, -90, 100, 50}},  // at least 240 x 140, reaching left and up
    };
    for (const Case& c : cases) {
        Send(plat::win::WM_SIZE, 0, plat::win::PackPointParam({c.width, c.height}));
        EXPECT_EQ(plat::win::GetWindowRect(FirstTile().GetHandle()), c.tile) << c.width << " x " << c.height;
    }
}

TEST_F(WindowMessagesTest, CancelModeEndsTheRangeMarkingAndReleasesTheMouseCapture) {
    CEditMouse& mouse = EditRoot().GetMouse();
    mouse.BeginMouseCapture(Window(), 1);
    EditRoot().SetRangeMarkingState(1);
    ASSERT_EQ(plat::win::GetCapture(), Window());
    Send(plat::win::WM_CANCELMODE, 0, 0);
    EXPECT_EQ(plat::win::GetCapture(), 0u);
    EXPECT_EQ(mouse.GetCaptureBits(), 0u);
    EXPECT_EQ(EditRoot().GetRangeMarkingState(), 0);
}

TEST_F(WindowMessagesTest, TheRightButtonActsOnlyOverASheetAndNotDuringALeftDrag) {
    CEditMouse& mouse = EditRoot().GetMouse();
    const plat::win::WindowHandle sheet = Control().GetActiveSheet();
    ASSERT_NE(sheet, 0u);
    const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(sheet, {5, 5});
    ASSERT_TRUE(screen);
    const std::optional<plat::gfx::Point> overSheet = plat::win::ScreenToClient(Window(), *screen);
    ASSERT_TRUE(overSheet);
    constexpr uintptr_t kRightButton = 0x0002;

    // Outside every sheet: no capture is taken.
    Send(plat::win::WM_RBUTTONDOWN, kRightButton, plat::win::PackPointParam({-5, -5}));
    EXPECT_EQ(mouse.GetCaptureBits(), 0u);
    EXPECT_EQ(plat::win::GetCapture(), 0u);
    // Over a sheet the press and its release run at once: the capture is given back.
    Send(plat::win::WM_RBUTTONDOWN, kRightButton, plat::win::PackPointParam(*overSheet));
    EXPECT_EQ(mouse.GetCaptureBits(), 0u);
    EXPECT_EQ(plat::win::GetCapture(), 0u);
    // A left drag keeps the mouse: the right press changes nothing of it.
    mouse.BeginMouseCapture(sheet, 1);
    mouse.GetButtonRecord(1).dragging = true;
    Send(plat::win::WM_RBUTTONDOWN, kRightButton, plat::win::PackPointParam(*overSheet));
    EXPECT_EQ(mouse.GetCaptureBits(), 1u);
    EXPECT_EQ(plat::win::GetCapture(), sheet);
    mouse.CancelAllDrags();
    EXPECT_TRUE(log_.events.empty());

    EXPECT_EQ(Send(plat::win::WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(WindowMessagesTest, AnInputLanguageChangeGoesToTheTextLibrary) {
    const plat::InputLanguage before = plat::GetInputLanguage();
    EXPECT_EQ(Send(plat::ime::WM_INPUTLANGCHANGE, 128, 0x04110411), 0);
    EXPECT_EQ(plat::GetInputLanguage(), (plat::InputLanguage{128, 0x04110411}));
    plat::SetInputLanguage(before);
}

// The point-mode object records the commands it is asked to run.
class RecordingPointMode final : public CPointModeObject {
public:
    RecordingPointMode(CVireonControl& control, std::vector<uint32_t>& commands)
        : CPointModeObject(control), commands_(commands) {}
    int32_t RunKeyCommand(uint32_t command, int32_t /*step*/) override {
        commands_.push_back(command);
        return 1;
    }

private:
    std::vector<uint32_t>& commands_;
};

TEST_F(WindowMessagesTest, ARightPressAnywhereCancelsThePointMode) {
    const plat::win::WindowHandle sheet = Control().GetActiveSheet();
    const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(sheet, {5, 5});
    ASSERT_TRUE(screen);
    const std::optional<plat::gfx::Point> overSheet = plat::win::ScreenToClient(Window(), *screen);
    ASSERT_TRUE(overSheet);
    for (const plat::gfx::Point point : {plat::gfx::Point{-5, -5}, *overSheet}) {
        std::vector<uint32_t> commands;
        Control().SetPointModeObject(std::make_unique<RecordingPointMode>(Control(), commands));
        log_.events.clear();
        Send(plat::win::WM_RBUTTONDOWN, 0x0002, plat::win::PackPointParam(point));
        EXPECT_EQ(Control().GetPointModeObject(), nullptr) << point.x;
        EXPECT_EQ(commands, std::vector<uint32_t>{CControlMessageHandlers::kEndPointModeCommand}) << point.x;
        ASSERT_FALSE(log_.events.empty());
        EXPECT_EQ(log_.events.back(), "xvlPointStatusChanged(0)") << point.x;
    }
    // Without a point mode nothing is cancelled and nothing reported.
    log_.events.clear();
    Send(plat::win::WM_RBUTTONDOWN, 0x0002, plat::win::PackPointParam({-5, -5}));
    EXPECT_TRUE(log_.events.empty());
}

TEST_F(WindowMessagesTest, FocusArmsThePaginationTimerAndTellsTheHost) {
    Control().SetIdleTimerEnabled(true);
    Send(plat::win::WM_SETFOCUS, 0, 0);
    EXPECT_EQ(Control().GetIdleTimerId(), CControlMessageHandlers::kIdleTimer);
    Send(plat::win::WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"xvlSetFocusEvent()", "xvlBeforeKillFocusEvent()"}));
}

// A document of many pages laid out only up to its first, background pagination switched on
// and its timer running.
class IdlePaginationTest : public WindowMessagesTest {
protected:
    void SetUp() override {
        WindowMessagesTest::SetUp();
        std::u16string text;
        for (int i = 0; i < 400; ++i) text += u"背景で頁を割り付ける間も、利用者の操作を待たせない。\r";
        SetBodyText(text);
        ASSERT_EQ(Layout().ResetLayout(0), 1);
        ASSERT_EQ(Layout().IsMainTextComplete(), 0) << Layout().GetPaperCount();
        Control().SetIdleTimerEnabled(true);
        ASSERT_NE(Control().StartIdleTimer(CControlMessageHandlers::kIdleDelay), 0u);
        plat::win::SetFocus(Window());
        PumpMessages();
    }
    void TearDown() override {
        static_cast<void>(plat::win::ReleaseCapture());
        WindowMessagesTest::TearDown();
    }
    void Tick() { Send(plat::win::WM_TIMER, CControlMessageHandlers::kIdleTimer, 0); }
};

TEST_F(IdlePaginationTest, IdleTicksPaginateToTheEndAndEndTheSwitch) {
    // Each tick lays out papers until the window has something to do (a paint); the queue is
    // then worked off (the timer's own message goes to the panes' window here) and the next
    // tick goes on.
    const int32_t papers = Layout().GetPaperCount();
    Tick();
    EXPECT_GT(Layout().GetPaperCount(), papers);
    for (int round = 0; round < 1000 && Control().IsIdleTimerEnabled(); ++round) {
        PumpMessages();
        Tick();
    }
    EXPECT_EQ(Layout().IsMainTextComplete(), 1);
    EXPECT_FALSE(Control().IsIdleTimerEnabled());
    EXPECT_EQ(Control().GetIdleTimerId(), 0u);
}

TEST_F(IdlePaginationTest, ABusyUserKeepsTheTimerAndThePagination) {
    const int32_t papers = Layout().GetPaperCount();
    plat::win::SetCapture(Window());
    Tick();
    static_cast<void>(plat::win::ReleaseCapture());
    plat::win::SetKeyState(plat::win::VK_NEXT, static_cast<int16_t>(0x8000));
    Tick();
    plat::win::SetKeyState(plat::win::VK_NEXT, 0);
    EXPECT_EQ(Layout().GetPaperCount(), papers);
    EXPECT_TRUE(Control().IsIdleTimerEnabled());
    EXPECT_NE(Control().GetIdleTimerId(), 0u);
}

TEST_F(IdlePaginationTest, AWaitingMessageStopsTheStepAndArmsTheTimerAgain) {
    ASSERT_TRUE(plat::win::PostMessage(Window(), plat::win::WM_USER, 0, 0));
    Tick();
    EXPECT_EQ(Layout().IsMainTextComplete(), 0);
    EXPECT_TRUE(Control().IsIdleTimerEnabled());
    EXPECT_EQ(Control().GetIdleTimerId(), CControlMessageHandlers::kIdleTimer);
}

TEST_F(IdlePaginationTest, AnotherLiveControlWithoutTheFocusStopsTheTimerButKeepsTheSwitch) {
    CVireonControl other;
    plat::win::SetFocus(0);
    Tick();
    EXPECT_EQ(Layout().IsMainTextComplete(), 0);
    EXPECT_TRUE(Control().IsIdleTimerEnabled());
    EXPECT_EQ(Control().GetIdleTimerId(), 0u);
}

TEST_F(IdlePaginationTest, WithAnotherLiveControlTheFocusOnASheetKeepsThePaginationGoing) {
    CVireonControl other;
    const int32_t papers = Layout().GetPaperCount();
    plat::win::SetFocus(FirstTile().GetActiveSheet()->GetHandle());
    Tick();
    EXPECT_GT(Layout().GetPaperCount(), papers);
}

}  // namespace
}  // namespace vlk
