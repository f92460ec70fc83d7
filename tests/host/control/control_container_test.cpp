// The host's container of a control: made by ProgID through the class registry, sited in its
// frame, activated in place into function mode 1 with its events printed; and the global object
// "Host" that scripts make controls with.
#include "host/control/control_container.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "common/dispatch/global_objects.h"
#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/deliverable/vlkeltob_exports.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "library/frame/late_bound_call.h"
#include "platform/registry/registry.h"
#include "platform/win/windows.h"

namespace khost {
namespace {

class ControlContainerTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = plat::InstallRegistry(&registry_); }
    void TearDown() override { plat::InstallRegistry(previous_); }

private:
    plat::Registry registry_;  // in memory: the built-in defaults make the window
    plat::Registry* previous_ = nullptr;
};

// What a script run with the host object printed; a parse error or a failed run fails the test.
std::string RunHostScript(std::u16string_view source) {
    std::ostringstream out;
    const HostObjects objects;
    RegisterHostObject(out);
    const script::ParseResult parsed = script::ParseScript(std::u16string(source));
    EXPECT_TRUE(parsed.errors.empty());
    EXPECT_TRUE(RunScript(parsed.script, out)) << out.str();
    return out.str();
}

// The printed lines that `keep` accepts, each with its line end.
std::string KeptLines(const std::string& printed, const std::function<bool(const std::string&)>& keep) {
    std::istringstream lines(printed);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (keep(line)) kept += line + '\n';
    }
    return kept;
}

bool IsEvent(const std::string& line) { return line.rfind("event ", 0) == 0; }

TEST_F(ControlContainerTest, MakesTheControlByProgIdAndStartsItInItsFrame) {
    std::ostringstream events;
    plat::HRESULT error = plat::E_FAIL;
    auto container = CControlContainer::Create(u"vl.keltobctrl.1", 640, 480, events, error);
    ASSERT_NE(container, nullptr) << std::hex << error;
    EXPECT_EQ(error, plat::S_OK);
    ASSERT_NE(container->Control(), nullptr);
    EXPECT_TRUE(container->Automation());
    EXPECT_EQ(container->Control()->GetFunctionMode(), 1);
    EXPECT_NE(events.str().find("event xvlFunctionIn(1)\n"), std::string::npos) << events.str();
    const plat::win::WindowHandle frame = container->FrameWindow();
    EXPECT_TRUE(plat::win::IsWindow(frame));
    EXPECT_FALSE(plat::win::GetChildren(frame).empty()) << "the control's window is the frame's child";

    container.reset();
    EXPECT_FALSE(plat::win::IsWindow(frame));
}

// Controls made by ProgID, with their windows, used and dropped while the host's session (and
// the system library with it) goes on: nothing left of them keeps the control's deliverable
// loaded.
TEST_F(ControlContainerTest, OnceEveryControlIsGoneTheDeliverableCanUnload) {
    const HostObjects objects;
    for (int round = 0; round < 2; ++round) {
        std::ostringstream events;
        plat::HRESULT error = plat::E_FAIL;
        auto first = CControlContainer::Create(u"VL.KeltoBCtrl.1", 300, 200, events, error);
        auto second = CControlContainer::Create(u"VL.KeltoBCtrl.1", 300, 200, events, error, 300);
        ASSERT_TRUE(first != nullptr && second != nullptr) << std::hex << error;
        kelto::CMacroValue document;
        ASSERT_TRUE(klib::GetPropertyByName(*first->Automation(), u"Document", document));
        EXPECT_EQ(vlk::DllCanUnloadNow(), plat::S_FALSE) << "controls live";
        first.reset();
        second.reset();
        document.Clear();
        EXPECT_EQ(vlk::CVireonControl::FirstLiveControl(), nullptr);
        EXPECT_EQ(vlk::DllCanUnloadNow(), plat::S_OK) << round;
    }
}

TEST_F(ControlContainerTest, RefusesUnknownClassesAndSizesOutOfRange) {
    std::ostringstream events;
    struct Case {
        const char16_t* progId;
        int32_t width, height;
        plat::HRESULT expected;
    };
    for (const Case& c : {Case{u"VL.NoSuchCtrl.1", 100, 100, plat::REGDB_E_CLASSNOTREG},
                          Case{u"VL.KeltoBCtrl.1", 0, 100, plat::E_INVALIDARG},
                          Case{u"VL.KeltoBCtrl.1", 100, CControlContainer::kMaxSide + 1, plat::E_INVALIDARG}}) {
        plat::HRESULT error = plat::S_OK;
        EXPECT_EQ(CControlContainer::Create(c.progId, c.width, c.height, events, error), nullptr) << c.width;
        EXPECT_EQ(error, c.expected) << c.width;
    }
    EXPECT_EQ(vlk::CVireonControl::FirstLiveControl(), nullptr);
}

TEST_F(ControlContainerTest, AScriptMakesControlsThroughTheHostObject) {
    const std::string out = RunHostScript(
        u"$c = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
        u"$c.FunctionMode\n"
        u"$d = Host.CreateControl(\"VL.Missing.1\", 300, 200)\n"
        u"Host.ControlCount\n");
    // What the script printed besides the control's events.
    EXPECT_EQ(KeptLines(out, [](const std::string& line) { return !IsEvent(line); }),
              "> $c = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
              "> $c.FunctionMode\n"
              "  = 1\n"
              "> $d = Host.CreateControl(\"VL.Missing.1\", 300, 200)\n"
              "control VL.Missing.1 not created (0x80040154)\n"
              "> Host.ControlCount\n"
              "  = 1\n")
        << out;
    EXPECT_EQ(vlk::CVireonControl::FirstLiveControl(), nullptr) << "the controls go with the host's objects";
}

TEST_F(ControlContainerTest, KeysAndTypedTextGoThroughTheControlsFilter) {
    // Without a control nothing is typed; then Ctrl+End is taken by the key table (its command
    // tells the host to wait), Ctrl+B is reported to the host and reaches the window, typed text
    // goes in at the caret.
    const std::string out = RunHostScript(
        u"Host.Key 66, 2\n"
        u"Host.Type \"ab\"\n"
        u"$c = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
        u"Host.Type \"文字\"\n"
        u"$c.Document.Cursor.Column\n"
        u"Host.Key 35, 2\n"
        u"Host.Key 66, 2\n");
    // What the script printed besides the events of the mode and the caret's style.
    const auto kept = [](const std::string& line) {
        return line.rfind("event xvlFunction", 0) != 0 && line.rfind("event xvlPresentStyle", 0) != 0;
    };
    EXPECT_EQ(KeptLines(out, kept),
              "> Host.Key 66, 2\n"
              "  = -1\n"
              "> Host.Type \"ab\"\n"
              "  = -1\n"
              "> $c = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
              "> Host.Type \"文字\"\n"
              "  = 2\n"
              "> $c.Document.Cursor.Column\n"
              "  = 3\n"
              "> Host.Key 35, 2\n"
              "event xvlWaitGuidance(1)\n"
              "event xvlWaitGuidance(0)\n"
              "event KeyUp(35, 2)\n"
              "  = 1\n"
              "> Host.Key 66, 2\n"
              "event xvlKeyEvent(66, 2)\n"
              "event KeyDown(66, 2)\n"
              "event KeyUp(66, 2)\n"
              "  = 0\n")
        << out;
}

TEST_F(ControlContainerTest, APressFocusesItsControlAndAControlMadeLaterTakesTheInputOver) {
    // The press gives the first control the focus; the second control made takes it away, so the
    // typed text goes to the second; a press on the first brings the input back to it.
    const std::string out = RunHostScript(
        u"$a = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
        u"Host.Mouse 1, 20, 20\n"
        u"Host.Mouse 0, 20, 20\n"
        u"$b = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
        u"Host.Type \"文字\"\n"
        u"Host.Mouse 1, 20, 20, 0, 1\n"
        u"Host.Mouse 0, 20, 20, 0, 1\n"
        u"Host.Type \"字\"\n"
        u"$a.Document.Cursor.Column\n"
        u"$b.Document.Cursor.Column\n");
    // The script's lines, their answers and the focus events.
    const auto kept = [](const std::string& line) { return !IsEvent(line) || line.find("FocusEvent") != std::string::npos; };
    EXPECT_EQ(KeptLines(out, kept),
              "> $a = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
              "> Host.Mouse 1, 20, 20\n"
              "event xvlSetFocusEvent()\n"
              "  = 0\n"
              "> Host.Mouse 0, 20, 20\n"
              "  = 0\n"
              "> $b = Host.CreateControl(\"VL.KeltoBCtrl.1\", 300, 200)\n"
              "event xvlBeforeKillFocusEvent()\n"
              "> Host.Type \"文字\"\n"
              "  = 2\n"
              "> Host.Mouse 1, 20, 20, 0, 1\n"
              "event xvlSetFocusEvent()\n"
              "  = 0\n"
              "> Host.Mouse 0, 20, 20, 0, 1\n"
              "  = 0\n"
              "> Host.Type \"字\"\n"
              "  = 1\n"
              "> $a.Document.Cursor.Column\n"
              "  = 2\n"
              "> $b.Document.Cursor.Column\n"
              "  = 3\n")
        << out;
}

}  // namespace
}  // namespace khost
