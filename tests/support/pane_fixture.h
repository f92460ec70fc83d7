#pragma once
// A control with its document engine over the fixed metrics and a small laid-out document,
// and the control's window of a given size with its first tile, all on the virtual clock: the
// ground for tests of tiles, sheets, painting and the view state. A test class picks the window
// size by overriding WindowSize (600 x 400 by default) or makes the window again with
// MakeWindow; PumpMessages runs what the window queue holds, Advance moves the clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/base/clock.h"
#include "platform/gfx/geometry.h"
#include "platform/win/windows.h"
#include "tests/support/fixed_engine.h"

namespace plat::gfx {
// Rectangles and points print as {left, top, right, bottom} and {x, y} in failures.
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const Point& p, std::ostream* out) { *out << "{" << p.x << ", " << p.y << "}"; }
}  // namespace plat::gfx

namespace vlk::testing {

class PaneFixture : public ::testing::Test {
protected:
    // Three short paragraphs of the body text.
    static constexpr std::u16string_view kSampleText =
        u"今日は新しい文書を作ります。\r文字を並べて行を作り、行を重ねて頁にします。\rThe quick brown fox.";

    // The control window's size (its client area).
    virtual plat::gfx::Size WindowSize() const { return {600, 400}; }

    void SetUp() override {
        plat::win::ResetWindows();
        ASSERT_EQ(engine_.Create(), 1);
        ASSERT_NE(GetLayoutManager(Control()), nullptr);
        SetBodyText(std::u16string(kSampleText));
        MakeWindow(WindowSize());
    }

    void TearDown() override {
        DestroyControlWindow(Control());
        plat::win::ResetWindows();
    }

    // Makes the control window anew (top-level, at 0, 0) with its first tile.
    void MakeWindow(plat::gfx::Size size) {
        window_ = CreateControlWindow(Control(), plat::gfx::Rect{0, 0, size.width, size.height}, 0);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(Manager().GetFirstTile(), nullptr);
    }

    // Replaces the body text and lays the whole document out.
    void SetBodyText(const std::u16string& text) { engine_.SetBodyText(text); }
    // The body as `count` paragraphs of the sample text.
    void SetSampleParagraphs(int count) {
        std::u16string text;
        for (int i = 0; i < count; ++i) text += std::u16string(kSampleText) + u"\r";
        SetBodyText(text);
    }

    // Sizes the control window's client area (WM_SIZE reaches the pane manager).
    void Resize(int32_t width, int32_t height) {
        ASSERT_TRUE(plat::win::MoveWindow(Window(), plat::gfx::Rect{0, 0, width, height}));
    }

    // Dispatches what the queue holds now (posted messages, paints, due timers); a bounded
    // number of rounds, so that a window that keeps invalidating itself cannot hang a test.
    void PumpMessages(int32_t maxRounds = 10000) {
        plat::win::Message message;
        for (int32_t round = 0; round < maxRounds && plat::win::PeekMessage(message, true); ++round) {
            plat::win::DispatchMessage(message);
        }
    }

    // Moves the virtual clock, then runs the timers that became due.
    void Advance(uint32_t milliseconds) {
        clock_.Advance(milliseconds);
        PumpMessages();
    }

    CVireonControl& Control() { return engine_.Control(); }
    CControlWindow& ControlWindow() { return *window_; }
    plat::win::WindowHandle Window() const { return window_->GetHandle(); }
    CPaneManager& Manager() { return *GetPaneManager(&Control()); }
    CActiveTileInfo& TileInfo() { return *GetActiveTileInfo(&Control()); }
    CTileChild& FirstTile() { return *Manager().GetFirstTile(); }
    CEditPublic& EditRoot() { return *GetEditRoot(Control()); }
    CALayoutManager& Layout() { return *GetLayoutManager(Control()); }
    plat::VirtualClock& Clock() { return clock_; }

    // An item line of the body (an object item of `kind` with `value`, then a paragraph break)
    // put in before paragraph `para`, and the body laid out again: the layout makes it an object
    // line, the draft view's region mark (kind 0, value 1: two columns start there).
    void InsertItemLine(int32_t para, uint16_t kind, uint32_t value) {
        {
            CParaCursor cursor(EditRoot().GetLayoutState());
            ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
            ASSERT_EQ(cursor.SeekPara(para), para);
            int32_t count = 0;
            ASSERT_EQ(cursor.InsertItemParagraph(kind, value, 0, nullptr, 0, &count), 1);
        }
        ASSERT_EQ(Layout().ResetLayout(0), 1);
        ASSERT_EQ(Layout().LayoutAll(), 1);
    }

private:
    plat::VirtualClock clock_;
    plat::ScopedClock clockScope_{clock_};
    FixedEngine engine_;
    CControlWindow* window_ = nullptr;
};

}  // namespace vlk::testing
