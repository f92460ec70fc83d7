// The control's text and font services context, the point-mode object, the sheet and tile
// lookups and dropped files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/point_mode_object.h"
#include "control/core/shell/text_services_context.h"
#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/text_services.h"
#include "platform/win/cursors.h"
#include "platform/win/drop_files.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

using Kind = CTextServicesContext::FontKind;

// Hands out consecutive numbers and logs both calls in the order they come, so a test can check
// that each handle taken is given back, and when. It has to outlive the contexts that use it,
// since a context still returns its handle while it is being destroyed.
struct RecordingHandles final : IDeviceFontHandles {
    // Shows up in the expected logs: the first handle is 7 and a rebuilt font gets 8.
    uint32_t next = 7;
    std::vector<std::string> log;
    uint32_t Acquire() override {
        log.push_back("acquire " + std::to_string(next));
        // The number logged above is the one returned; the increment only affects the next call.
        return next++;
    }
    void Return(uint32_t handle) override { log.push_back("return " + std::to_string(handle)); }
};

// A measuring service that can measure no face.
class NoFaceService final : public plat::MeasuringService {
public:
    using plat::MeasuringService::MeasuringService;

protected:
    // Neither a key nor metrics can be had, so making a font fails whichever of the two is asked
    // for first.
    bool FaceKey(const plat::FontDescription&, std::string&) const override { return false; }
    std::shared_ptr<const plat::FaceMetrics> LoadFace(const plat::FontDescription&) override { return nullptr; }
};

// Member order matters: each scoped object is declared after the service it installs and so is
// destroyed before it, and the measuring service is built on the font service. A context made in a
// test body is gone before any of these members.
class TextServicesTest : public ::testing::Test {
protected:
    plat::FixedFontService fonts;
    plat::ScopedFontService useFonts{fonts};
    plat::FixedMeasuringService measures{fonts};
    plat::ScopedMeasuringService useMeasures{measures};
    RecordingHandles handles;
};

TEST_F(TextServicesTest, TheWidthAreaAnswersOnlyOnceFilledAndOnlyFor32To127) {
    CTextServicesContext context(&handles);
    EXPECT_FALSE(context.HasFont(Kind::kScreen));
    // Before a font is made its measuring value is -1, and so is the width of a character that
    // would be valid later.
    EXPECT_EQ(context.GetMeasuringValue(Kind::kScreen), -1);
    EXPECT_EQ(context.GetMeasuringValue(Kind::kDevice), -1);
    EXPECT_EQ(context.CharWidth(U'm'), -1);

    context.FillWidths(false);
    EXPECT_TRUE(context.HasFont(Kind::kScreen));
    EXPECT_FALSE(context.HasFont(Kind::kDevice));  // screen metrics take no device handle
    EXPECT_TRUE(handles.log.empty());
    const plat::FontDescription description = plat::DefaultTextFontDescription();
    // Both ends of the range are included, 32 (space) and 127, and each width must equal what the
    // measuring service gives directly at the same size and direction.
    for (const char32_t code : {U' ', U'm', U'A', U'~', U'\x7F'}) {
        EXPECT_EQ(context.CharWidth(code), plat::MeasureGlyphWidth(description, CTextServicesContext::kMeasuringSize,
                                                                   code, plat::TextDirection::kHorizontal))
            << static_cast<uint32_t>(code);
    }
    // 31 and 128 are the nearest codes outside the range. They must give -1 even though the area
    // is filled by now.
    for (const char32_t code : {U'\x1F', U'\x80', U'漢', char32_t{0}}) EXPECT_EQ(context.CharWidth(code), -1);
}

TEST_F(TextServicesTest, TheDeviceFontTakesAHandleGivesItBackAndIsRebuiltOnlyWhenItExists) {
    {
        // The inner block ends the context's life before the log is compared, which is how the
        // final "return 8" gets there.
        CTextServicesContext context(&handles);
        context.InformFontChanged();  // no device font: nothing is made
        EXPECT_TRUE(handles.log.empty());
        context.FillWidths(true);
        EXPECT_EQ(context.GetDeviceHandle(), 7u);
        // With a device font present the call rebuilds it at once. Handle 7 goes back before 8 is
        // taken, so the two are never held together.
        context.InformFontChanged();
        EXPECT_TRUE(context.HasFont(Kind::kDevice));
        EXPECT_EQ(context.GetDeviceHandle(), 8u);
    }
    EXPECT_EQ(handles.log, (std::vector<std::string>{"acquire 7", "return 7", "acquire 8", "return 8"}));
}

TEST_F(TextServicesTest, SelectionsReplaceTheCurrentFontAndReleasingGivesItBack) {
    CTextServicesContext context(&handles);
    const uint32_t screen = context.Select(Kind::kScreen);
    // The second selection pushes the screen font out. The context remembers it as the font the
    // device one replaced, while the screen font, selected first, replaced nothing.
    const uint32_t device = context.Select(Kind::kDevice);
    EXPECT_NE(screen, 0u);
    EXPECT_NE(device, screen);
    EXPECT_EQ(context.GetCurrent(), &context.Font(Kind::kDevice));
    EXPECT_EQ(context.GetReplaced(Kind::kDevice), &context.Font(Kind::kScreen));
    EXPECT_EQ(context.GetReplaced(Kind::kScreen), nullptr);
    EXPECT_GT(context.GetMeasuringValue(Kind::kScreen), 0);

    // A rebuilt device font leaves nothing pointing at the one that went.
    context.InformFontChanged();
    // The rebuild drops the device selection and makes the replaced screen font current again.
    EXPECT_EQ(context.GetSelection(Kind::kDevice), 0u);
    EXPECT_EQ(context.GetCurrent(), &context.Font(Kind::kScreen));

    // Releasing clears both selections, the measuring values and the current font, back to the
    // state before the first Select.
    context.ReleaseSelections();
    for (const Kind kind : {Kind::kScreen, Kind::kDevice}) {
        EXPECT_EQ(context.GetSelection(kind), 0u);
        EXPECT_EQ(context.GetMeasuringValue(kind), -1);
    }
    EXPECT_EQ(context.GetCurrent(), nullptr);
}

TEST_F(TextServicesTest, AFontThatCannotBeMadeRaisesAndGivesItsHandleBack) {
    NoFaceService none(fonts);
    // Takes the place of the fixture's measuring service while this test runs. Declared after the
    // service it refers to, so it goes first.
    plat::ScopedMeasuringService useNone(none);
    CTextServicesContext context(&handles);
    EXPECT_THROW(context.FillWidths(true), plat::CMemoryException);
    EXPECT_FALSE(context.HasFont(Kind::kDevice));
    // The failure must leave no half-made state: neither a device font nor a width area that
    // claims to be filled.
    EXPECT_FALSE(context.IsWidthAreaFilled());
    // The context is still alive here, so the return comes from the failed fill itself and not
    // from the destructor.
    EXPECT_EQ(handles.log, (std::vector<std::string>{"acquire 7", "return 7"}));
}

// A member of an automation object called by name with one long argument (none for 0).
void Invoke(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags, int32_t argument,
            kelto::CMacroValue& result) {
    // Since 0 means no argument, this helper cannot pass a literal 0; the callers' indexes start
    // at 1.
    kelto::CMacroArgs args(argument != 0 ? 1 : 0);
    if (argument != 0) args.GetItemAt(0)->SetLong(argument);
    object.InvokeByDispid(object.GetDispidOfName(name), name, flags, args, result);
}

// Records the generic events with their values.
struct EventLog final : IControlEventSink {
    // One line per event: the name, then each value after a space. A list appears as its count in
    // brackets, so two files give "[2]".
    std::vector<std::string> events;
    // Gathers the text of list items across all events; it is not cleared between them.
    std::vector<std::u16string> names;
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        // Narrows the name character by character, which keeps it readable only for ASCII names.
        std::string line(event.name.begin(), event.name.end());
        for (kelto::CMacroValue& value : values) {
            if (value.GetType() == kelto::macro_type::kObject) {
                // The names' list, read by name as a host reads it.
                auto& list = *static_cast<kelto::CDispatchPart*>(value.GetObject());
                kelto::CMacroValue count;
                Invoke(list, u"Count", kelto::invoke_flag::kPropertyGet, 0, count);
                // The list counts from 1, so the last index is the count itself.
                for (int32_t i = 1; i <= count.ToLong(); ++i) {
                    kelto::CMacroValue item;
                    Invoke(list, u"Item", kelto::invoke_flag::kMethod, i, item);
                    kelto::CMacroString text;
                    item.ToString(text);
                    names.emplace_back(text.View());
                }
                line += " [" + std::to_string(count.ToLong()) + "]";
            } else {
                line += " " + std::to_string(value.ToLong());
            }
        }
        events.push_back(line);
    }
    // The remaining calls get fixed answers and leave no trace in the log.
    int32_t InquireInstruction(uint32_t, int32_t, uintptr_t) override { return -1; }
    void Guidance(int32_t) override {}
    bool InquirePassword(std::u16string&) override { return false; }
    void Renamed(std::u16string_view) override {}
};

// The window side as the control sees it: windows of class "tile" are tile children.
struct StubPanes final : IControlPanes {
    // The test sets both windows directly; 0 stands for none.
    plat::win::WindowHandle activeTile = 0;
    plat::win::WindowHandle activeSheet = 0;
    void OnDocumentReset() override {}
    plat::win::WindowHandle ActiveTileWindow() const override { return activeTile; }
    plat::win::WindowHandle ActiveSheetWindow() const override { return activeSheet; }
    // The window class alone decides, so the frame, the sheet and the control itself are not taken
    // for tiles.
    bool IsTileChild(plat::win::WindowHandle window) const override { return plat::win::GetClassName(window) == u"tile"; }
};

// The log is declared before the control and so outlives it, because a control can still fire
// events during its teardown. The window is created after the control but before the constructor
// body hands it over.
class ControlServicesTest : public ::testing::Test {
protected:
    ControlServicesTest() {
        control.SetEventSink(&log);
        control.SetWindow(window);
    }
    // Runs before the members are destroyed, so the windows are already gone when the control is
    // torn down.
    ~ControlServicesTest() override { plat::win::ResetWindows(); }

    static plat::win::WindowHandle Make(const char16_t* className, plat::win::WindowHandle parent,
                                        plat::gfx::Rect rect, int32_t id = 0) {
        // The window gets the default procedure, so its messages do not reach the control; tests
        // call the control's own procedure or methods instead.
        return plat::win::CreateWindow({className, parent, rect, true, &plat::win::DefaultWindowProc, id});
    }

    EventLog log;
    CVireonControl control;
    plat::win::WindowHandle window = Make(u"control", 0, {0, 0, 500, 400});
};

TEST_F(ControlServicesTest, EndingThePointModeLetsTheMouseGoClearsFlag129AndUnlocks) {
    control.SetPointModeObject(std::make_unique<CPointModeObject>(control));
    plat::win::SetCapture(window);
    control.SetStatusFlag(CPointModeObject::kPointModeFlag);
    // Replacing the object with null is what ends the mode: the capture goes, the flag is cleared
    // and the lock event fires.
    control.SetPointModeObject(nullptr);
    EXPECT_EQ(plat::win::GetCapture(), 0u);
    EXPECT_FALSE(control.TestStatusFlag(CPointModeObject::kPointModeFlag));
    EXPECT_EQ(log.events, (std::vector<std::string>{"xvlLock 0 0"}));

    // The teardown ends a mode still running; a capture of another window is left alone.
    const plat::win::WindowHandle other = Make(u"other", 0, {0, 0, 10, 10});
    {
        // Shares the log and the window with the fixture's control. Its destructor runs at the end
        // of the block with the mode still set.
        CVireonControl second;
        second.SetEventSink(&log);
        second.SetWindow(window);
        second.SetPointModeObject(std::make_unique<CPointModeObject>(second));
        plat::win::SetCapture(other);
    }
    EXPECT_EQ(plat::win::GetCapture(), other);
    // The second entry comes from that teardown.
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(ControlServicesTest, TheActiveSheetAndTheTileUnderAPointAreFoundThroughThePanes) {
    const plat::win::WindowHandle frame = Make(u"frame", window, {10, 10, 310, 310});
    // Child rectangles are relative to the parent: the frame starts at 10,10 and the tile at 5,5
    // inside it, so the tile's corner is 15,15 in the control.
    const plat::win::WindowHandle tile = Make(u"tile", frame, {5, 5, 205, 205});
    const plat::win::WindowHandle sheet = Make(u"sheet", tile, {0, 0, 200, 200}, 404);
    EXPECT_EQ(control.GetActiveSheet(), 0u);  // no window side
    EXPECT_EQ(control.FindTileChildAt({50, 50}), 0u);
    auto panes = std::make_unique<StubPanes>();
    // Kept because ownership moves to the control on the next line; usable only while the control
    // holds these panes.
    StubPanes* stub = panes.get();
    control.SetPanes(std::move(panes));
    EXPECT_EQ(control.GetActiveSheet(), 0u);  // no active tile
    stub->activeTile = tile;
    stub->activeSheet = sheet;
    EXPECT_EQ(control.GetActiveSheet(), sheet);
    stub->activeSheet = 0;  // a tile without an active sheet
    EXPECT_EQ(control.GetActiveSheet(), 0u);

    const struct {
        // In the control's coordinates. At 50,50 the innermost window is the sheet, so the search
        // has to climb to the tile; at 12,12 it meets the frame and then the control, neither of
        // them a tile.
        plat::gfx::Point point;
        plat::win::WindowHandle expected;
    } cases[] = {
        {{50, 50}, tile},    // on the sheet inside the tile: the tile
        {{15, 15}, tile},    // the tile's own top-left corner
        {{12, 12}, 0},       // on the frame around the tile
        {{400, 350}, 0},     // on the control itself
        {{-5, 20}, 0},       // outside the control
    };
    for (const auto& c : cases) EXPECT_EQ(control.FindTileChildAt(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(ControlServicesTest, AFreshMouseMoveGoesToTheWindowOfTheTileUnderThePointer) {
    std::vector<plat::win::Message> moves;
    // Notes mouse moves only and passes every message on to the default procedure.
    const auto recordMoves = [&moves](const plat::win::Message& message) -> intptr_t {
        if (message.message == plat::win::WM_MOUSEMOVE) moves.push_back(message);
        return plat::win::DefaultWindowProc(message);
    };
    const plat::win::WindowHandle tile = Make(u"tile", window, {10, 10, 310, 310});
    const plat::win::WindowHandle sheet =
        plat::win::CreateWindow({u"sheet", tile, {20, 30, 220, 230}, true, recordMoves, 404});
    ASSERT_NE(sheet, 0u);
    control.SetPanes(std::make_unique<StubPanes>());

    // The pointer is placed in screen coordinates. The sheet starts at 10+20, 10+30 = 30,40 in the
    // control, so 80,90 becomes 50,50 on the sheet.
    plat::win::SetCursorPos(*plat::win::ClientToScreen(window, {80, 90}));
    // The high bit marks the key as down; it must arrive as MK_SHIFT in the message.
    plat::win::SetKeyState(plat::win::VK_SHIFT, static_cast<int16_t>(0x8000));
    control.ResendMouseMove();
    // Released before the first assertion, so a failing one cannot leave the key down for later
    // tests.
    plat::win::SetKeyState(plat::win::VK_SHIFT, 0);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].window, sheet);
    EXPECT_EQ(plat::win::UnpackPointParam(moves[0].lParam), (plat::gfx::Point{50, 50})) << "in the sheet's coordinates";
    EXPECT_EQ(moves[0].wParam, plat::win::MK_SHIFT);

    // On the tile beside its sheet, and on the control outside the tile: nothing.
    for (const plat::gfx::Point point : {plat::gfx::Point{15, 15}, plat::gfx::Point{400, 350}}) {
        // 15,15 is inside the tile, which starts at 10,10, but before the sheet at 30,40; 400,350
        // is beyond the tile's edge at 310.
        plat::win::SetCursorPos(*plat::win::ClientToScreen(window, point));
        control.ResendMouseMove();
    }
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(ControlServicesTest, DroppedFilesFireOnceWithTheNamesAndTheClampedPoint) {
    // The y of -40000 does not fit a signed 16-bit value and is expected back as -32768, while 300
    // passes unchanged.
    const plat::win::DropHandle drop = plat::win::CreateDrop({u"a.vld", u"ファイル.txt"}, {300, -40000});
    (void)control.WindowProc({window, plat::win::WM_DROPFILES, drop + 1000, 0});  // not a drop: nothing
    ASSERT_TRUE(log.events.empty());
    (void)control.WindowProc({window, plat::win::WM_DROPFILES, drop, 0});
    // In order: the file count, the list of names, then x and y.
    EXPECT_EQ(log.events, (std::vector<std::string>{"xvlDropFiles 2 [2] 300 -32768"}));
    EXPECT_EQ(log.names, (std::vector<std::u16string>{u"a.vld", u"ファイル.txt"}));
    // Accepting the drop also moves the focus to the control's window.
    EXPECT_EQ(plat::win::GetFocus(), window);
    // The drop is ended: the same handle again fires nothing.
    (void)control.WindowProc({window, plat::win::WM_DROPFILES, drop, 0});
    EXPECT_EQ(log.events.size(), 1u);
}

// The smallest automation object that can be registered: an interface id and empty member lists.
class Application final : public kelto::CAutomationObject<Application> {
public:
    static const kelto::MemberTableDesc kMembers;
};
constexpr plat::IID kApplicationIid{0x5, 0x6, 0x7, {0, 0, 0, 0, 0, 0, 0, 8}};
const kelto::MemberTableDesc Application::kMembers{&kApplicationIid, 1, nullptr, 0, nullptr, 0, nullptr, 0};

TEST(ControlApplicationObjectTest, TheRuntimesApplicationObjectComesWithTheCallersReference) {
    // Relies on no earlier test having left an application object registered.
    EXPECT_EQ(CVireonControl::GetApplicationObject().Get(), nullptr);
    kelto::SetApplicationObject(kelto::AdoptDispatch(new Application));
    // Peeking adds no reference, which the counts further down depend on; the pointer serves only
    // for comparison.
    kelto::CDispatchPart* application = kelto::PeekApplicationObject();
    {
        plat::ComPtr<kelto::CDispatchPart> held = CVireonControl::GetApplicationObject();
        EXPECT_EQ(held.Get(), application);
        kelto::ClearGlobalObjects();  // the runtime lets go; the caller's reference keeps it
        // A result of 2 shows that the caller's reference was the only one left. The Release that
        // follows restores the count to 1, so the smart pointer drops the last one itself.
        EXPECT_EQ(held->AddRef(), 2u);
        EXPECT_EQ(held->Release(), 1u);
    }
    // The global slot is empty again, so nothing carries over to other tests.
    EXPECT_EQ(CVireonControl::GetApplicationObject().Get(), nullptr);
}

}  // namespace
}  // namespace vlk
