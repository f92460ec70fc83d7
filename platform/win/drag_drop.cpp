// The drop-target registry and the modal drag loop over the thread's queued input.
#include "platform/win/drag_drop.h"

#include <map>
#include <optional>

#include "platform/util/process_wide.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/virtual_keys.h"

namespace plat::win {

namespace {

// Messages other than input in a row (paint, timers) after which the loop takes the queue as dry.
constexpr int32_t kMostIdleMessages = 1000;

// Each entry holds a reference to its target. The map is used without a lock, which is why
// registration and the drag loop must stay on one thread.
std::map<WindowHandle, ComPtr<IDropTarget>>& Targets() {
    static ProcessWide<std::map<WindowHandle, ComPtr<IDropTarget>>> targets;
    return *targets;
}

// Set while a drag runs. Targets, the source and dispatched messages all run other code inside the
// loop, and that code could ask for a second drag.
bool& LoopRunning() {
    static bool running = false;
    return running;
}

// The registered window under a screen point: the deepest registered window whose visible
// client area holds the point.
WindowHandle TargetWindowAt(gfx::Point screen) {
    WindowHandle found = 0;
    for (const auto& [window, target] : Targets()) {
        // An entry can outlive its window, since dead ones are only dropped at the next
        // registration, so they are skipped here.
        if (!IsWindow(window) || !IsWindowVisible(window)) continue;
        const std::optional<gfx::Point> point = ScreenToClient(window, screen);
        const std::optional<gfx::Rect> client = GetClientRect(window);
        // The right and bottom edges are exclusive: a client area 100 wide holds x from 0 to 99.
        if (!point || !client || point->x < client->left || point->x >= client->right || point->y < client->top ||
            point->y >= client->bottom) {
            continue;
        }
        // The map runs in handle order, not tree order. A window replaces the one found only when
        // it lies below it, so a parent met after its child leaves the child in place.
        if (found == 0 || IsChild(found, window)) found = window;
    }
    return found;
}

// Bit 15 of a key state means down and is the sign bit of the 16-bit value, so a held key reads as
// negative; a key that is only toggled (1) does not count.
uint32_t HeldKeys(uint32_t buttons) {
    uint32_t keys = buttons;
    if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    return keys;
}

// One drag: the target under the pointer and what it offers.
class CDragLoop {
public:
    // The data object and the source are kept as plain pointers with no reference taken, so the
    // caller must keep both alive until Run returns.
    CDragLoop(IDataObject* data, IDropSource* source, uint32_t allowed)
        : data_(data), source_(source), allowed_(allowed) {}

    HRESULT Run(uint32_t* effect);

private:
    // Carries the drag to the target under a screen point and shows its effect.
    void MoveTo(gfx::Point screen, uint32_t keys);
    void Leave();
    void ShowFeedback();
    HRESULT Drop(gfx::Point screen, uint32_t keys, uint32_t* effect);

    IDataObject* data_;
    IDropSource* source_;
    uint32_t allowed_;
    WindowHandle window_ = 0;
    ComPtr<IDropTarget> target_;
    // The target's last answer, cut down to the allowed effects; it decides the cursor and whether
    // a release may drop.
    uint32_t offered_ = DROPEFFECT_NONE;
    // Kept because key messages carry no position: a change of Shift or Control is shown to the
    // target at this point.
    gfx::Point last_;
    // The loop's own record of the left button. It starts as held, because a drag begins with the
    // button down, and is cleared on release.
    uint32_t buttons_ = MK_LBUTTON;
};

// Safe to call with no target. Clearing the window as well makes the next MoveTo enter its target
// afresh.
void CDragLoop::Leave() {
    if (target_) static_cast<void>(target_->DragLeave());
    target_ = nullptr;
    window_ = 0;
    offered_ = DROPEFFECT_NONE;
}

void CDragLoop::MoveTo(gfx::Point screen, uint32_t keys) {
    last_ = screen;
    const WindowHandle window = TargetWindowAt(screen);
    if (window != window_) {
        // The old target hears DragLeave before the new one hears DragEnter. Over no registered
        // window the lookup fails and the drag stays without a target.
        Leave();
        const auto found = Targets().find(window);
        if (found != Targets().end()) {
            // The registration may go while the target runs: hold it for the drag.
            target_ = found->second;
            window_ = window;
            uint32_t effect = allowed_;
            if (Failed(target_->DragEnter(data_, keys, screen, &effect))) effect = DROPEFFECT_NONE;
            // The mask keeps a target within what the source allows: with only copy (1) allowed,
            // an answer of copy and move (3) becomes 1.
            offered_ = effect & allowed_;
        }
    } else if (target_) {
        // Starts again from all allowed effects on each move, so a refusal at one point does not
        // carry over to the next.
        uint32_t effect = allowed_;
        if (Failed(target_->DragOver(keys, screen, &effect))) effect = DROPEFFECT_NONE;
        offered_ = effect & allowed_;
    }
    ShowFeedback();
}

void CDragLoop::ShowFeedback() {
    // Any other answer, a failure included, leaves the cursor as the source has it.
    if (source_->GiveFeedback(offered_) != DRAGDROP_S_USEDEFAULTCURSORS) return;
    uint32_t cursor = IDC_NO;
    // Move is tested first, so an effect with both bits shows the move cursor; one with neither
    // bit shows IDC_NO.
    if ((offered_ & DROPEFFECT_MOVE) != 0) {
        cursor = kDragMoveCursor;
    } else if ((offered_ & DROPEFFECT_COPY) != 0) {
        cursor = kDragCopyCursor;
    }
    static_cast<void>(SetCursor(LoadCursor(cursor)));
}

// Moves to the release point first, so that the target has been entered there and its offer is
// current. With no target or no offered effect the drag ends as a cancel, with DragLeave.
HRESULT CDragLoop::Drop(gfx::Point screen, uint32_t keys, uint32_t* effect) {
    MoveTo(screen, keys);
    if (!target_ || offered_ == DROPEFFECT_NONE) {
        Leave();
        return DRAGDROP_S_CANCEL;
    }
    // The local reference keeps the target alive through its Drop even if it revokes its
    // registration. The members are cleared because a target that gets Drop gets no DragLeave.
    const ComPtr<IDropTarget> target = target_;
    target_ = nullptr;
    window_ = 0;
    uint32_t chosen = offered_;
    // A target that fails still ends the drag as a drop, but with no effect.
    if (Failed(target->Drop(data_, keys, screen, &chosen))) chosen = DROPEFFECT_NONE;
    *effect = chosen & allowed_;
    return DRAGDROP_S_DROP;
}

HRESULT CDragLoop::Run(uint32_t* effect) {
    int32_t idle = 0;
    Message message;
    while (idle < kMostIdleMessages && PeekMessage(message, true)) {
        const uint32_t id = message.message;
        if (id == WM_QUIT) {
            // The quit belongs to the thread's own loop.
            PostQuitMessage(static_cast<int32_t>(message.wParam));
            // Leaves at once, since the quit just posted again would otherwise come back from a
            // later peek.
            break;
        }
        const bool mouse = id == WM_MOUSEMOVE || id == WM_LBUTTONUP || id == WM_LBUTTONDOWN;
        const bool key = id == WM_KEYDOWN || id == WM_KEYUP;
        if (!mouse && !key) {
            ++idle;
            static_cast<void>(DispatchMessage(message));
            continue;
        }
        idle = 0;
        if (key) {
            // The source is asked even on Escape, but its answer cannot keep the drag going then.
            const bool escape = id == WM_KEYDOWN && message.wParam == static_cast<uintptr_t>(VK_ESCAPE);
            const HRESULT go = source_->QueryContinueDrag(escape, HeldKeys(buttons_));
            if (escape || go == DRAGDROP_S_CANCEL) break;
            if (target_) MoveTo(last_, HeldKeys(buttons_));
            continue;
        }
        // Mouse messages carry client coordinates of their own window, while targets are looked up
        // by screen point.
        const std::optional<gfx::Point> screen = ClientToScreen(message.window, UnpackPointParam(message.lParam));
        if (!screen) continue;
        SetCursorPos(*screen);
        const auto keys = static_cast<uint32_t>(message.wParam);
        if (id == WM_LBUTTONUP) buttons_ = 0;
        // The button bit comes from the loop's record, not from the message. A move with only
        // Control (8) is passed as 8 | 1 = 9; a release with 9 is passed as 8.
        const HRESULT go = source_->QueryContinueDrag(false, (keys & ~static_cast<uint32_t>(MK_LBUTTON)) | buttons_);
        if (go == DRAGDROP_S_CANCEL) break;
        // A cancel was tested first and wins over the release. Otherwise the release drops even
        // when the source only says to go on.
        if (go == DRAGDROP_S_DROP || id == WM_LBUTTONUP) return Drop(*screen, keys, effect);
        MoveTo(*screen, keys);
    }
    // Every way out of the loop except a drop passes here, so a target that was entered is told
    // that the drag has left.
    Leave();
    return DRAGDROP_S_CANCEL;
}

}  // namespace

HRESULT RegisterDragDrop(WindowHandle window, IDropTarget* target) {
    if (target == nullptr) return E_INVALIDARG;
    if (!IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
    // A registration goes with its window (handles are not used again).
    std::erase_if(Targets(), [](const auto& entry) { return !IsWindow(entry.first); });
    if (Targets().contains(window)) return DRAGDROP_E_ALREADYREGISTERED;
    Targets().emplace(window, ComPtr<IDropTarget>(target));
    return S_OK;
}

// Works for a window already destroyed while its entry remains. A drag in progress keeps its own
// reference to the target.
HRESULT RevokeDragDrop(WindowHandle window) {
    return Targets().erase(window) != 0 ? S_OK : DRAGDROP_E_NOTREGISTERED;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t allowed, uint32_t* effect) {
    if (data == nullptr || source == nullptr || effect == nullptr) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    // The loop's own cursors stand beside the standard ones.
    static const bool registered = [] {
        AddCursorResource(kDragMoveCursor);
        AddCursorResource(kDragCopyCursor);
        return true;
    }();
    static_cast<void>(registered);
    // The effect has already been set to none, so a refused nested call reports no effect as well.
    if (LoopRunning()) return E_UNEXPECTED;
    LoopRunning() = true;
    CDragLoop loop(data, source, allowed);
    const HRESULT result = loop.Run(effect);
    LoopRunning() = false;
    return result;
}

}  // namespace plat::win
