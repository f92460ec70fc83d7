// Drives a control with a small document through a sequence of input messages read from the
// bytes: keys through the message filter (their commands run), typed characters, function-mode
// switches, mouse messages, commands by number, the pagination timer, focus and cancel mode.
// Any sequence must leave a control that can still be torn down; only crashes and hangs matter.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "control/commands/control_message_handlers.h"
#include "control/commands/undo_site.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "control/window/tiles/control_window.h"
#include "fuzz/support/fixed_document_environment.h"
#include "platform/base/clock.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace {

using namespace vlk;
using plat::win::Message;

constexpr size_t kStepBytes = 4;
constexpr size_t kMaxSteps = 256;
constexpr uint32_t kFirstCommand = 30720;
constexpr uint32_t kCommandSpan = 2560;
constexpr int32_t kFunctionModes = 18;
constexpr size_t kPumpLimit = 2000;

class FuzzControl {
public:
    FuzzControl() {
        plat::win::ResetWindows();
        if (CreateEngine(control_, site_) != 1) std::abort();
        CDocumentModel* model = GetDocumentModel(control_);
        CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        const std::u16string text = u"一行目の文。\t二列目\r二行目の文です。\rThe third line.";
        if (body == nullptr || body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) <= 0) std::abort();
        if (GetLayoutManager(control_)->ResetLayout(0) != 1) std::abort();
        window_ = CreateControlWindow(control_, plat::gfx::Rect{0, 0, 240, 140}, 0);
        if (window_ == nullptr) std::abort();
        // Hidden, the window paints nothing: the messages are the matter here, not the pixels.
        static_cast<void>(plat::win::ShowWindow(window_->GetHandle(), false));
        control_.SetMessageHandlers(std::make_unique<CControlMessageHandlers>(control_));
        // With a window the journal replays through the view's site, as a windowed control's does.
        control_.InstallUndoSite(std::make_unique<CUndoSite>(control_));
        static_cast<void>(control_.LoadKeyTable(205));
        plat::win::SetFocus(window_->GetHandle());
    }
    ~FuzzControl() {
        plat::win::SetModifierKeys(0);
        DestroyControlWindow(control_);
        control_.DestroyEngine();
        plat::win::ResetWindows();
    }
    FuzzControl(const FuzzControl&) = delete;
    FuzzControl& operator=(const FuzzControl&) = delete;

    void Step(const uint8_t* step) {
        const uint8_t a = step[1];
        const uint8_t b = step[2];
        const uint8_t c = step[3];
        switch (step[0] % 8) {
            case 0: Key(a, b & 7); break;
            case 1: Filtered(plat::win::WM_CHAR, static_cast<uintptr_t>(a | (b << 8)), 1); break;
            case 2: static_cast<void>(control_.SetFunctionMode(a % kFunctionModes)); break;
            case 3: Mouse(a, b, c); break;
            case 4: Send(plat::win::WM_COMMAND, kFirstCommand + static_cast<uint32_t>(a | (b << 8)) % kCommandSpan, 0); break;
            case 5: Other(a); break;
            case 6: control_.SetKeyAssign(1 + (a & 1)); break;
            default: Pump(); break;
        }
    }

private:
    plat::win::WindowHandle Window() const { return window_->GetHandle(); }
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return plat::win::SendMessage(Window(), message, wParam, lParam);
    }
    // As a message loop hands a message on: the control's filter, then the window.
    void Filtered(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        const Message input{plat::win::GetFocus() != 0 ? plat::win::GetFocus() : Window(), message, wParam, lParam};
        if (control_.GetWindow() != 0 && control_.PreTranslateMessage(input) != 0) return;
        static_cast<void>(plat::win::DispatchMessage(input));
    }
    void Key(uint8_t key, int32_t shift) {
        plat::win::SetModifierKeys(shift);
        const bool alt = (shift & 4) != 0;
        Filtered(alt ? plat::win::WM_SYSKEYDOWN : plat::win::WM_KEYDOWN, key, 1);
        Filtered(alt ? plat::win::WM_SYSKEYUP : plat::win::WM_KEYUP, key, static_cast<intptr_t>(0xC0000001u));
        plat::win::SetModifierKeys(0);
    }
    void Mouse(uint8_t kind, uint8_t x, uint8_t y) {
        constexpr uint32_t kMessages[] = {plat::win::WM_MOUSEMOVE,   plat::win::WM_LBUTTONDOWN,   plat::win::WM_LBUTTONUP,
                                          plat::win::WM_LBUTTONDBLCLK, plat::win::WM_RBUTTONDOWN, plat::win::WM_RBUTTONUP,
                                          plat::win::WM_CONTEXTMENU, plat::win::WM_CANCELMODE};
        const uint32_t message = kMessages[kind % 8];
        const intptr_t point = plat::win::PackPointParam({x, y / 2});
        static_cast<void>(Send(message, message == plat::win::WM_CONTEXTMENU ? Window() : kind >> 3, point));
    }
    void Other(uint8_t which) {
        switch (which % 6) {
            case 0:
                control_.SetIdleTimerEnabled(true);
                static_cast<void>(Send(plat::win::WM_TIMER, CControlMessageHandlers::kIdleTimer, 0));
                break;
            case 1: static_cast<void>(Send(plat::win::WM_SETFOCUS, 0, 0)); break;
            case 2: static_cast<void>(Send(plat::win::WM_KILLFOCUS, 0, 0)); break;
            case 3: static_cast<void>(Send(plat::win::WM_PAINT, 0, 0)); break;
            case 4: static_cast<void>(plat::win::SetCapture(Window())); break;
            default: static_cast<void>(plat::win::ReleaseCapture()); break;
        }
    }
    // Answers what the window's queue holds, a bounded number of messages.
    static void Pump() {
        Message message;
        for (size_t done = 0; done < kPumpLimit && plat::win::PeekMessage(message, true); ++done) {
            static_cast<void>(plat::win::DispatchMessage(message));
        }
    }

    // The windows' timers run on a clock that stands still: only the inputs drive the control.
    plat::VirtualClock clock_;
    plat::ScopedClock clockScope_{clock_};
    CVireonControl control_;
    HeadlessUndoSite site_{control_};
    CControlWindow* window_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::UseFixedDocumentEnvironment();
    FuzzControl control;
    for (size_t step = 0; step < kMaxSteps && (step + 1) * kStepBytes <= size; ++step) {
        control.Step(data + step * kStepBytes);
    }
    return 0;
}
