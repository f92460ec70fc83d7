#pragma once
// Headless windows: a tree of windows with rectangles and visibility, each answering messages
// through its procedure; the message queue (posting from any thread, sending, peeking and
// getting), update regions that produce WM_PAINT when the queue is idle, window timers on the
// injectable clock, and the pixels a window is drawn on (an RGB24 surface per top-level window;
// a child draws on its top-level window's surface at its offset, clipped to its ancestors).
// Everything but PostMessage and PostQuitMessage belongs to the thread that runs the queue.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/win/messages.h"

namespace plat::win {

struct WindowDescription {
    std::u16string className;
    WindowHandle parent = 0;  // 0: a top-level window
    gfx::Rect rect;           // in the parent's client coordinates
    bool visible = true;
    WindowProc proc;
    int32_t id = 0;      // the control id among its siblings
    uint32_t style = 0;  // style bits as given (window_object.h names them); kept, not acted on
    std::u16string text{};  // the window's text (a title, when the window shows one)
};

// 0 when the parent is unknown or being destroyed, the size is negative or too large for
// pixels, or the procedure answers WM_CREATE with -1.
[[nodiscard]] WindowHandle CreateWindow(const WindowDescription& description);
// Destroys the window and its children (children first): WM_DESTROY then WM_NCDESTROY to each;
// drops their timers, posted messages, focus, capture and caret. Each window gets these messages
// once: false for an unknown window or one already being destroyed (a procedure destroying
// itself or an ancestor while it goes), and its descendants are left to that destruction.
[[nodiscard]] bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
WindowHandle GetParent(WindowHandle window);
// The children in sibling order, top first. A new child goes below its older siblings.
std::vector<WindowHandle> GetChildren(WindowHandle window);
WindowHandle GetTopChild(WindowHandle parent);     // 0: none
WindowHandle GetNextSibling(WindowHandle window);  // the one below; 0: none
WindowHandle GetPrevSibling(WindowHandle window);  // the one above; 0: none
// Makes the window the top child of its parent (nothing is repainted); false for an unknown
// window or a top-level one.
bool BringWindowToTop(WindowHandle window);
// True when window is a descendant of parent (a child, a child's child...).
bool IsChild(WindowHandle parent, WindowHandle window);
// The first child of parent (top first) with the control id; 0 when none.
WindowHandle GetDlgItem(WindowHandle parent, int32_t id);
// The window's control id; 0 for an unknown window.
int32_t GetDlgCtrlID(WindowHandle window);
// The class name the window was made with; empty for an unknown window.
std::u16string GetClassName(WindowHandle window);
// The topmost visible child of parent whose rectangle holds a point of parent's client area
// (edges left and top inside, right and bottom outside); 0 when none does or parent is unknown.
WindowHandle ChildWindowFromPoint(WindowHandle parent, gfx::Point point);
// The style bits the window was made with; 0 for an unknown window.
uint32_t GetWindowStyle(WindowHandle window);
// The text the window was made with; empty for an unknown window.
std::u16string GetWindowText(WindowHandle window);

// What a window watcher hears of top-level windows: one made (after WM_CREATE) and one about to
// go (before WM_DESTROY). The watcher is called on the thread that makes or destroys the window,
// with no lock held; an empty watcher removes the one set.
enum class WindowEvent { kCreated, kDestroying };
using WindowWatcher = std::function<void(WindowEvent, WindowHandle)>;
void SetWindowWatcher(WindowWatcher watcher);
// What a window procedure answers for messages it leaves alone. WM_SETREDRAW: wParam 0
// switches the window's drawing off (no invalidation, no WM_PAINT, client contexts and
// scrolling draw nothing, for it and its descendants), wParam 1 on again (painting nothing by
// itself). Every other message: 0.
intptr_t DefaultWindowProc(const Message& message);
// False while the window's drawing or an ancestor's is switched off; false for an unknown window.
bool IsRedrawOn(WindowHandle window);

// The window's rectangle in its parent's coordinates; the client rectangle from (0, 0).
std::optional<gfx::Rect> GetWindowRect(WindowHandle window);
std::optional<gfx::Rect> GetClientRect(WindowHandle window);
// A point of the window's client area in screen coordinates and back; nothing for an unknown
// window.
std::optional<gfx::Point> ClientToScreen(WindowHandle window, gfx::Point point);
std::optional<gfx::Point> ScreenToClient(WindowHandle window, gfx::Point point);
// Moves and sizes the window (WM_MOVE, WM_SIZE when they change) and invalidates it.
[[nodiscard]] bool MoveWindow(WindowHandle window, const gfx::Rect& rect);
// Shows or hides the window (WM_SHOWWINDOW when it changes); showing invalidates it.
[[nodiscard]] bool ShowWindow(WindowHandle window, bool show);
// Shown, and every ancestor shown.
bool IsWindowVisible(WindowHandle window);
// The pixels the window draws on; no surface for an unknown window.
gfx::SurfaceView GetWindowSurface(WindowHandle window);
// Moves the client pixels by (dx, dy) and invalidates the part left uncovered.
[[nodiscard]] bool ScrollWindow(WindowHandle window, int32_t dx, int32_t dy);
// Moves the pixels of `rect` (client coordinates, as far as the window is visible) by (dx, dy)
// inside it, leaving the update region alone, and answers the part of it left uncovered (the
// whole of it when it moved along both axes); none for an unknown window.
std::optional<gfx::Rect> ScrollDC(WindowHandle window, int32_t dx, int32_t dy, const gfx::Rect& rect);

// The queue. Posting works from any thread; false for an unknown window (0 is the thread).
[[nodiscard]] bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int32_t exitCode);
// Calls the procedure at once; 0 for an unknown window.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Posted messages first, then WM_PAINT for a visible window with an update region, then
// WM_TIMER for a timer that is due, then WM_QUIT. False when nothing is waiting.
[[nodiscard]] bool PeekMessage(Message& out, bool remove);
// Waits for the next message; false when it is WM_QUIT.
[[nodiscard]] bool GetMessage(Message& out);
// Hands the message to its window's procedure. After WM_PAINT the window's update region is
// empty, painted or not.
intptr_t DispatchMessage(const Message& message);
// The same number for the same name, from kFirstRegisteredMessage on; 0 for an empty name or
// when every number is taken.
uint32_t RegisterWindowMessage(std::u16string_view name);

// Update regions (client coordinates; null is the whole client area).
[[nodiscard]] bool InvalidateRect(WindowHandle window, const gfx::Rect* rect);
[[nodiscard]] bool ValidateRect(WindowHandle window, const gfx::Rect* rect);
// The bounds of the update region; nothing when it is empty.
std::optional<gfx::Rect> GetUpdateRect(WindowHandle window);
// Sends WM_PAINT now when the update region is not empty and the window's drawing is on (as the
// queue does, a window switched off by WM_SETREDRAW keeps its region for later).
[[nodiscard]] bool UpdateWindow(WindowHandle window);

struct PaintInfo {
    gfx::Rect rect;           // what needs painting, client coordinates
    gfx::SurfaceView surface;
};
// The update region's bounds and the window's pixels; the update region becomes empty.
PaintInfo BeginPaint(WindowHandle window);

// Timers: WM_TIMER every elapse milliseconds (at least 1) of the current clock's tick count.
// Setting an existing id restarts it. 0 for an unknown window.
[[nodiscard]] uintptr_t SetTimer(WindowHandle window, uintptr_t id, uint32_t elapse);
[[nodiscard]] bool KillTimer(WindowHandle window, uintptr_t id);

// Destroys every window and empties the queue, timers and input state (tests).
void ResetWindows();

}  // namespace plat::win
