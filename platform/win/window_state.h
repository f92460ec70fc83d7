#pragma once
// The process-wide state behind the window functions: the window tree, the posted-message
// queue, timers, focus, capture and caret. One mutex guards it; window procedures are always
// called with the mutex released, so they may call back in. Internal to platform/win.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/region.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

namespace plat::win {

struct WindowRecord {
    WindowHandle parent = 0;
    std::vector<WindowHandle> children;
    gfx::Rect rect;  // in the parent's client coordinates (screen coordinates for top level)
    bool visible = false;
    std::shared_ptr<const WindowProc> proc;  // shared: a call copies it without allocating
    std::u16string className;
    int32_t id = 0;
    uint32_t style = 0;
    std::u16string text;
    bool announced = false;                      // the window watcher heard it made
    bool redraw = true;                          // WM_SETREDRAW
    bool acceptsFiles = false;                   // DragAcceptFiles
    bool destroying = false;                     // its WM_DESTROY / WM_NCDESTROY are on their way
    gfx::Region update;                          // client coordinates
    std::unique_ptr<gfx::PixelSurface> pixels;   // top-level windows only
};

struct TimerRecord {
    WindowHandle window = 0;
    uintptr_t id = 0;
    uint32_t elapse = 0;
    uint32_t due = 0;  // tick count
};

struct WindowState {
    std::mutex mutex;
    std::condition_variable posted;
    std::map<WindowHandle, WindowRecord> windows;
    std::deque<Message> queue;
    std::vector<TimerRecord> timers;
    std::map<std::u16string, uint32_t> registeredMessages;
    WindowHandle nextHandle = 1;
    WindowHandle focus = 0;
    WindowHandle capture = 0;
    CaretState caret;
    uint32_t caretBlinkTime = 530;
    std::shared_ptr<const WindowWatcher> watcher;
    bool quitPosted = false;
    int32_t quitCode = 0;
};

WindowState& State();

// The record of a window, null for an unknown handle; the mutex is held.
WindowRecord* FindWindowRecord(WindowHandle window);
// True while the window and each ancestor draw (WM_SETREDRAW); the mutex is held.
bool RedrawOnLocked(WindowHandle window);
// The client rectangle of a window, from (0, 0).
gfx::Rect ClientRectOf(const WindowRecord& record);

// Calls a window's procedure with the lock released; 0 when the window is gone.
intptr_t CallProc(std::unique_lock<std::mutex>& lock, const Message& message);

}  // namespace plat::win
