/*
 * Tracks which part of each window still needs painting. InvalidateRect adds to the window's
 * update region and ValidateRect takes away from it; UpdateWindow dispatches WM_PAINT while
 * something is left, and BeginPaint hands out the bounds and empties the region.
 */
#include "platform/win/window_state.h"
#include "platform/win/windows.h"

namespace plat::win {

namespace {

using Lock = std::unique_lock<std::mutex>;

}  // namespace

bool InvalidateRect(WindowHandle window, const gfx::Rect* rect) {
    Lock lock(State().mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return false;
    // With drawing off here or in an ancestor the call succeeds but records nothing.
    if (!RedrawOnLocked(window)) return true;
    const gfx::Rect client = ClientRectOf(*record);
    record->update.Unite(rect ? rect->Normalised().Intersect(client) : client);
    return true;
}

bool ValidateRect(WindowHandle window, const gfx::Rect* rect) {
    Lock lock(State().mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return false;
    if (rect) {
        record->update.Subtract(rect->Normalised());
    } else {
        record->update = gfx::Region();
    }
    return true;
}

std::optional<gfx::Rect> GetUpdateRect(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    if (!record || record->update.IsEmpty()) return std::nullopt;
    return record->update.Bounds();
}

bool UpdateWindow(WindowHandle window) {
    if (!IsWindow(window)) return false;
    // Both checks lock and unlock by themselves, so the mutex is free when the procedure runs and
    // calls back.
    if (GetUpdateRect(window) && IsRedrawOn(window)) (void)DispatchMessage(Message{window, WM_PAINT, 0, 0});
    return true;
}

PaintInfo BeginPaint(WindowHandle window) {
    PaintInfo info;
    // Fetched before locking: GetWindowSurface takes the same non-recursive mutex.
    info.surface = GetWindowSurface(window);
    Lock lock(State().mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return {};
    info.rect = record->update.Bounds();
    record->update = gfx::Region();
    return info;
}

}  // namespace plat::win
