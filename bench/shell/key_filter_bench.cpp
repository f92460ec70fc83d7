// Keys through the control's message filter on page 500 of the generated sample text (about
// 1,000 pages), laid out in the control's headless window with the ordinary editing key table:
// the arrow keys in turn (each key down translated by the table into its command, which moves
// the caret; each key up handed to the window), in microseconds per key; and Ctrl+End from
// page 500 (the caret taken to the end of the document), in milliseconds.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/commands/control_message_handlers.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_paper_page.h"
#include "control/window/tiles/control_window.h"
#include "host/screen/screen_window.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "platform/win/input_state.h"
#include "platform/win/virtual_keys.h"
#include "platform/win/windows.h"

namespace {

using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;
namespace win = plat::win;

constexpr int32_t kPage = 500;
constexpr int kKeys = 2000;
constexpr int32_t kEditingKeyTable = 205;
constexpr std::array<int32_t, 4> kArrows = {win::VK_RIGHT, win::VK_DOWN, win::VK_LEFT, win::VK_UP};

// The sample document in the control's window with its message handlers and key table, the
// caret on a line of page 500; Ready() is false (and the benchmark skipped) when a step fails.
class KeysOnPage500 {
public:
    explicit KeysOnPage500(benchmark::State& state) {
        previousRegistry_ = plat::InstallRegistry(&registry_);
        // A document of its own: the window and the keys leave their marks on it.
        document_ = SampleDocument::Create(bench_support::GeneratedSampleText());
        if (document_ == nullptr) {
            state.SkipWithError("the sample document could not be set up");
            return;
        }
        vlk::CVireonControl& control = document_->Control();
        window_ = khost::screen::OpenControlWindow(control, {1024, 768}, clock_);
        // The window lays out what it shows; the whole document is laid out after it.
        if (document_->Manager().LayoutAll() != 1) {
            state.SkipWithError("the sample document could not be laid out");
            return;
        }
        root_ = vlk::GetEditRoot(control);
        vlk::CALayoutManager& manager = document_->Manager();
        if (window_ == 0 || root_ == nullptr || manager.GetMainArea() == nullptr || manager.GetPage(kPage) == nullptr) {
            state.SkipWithError(window_ == 0 ? "the window could not be made" : root_ == nullptr ? "no edit root object" : "no page 500");
            root_ = nullptr;
            return;
        }
        control.SetMessageHandlers(std::make_unique<vlk::CControlMessageHandlers>(control));
        if (!control.LoadKeyTable(kEditingKeyTable)) {
            state.SkipWithError("the editing key table could not be loaded");
            root_ = nullptr;
            return;
        }
        static_cast<void>(win::SetFocus(window_));
        startPosition_ = manager.GetMainArea()->Table().GetLine(manager.GetPage(kPage)->FirstLine + 3)->StartPos() + 2;
        root_->SetCaretPosition(startPosition_);
    }
    ~KeysOnPage500() {
        if (document_ != nullptr) {
            document_->Control().SetMessageHandlers(nullptr);
            vlk::DestroyControlWindow(document_->Control());
        }
        (void)plat::InstallRegistry(previousRegistry_);
    }
    KeysOnPage500(const KeysOnPage500&) = delete;
    KeysOnPage500& operator=(const KeysOnPage500&) = delete;

    bool Ready() const { return root_ != nullptr; }
    vlk::CEditPublic& Root() { return *root_; }
    int32_t StartPosition() const { return startPosition_; }
    // A key pressed and released as a message loop hands it on: the filter, then the window.
    // True when the filter took the key down.
    bool Press(int32_t key) {
        vlk::CVireonControl& control = document_->Control();
        const win::Message down{window_, win::WM_KEYDOWN, static_cast<uintptr_t>(key), 1};
        const bool taken = control.PreTranslateMessage(down) != 0;
        if (!taken) static_cast<void>(win::DispatchMessage(down));
        const win::Message up{window_, win::WM_KEYUP, static_cast<uintptr_t>(key), static_cast<intptr_t>(0xC0000001u)};
        if (control.PreTranslateMessage(up) == 0) static_cast<void>(win::DispatchMessage(up));
        return taken;
    }

private:
    plat::VirtualClock clock_;
    plat::ScopedClock clockScope_{clock_};
    plat::Registry registry_;
    plat::Registry* previousRegistry_ = nullptr;
    std::unique_ptr<SampleDocument> document_;
    win::WindowHandle window_ = 0;
    vlk::CEditPublic* root_ = nullptr;
    int32_t startPosition_ = 0;
};

void BM_ArrowKeysThroughTheFilter(benchmark::State& state) {
    KeysOnPage500 keys(state);
    if (!keys.Ready()) return;
    Clock::duration elapsed{};
    int taken = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kKeys; ++i) taken += keys.Press(kArrows[static_cast<size_t>(i) % kArrows.size()]) ? 1 : 0;
        elapsed += Clock::now() - start;
    }
    const double count = static_cast<double>(state.iterations()) * kKeys;
    state.counters["us_per_key"] = std::chrono::duration<double, std::micro>(elapsed).count() / count;
    state.counters["taken_by_table"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ArrowKeysThroughTheFilter)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CtrlEndFromPage500(benchmark::State& state) {
    KeysOnPage500 keys(state);
    if (!keys.Ready()) return;
    Clock::duration elapsed{};
    for (auto _ : state) {
        keys.Root().SetCaretPosition(keys.StartPosition());
        win::SetKeyState(win::VK_CONTROL, static_cast<int16_t>(0x8000));
        const Clock::time_point start = Clock::now();
        const bool taken = keys.Press(win::VK_END);
        elapsed += Clock::now() - start;
        win::SetKeyState(win::VK_CONTROL, 0);
        if (!taken) {
            state.SkipWithError("Ctrl+End was not taken by the key table");
            return;
        }
    }
    state.counters["ms_per_ctrl_end"] =
        std::chrono::duration<double, std::milli>(elapsed).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CtrlEndFromPage500)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
