// A composition played by the host's scripted input method to a control made by ProgID: the
// control's window hands it to the display, which shows it at the caret, and when it ends
// without a result the window shows what it showed before.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/window/ime/composition_display.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "host/screen/screen_window.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/ime/ime_messages.h"
#include "platform/ime/ime_script.h"
#include "platform/registry/registry.h"
#include "platform/win/windows.h"

namespace khost {
namespace {

class ControlCompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::ime::ResetIme();
        previous_ = plat::InstallRegistry(&registry_);
    }
    void TearDown() override {
        plat::InstallRegistry(previous_);
        plat::ime::ResetIme();
    }

private:
    plat::Registry registry_;  // in memory: the built-in defaults make the window
    plat::Registry* previous_ = nullptr;
};

// Every pixel of the window's top-level window.
std::vector<plat::gfx::Colour> Pixels(plat::win::WindowHandle window) {
    const plat::gfx::SurfaceView view = plat::win::GetWindowSurface(window);
    std::vector<plat::gfx::Colour> pixels;
    if (view.surface == nullptr) return pixels;
    view.surface->Flush();
    const plat::gfx::Size size = view.surface->Extent();
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) pixels.push_back(view.surface->ColourAt({x, y}));
    }
    return pixels;
}

// The input method starts a composition of four characters in the window.
void PostComposition(plat::win::WindowHandle window) {
    ASSERT_TRUE(plat::ime::PostStartComposition(window));
    plat::ime::CompositionRecord record;
    record.flags = plat::ime::GCS_COMPSTR | plat::ime::GCS_COMPATTR | plat::ime::GCS_CURSORPOS;
    record.composition = u"へんかん";
    record.attrs = {1, 1, 0, 0};
    record.cursor = 4;
    ASSERT_TRUE(plat::ime::PostComposition(window, record));
    ASSERT_TRUE(screen::PumpUntilIdle());
}

// The control made by ProgID has its caret in its panes from the start: the first composition
// shows at the caret before anything was typed or moved.
TEST_F(ControlCompositionTest, TheFirstCompositionOfANewControlShows) {
    std::ostringstream out;
    const HostObjects objects;
    RegisterHostObject(out);
    const script::ParseResult parsed = script::ParseScript(u"Host.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n");
    ASSERT_TRUE(parsed.errors.empty());
    ASSERT_TRUE(RunScript(parsed.script, out)) << out.str();
    const vlk::CVireonControl* control = vlk::CVireonControl::FirstLiveControl();
    ASSERT_NE(control, nullptr);
    const plat::win::WindowHandle window = control->GetWindow();
    ASSERT_TRUE(screen::PumpUntilIdle());
    const std::vector<plat::gfx::Colour> shown = Pixels(window);
    ASSERT_FALSE(shown.empty());

    PostComposition(window);
    vlk::CImeHelper* ime = vlk::GetImeHelper(control);
    ASSERT_NE(ime, nullptr);
    ASSERT_TRUE(ime->HasComposition());
    EXPECT_FALSE(Pixels(window) == shown) << "the composition shows";
}

TEST_F(ControlCompositionTest, TheCompositionReachesTheDisplayAndEndingItLeavesTheWindowAsItWas) {
    std::ostringstream out;
    const HostObjects objects;
    RegisterHostObject(out);
    // A control with text on the caret's line, the caret back at the line's start.
    const script::ParseResult parsed = script::ParseScript(
        u"$c = Host.CreateControl(\"VL.KeltoBCtrl.1\", 480, 320)\n"
        u"Host.Type \"文字を並べて行を作ります。\"\n"
        u"$c.Document.Cursor.StartOfLine\n"
        u"$c.Document.Cursor.Column\n");
    ASSERT_TRUE(parsed.errors.empty());
    ASSERT_TRUE(RunScript(parsed.script, out)) << out.str();
    ASSERT_NE(out.str().find("> $c.Document.Cursor.Column\n  = 1\n"), std::string::npos) << out.str();
    const vlk::CVireonControl* control = vlk::CVireonControl::FirstLiveControl();
    ASSERT_NE(control, nullptr);
    const plat::win::WindowHandle window = control->GetWindow();
    ASSERT_TRUE(screen::PumpUntilIdle());
    const std::vector<plat::gfx::Colour> shown = Pixels(window);
    ASSERT_FALSE(shown.empty());

    PostComposition(window);
    vlk::CImeHelper* ime = vlk::GetImeHelper(control);
    ASSERT_NE(ime, nullptr);
    ASSERT_TRUE(ime->HasComposition()) << "the control's window hands the composition to its display";
    EXPECT_EQ(ime->GetComposition()->GetLength(), 4);
    EXPECT_FALSE(Pixels(window) == shown) << "the composition shows";

    ASSERT_TRUE(plat::ime::PostEndComposition(window));
    ASSERT_TRUE(screen::PumpUntilIdle());
    EXPECT_FALSE(ime->HasComposition());
    EXPECT_TRUE(Pixels(window) == shown) << "the caret's line shows its text again";
}

}  // namespace
}  // namespace khost
