/*
 * Implements the window tree: creating, destroying, finding, moving, showing and scrolling
 * windows. Public functions take the state mutex themselves, so they must not be called with it
 * held; the helpers that use records expect it held. Procedures and the watcher run with the mutex
 * released and may destroy any window, so records are looked up again after such calls. Top-level
 * windows own the pixels, and children draw on them at an offset.
 */
#include <algorithm>
#include <exception>
#include <iterator>

#include "platform/util/word_packing.h"
#include "platform/win/window_find.h"
#include "platform/win/window_state.h"
#include "platform/win/windows.h"

namespace plat::win {

namespace {

using Lock = std::unique_lock<std::mutex>;

// Sides of zero pass. The upper limit also ensures that the sides fit the int32_t casts made when
// pixels are created.
bool SizeAcceptable(const gfx::Rect& rect) {
    return rect.Width() >= 0 && rect.Height() >= 0 && rect.Width() <= gfx::kMaxSurfaceSide &&
           rect.Height() <= gfx::kMaxSurfaceSide;
}

// Pixels for a top-level window of the rect's size; none for an empty one.
std::unique_ptr<gfx::PixelSurface> PixelsFor(const gfx::Rect& rect) {
    return gfx::PixelSurface::Create(
        gfx::Size{static_cast<int32_t>(rect.Width()), static_cast<int32_t>(rect.Height())}, gfx::kWhite);
}

// The window and its descendants not yet being destroyed, children before their parents.
void CollectPostOrder(WindowHandle window, std::vector<WindowHandle>& out) {
    const WindowRecord* record = FindWindowRecord(window);
    // A window already marked is skipped with its whole subtree, because the destruction that
    // marked it handles those windows.
    if (!record || record->destroying) return;
    // Window 1 with children 2 and 4, where 2 has child 3, gives the order 3, 2, 4, 1.
    for (WindowHandle child : record->children) CollectPostOrder(child, out);
    out.push_back(window);
}

// Removes every trace of a window from the state; the lock is held. Pending messages and timers go
// too, so nothing is delivered later for a handle that no longer exists.
void ForgetWindow(WindowHandle window) {
    auto& state = State();
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return;
    if (WindowRecord* parent = FindWindowRecord(record->parent)) std::erase(parent->children, window);
    state.windows.erase(window);
    std::erase_if(state.timers, [&](const TimerRecord& t) { return t.window == window; });
    std::erase_if(state.queue, [&](const Message& m) { return m.window == window; });
    if (state.focus == window) state.focus = 0;
    if (state.capture == window) state.capture = 0;
    if (state.caret.owner == window) state.caret = CaretState{};
}

// Tells the watcher, if any, about a top-level window, with the lock released: its going only
// when it heard the window made.
void Notify(Lock& lock, WindowEvent event, WindowHandle window) {
    WindowRecord* record = FindWindowRecord(window);
    // This copy keeps the function alive if SetWindowWatcher replaces it during the call.
    const std::shared_ptr<const WindowWatcher> watcher = State().watcher;
    if (!watcher || !record || record->parent) return;
    // Set before the lock is released, so that a window destroyed from inside the callback still
    // has its going reported.
    if (event == WindowEvent::kCreated) record->announced = true;
    else if (!record->announced) return;
    lock.unlock();
    (*watcher)(event, window);
    lock.lock();
}

}  // namespace

void SetWindowWatcher(WindowWatcher watcher) {
    Lock lock(State().mutex);
    // An empty function removes the watcher.
    State().watcher = watcher ? std::make_shared<const WindowWatcher>(std::move(watcher)) : nullptr;
}

WindowHandle CreateWindow(const WindowDescription& description) {
    Lock lock(State().mutex);
    auto& state = State();
    const WindowRecord* parent = description.parent ? FindWindowRecord(description.parent) : nullptr;
    // A parent under destruction takes no new children: its post-order list is already fixed, so a
    // late child would be left behind.
    if (description.parent && (!parent || parent->destroying)) return 0;
    if (!SizeAcceptable(description.rect)) return 0;
    WindowRecord record;
    record.parent = description.parent;
    record.rect = description.rect;
    record.visible = description.visible;
    if (description.proc) record.proc = std::make_shared<const WindowProc>(description.proc);
    record.className = description.className;
    record.id = description.id;
    record.style = description.style;
    record.text = description.text;
    if (!description.parent && !description.rect.IsEmpty()) {
        record.pixels = PixelsFor(description.rect);
        if (!record.pixels) return 0;
    }
    const WindowHandle handle = state.nextHandle++;
    // The record is in the tree before WM_CREATE is sent, so the procedure can already use its
    // handle with the other functions.
    state.windows.emplace(handle, std::move(record));
    // A new child goes to the back of the list, below its siblings, as the front is the top.
    if (description.parent) FindWindowRecord(description.parent)->children.push_back(handle);
    if (CallProc(lock, Message{handle, WM_CREATE, 0, 0}) == -1) {
        // DestroyWindow locks for itself. The refused window still gets WM_DESTROY and
        // WM_NCDESTROY, but the watcher hears nothing because the window was never announced.
        lock.unlock();
        (void)DestroyWindow(handle);
        return 0;
    }
    // WM_CREATE may have destroyed, hidden or shown the window, so its present state counts, not
    // the description's.
    if (WindowRecord* created = FindWindowRecord(handle); created && created->visible)
        created->update = gfx::Region(ClientRectOf(*created));
    Notify(lock, WindowEvent::kCreated, handle);
    // The watcher too may have destroyed the window; the caller then gets 0 rather than a dead
    // handle.
    return FindWindowRecord(handle) ? handle : 0;
}

bool DestroyWindow(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    // A nested call for a window already on its way out returns false, so its messages are not
    // sent twice.
    if (!record || record->destroying) return false;
    Notify(lock, WindowEvent::kDestroying, window);
    // The watcher may have destroyed the window itself.
    record = FindWindowRecord(window);
    if (!record || record->destroying) return false;
    std::vector<WindowHandle> order;
    CollectPostOrder(window, order);
    // Marked only once the whole order is known, so that a failing collection leaves none
    // marked for a destruction that never comes.
    for (WindowHandle h : order) FindWindowRecord(h)->destroying = true;
    // A procedure that throws does not keep the windows after it alive; its exception goes on
    // once every window is gone.
    std::exception_ptr failure;
    for (WindowHandle h : order) {
        // Each window gets both messages before the next one's turn, so a parent sees WM_DESTROY
        // only after its children are gone.
        for (const uint32_t message : {WM_DESTROY, WM_NCDESTROY}) {
            try {
                CallProc(lock, Message{h, message, 0, 0});
            } catch (...) {
                // Only the first exception is kept. CallProc has locked again by the time it
                // arrives here, so the loop goes on with the mutex held.
                if (!failure) failure = std::current_exception();
            }
        }
        // The record stays until both messages are answered, so the procedure can still ask for
        // its window's text, parent or id.
        ForgetWindow(h);
    }
    if (failure) std::rethrow_exception(failure);
    return true;
}

bool IsWindow(WindowHandle window) {
    Lock lock(State().mutex);
    return FindWindowRecord(window) != nullptr;
}

WindowHandle GetParent(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    // 0 stands both for a top-level window and for an unknown one.
    return record ? record->parent : 0;
}

std::vector<WindowHandle> GetChildren(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    return record ? record->children : std::vector<WindowHandle>{};
}

namespace {

// The sibling n places from window in its parent's order (negative: above); 0 when none.
WindowHandle SiblingOf(WindowHandle window, int step) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    const WindowRecord* parent = record ? FindWindowRecord(record->parent) : nullptr;
    // Top-level windows have no parent record, so they have no siblings here.
    if (!parent) return 0;
    const auto& siblings = parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), window) - siblings.begin();
    // Signed arithmetic lets a step above the first sibling go negative and be refused. With
    // siblings {5, 7, 9}, window 7 and step 1 give index 2, window 9; window 5 and step -1 give
    // index -1, so 0.
    const auto wanted = at + step;
    return wanted >= 0 && wanted < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<size_t>(wanted)] : 0;
}

}  // namespace

WindowHandle GetTopChild(WindowHandle parent) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(parent);
    return record && !record->children.empty() ? record->children.front() : 0;
}

WindowHandle GetNextSibling(WindowHandle window) { return SiblingOf(window, 1); }

bool BringWindowToTop(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    WindowRecord* parent = record ? FindWindowRecord(record->parent) : nullptr;
    if (!parent) return false;
    auto& siblings = parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end()) return false;
    // Moves one entry to the front and keeps the order of the others: {5, 7, 9} with 9 raised
    // becomes {9, 5, 7}.
    std::rotate(siblings.begin(), at, std::next(at));
    return true;
}

WindowHandle GetPrevSibling(WindowHandle window) { return SiblingOf(window, -1); }

bool IsChild(WindowHandle parent, WindowHandle window) {
    Lock lock(State().mutex);
    // Without this, 0 would match the parent field of a top-level window and make every window a
    // child of 0.
    if (!parent) return false;
    // The comparison starts with the window's parent, so a window is not its own child, while
    // descendants at any depth count.
    for (const WindowRecord* record = FindWindowRecord(window); record; record = FindWindowRecord(record->parent))
        if (record->parent == parent) return true;
    return false;
}

WindowHandle GetDlgItem(WindowHandle parent, int32_t id) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(parent);
    if (!record) return 0;
    // Direct children only; when ids repeat, the topmost wins. A listed child has a record, since
    // ForgetWindow removes the list entry and the record under one lock.
    for (WindowHandle child : record->children)
        if (FindWindowRecord(child)->id == id) return child;
    return 0;
}

std::u16string GetWindowText(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    return record ? record->text : std::u16string();
}

std::u16string GetClassName(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    return record ? record->className : std::u16string();
}

WindowHandle FindWindow(std::u16string_view className) {
    Lock lock(State().mutex);
    // The map runs in ascending handle order and handles are given out counting up, so the first
    // match is the oldest window.
    for (const auto& [handle, record] : State().windows) {
        if (record.parent == 0 && !record.destroying && record.className == className) return handle;
    }
    return 0;
}

WindowHandle ChildWindowFromPoint(WindowHandle parent, gfx::Point point) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(parent);
    if (!record) return 0;
    // Children are tried from the top down, so where two overlap the upper one is found. The point
    // is in the parent's client coordinates.
    for (WindowHandle child : record->children) {
        const WindowRecord* found = FindWindowRecord(child);
        if (!found || !found->visible) continue;
        const gfx::Rect& r = found->rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return child;
    }
    return 0;
}

int32_t GetDlgCtrlID(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    return record ? record->id : 0;
}

uint32_t GetWindowStyle(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    return record ? record->style : 0;
}

intptr_t DefaultWindowProc(const Message& message) {
    // The answer 0 to everything else also accepts WM_CREATE, which only -1 refuses.
    if (message.message != WM_SETREDRAW) return 0;
    Lock lock(State().mutex);
    if (WindowRecord* record = FindWindowRecord(message.window)) record->redraw = message.wParam != 0;
    return 0;
}

bool IsRedrawOn(WindowHandle window) {
    Lock lock(State().mutex);
    // The record is checked first because RedrawOnLocked answers true for an unknown window.
    return FindWindowRecord(window) && RedrawOnLocked(window);
}

std::optional<gfx::Rect> GetWindowRect(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    if (!record) return std::nullopt;
    return record->rect;
}

std::optional<gfx::Point> ClientToScreen(WindowHandle window, gfx::Point point) {
    Lock lock(State().mutex);
    if (!FindWindowRecord(window)) return std::nullopt;
    // Each window's rectangle lies in its parent's client coordinates; a top-level one on the screen.
    for (const WindowRecord* record = FindWindowRecord(window); record != nullptr;
         record = record->parent ? FindWindowRecord(record->parent) : nullptr) {
        // Point (1, 2) in a child at (10, 20) of a top-level window at (100, 50) becomes (11, 22),
        // then (111, 72).
        point.x += record->rect.left;
        point.y += record->rect.top;
    }
    return point;
}

std::optional<gfx::Point> ScreenToClient(WindowHandle window, gfx::Point point) {
    // The screen position of the client origin is all that is needed: with an origin of (110, 70),
    // screen point (111, 72) maps back to (1, 2).
    const std::optional<gfx::Point> origin = ClientToScreen(window, gfx::Point{});
    if (!origin) return std::nullopt;
    return gfx::Point{point.x - origin->x, point.y - origin->y};
}

std::optional<gfx::Rect> GetClientRect(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    if (!record) return std::nullopt;
    return ClientRectOf(*record);
}

bool MoveWindow(WindowHandle window, const gfx::Rect& rect) {
    Lock lock(State().mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record || !SizeAcceptable(rect)) return false;
    const gfx::Rect old = record->rect;
    const bool resized = old.Width() != rect.Width() || old.Height() != rect.Height();
    if (!record->parent && resized) {
        std::unique_ptr<gfx::PixelSurface> pixels;
        // The new pixels are made before anything is changed, so a failure leaves the window as it
        // was. Old contents are not carried over; a move without a change of size keeps them.
        if (!rect.IsEmpty() && !(pixels = PixelsFor(rect))) return false;
        record->pixels = std::move(pixels);
    }
    record->rect = rect;
    record->update = gfx::Region(ClientRectOf(*record));
    // The lock is released during this call, so the code below uses only the parameters and local
    // copies, not the record. If the procedure destroys the window, the WM_SIZE call finds no
    // record and does nothing.
    if (old.left != rect.left || old.top != rect.top)
        CallProc(lock, Message{window, WM_MOVE, 0, JoinHalves(rect.left, rect.top)});
    if (resized) CallProc(lock, Message{window, WM_SIZE, 0, JoinHalves(rect.Width(), rect.Height())});
    return true;
}

bool ShowWindow(WindowHandle window, bool show) {
    Lock lock(State().mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return false;
    // No message is sent when the state does not change.
    if (record->visible == show) return true;
    record->visible = show;
    if (show) record->update = gfx::Region(ClientRectOf(*record));
    CallProc(lock, Message{window, WM_SHOWWINDOW, show ? 1u : 0u, 0});
    return true;
}

bool IsWindowVisible(WindowHandle window) {
    Lock lock(State().mutex);
    for (const WindowRecord* record = FindWindowRecord(window); record; record = FindWindowRecord(record->parent)) {
        if (!record->visible) return false;
        // Reaching a top-level window with every level visible is the one way to true; an unknown
        // window falls out of the loop to false.
        if (!record->parent) return true;
    }
    return false;
}

gfx::SurfaceView GetWindowSurface(WindowHandle window) {
    Lock lock(State().mutex);
    const WindowRecord* record = FindWindowRecord(window);
    if (!record) return {};
    const bool drawing = RedrawOnLocked(window);
    // Walk up to the top-level window, adding offsets and cutting to each ancestor's client.
    gfx::Point offset;
    // Starts as the window's own client area and is moved into each parent's coordinates before
    // being cut there. A 50x50 child at (10, 20) in a 40x40 top-level window ends as (10, 20) to
    // (40, 40), with offset (10, 20).
    gfx::Rect visible = ClientRectOf(*record);
    while (record->parent) {
        offset.x += record->rect.left;
        offset.y += record->rect.top;
        visible = gfx::Rect{visible.left + record->rect.left, visible.top + record->rect.top,
                            visible.right + record->rect.left, visible.bottom + record->rect.top};
        record = FindWindowRecord(record->parent);
        if (!record) return {};
        visible = visible.Intersect(ClientRectOf(*record));
    }
    if (!record->pixels) return {};
    // With drawing off the surface is still returned, but with empty bounds, so callers can tell
    // this from a window without pixels.
    return gfx::SurfaceView{record->pixels.get(), offset, visible.IsEmpty() || !drawing ? gfx::Rect{} : visible};
}

bool ScrollWindow(WindowHandle window, int32_t dx, int32_t dy) {
    // Beyond a surface's side everything is uncovered anyway; the clamp keeps sums in range.
    dx = std::clamp(dx, -gfx::kMaxSurfaceSide, gfx::kMaxSurfaceSide);
    dy = std::clamp(dy, -gfx::kMaxSurfaceSide, gfx::kMaxSurfaceSide);
    // Taken before the lock, which GetWindowSurface acquires itself.
    const gfx::SurfaceView view = GetWindowSurface(window);
    Lock lock(State().mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return false;
    const gfx::Rect client = ClientRectOf(*record);
    if (view.surface && !view.bounds.IsEmpty()) view.surface->Scroll(view.bounds, dx, dy);
    if (!RedrawOnLocked(window)) return true;
    // What moved out of view is gone; what came into view needs painting, and so does any
    // part of the old update region, at its new place.
    gfx::Region uncovered(client);
    // For a 100x50 client and dx 10, the moved area is (10, 0) to (110, 50), which leaves the
    // strip (0, 0) to (10, 50) uncovered.
    uncovered.Subtract(gfx::Rect{client.left + dx, client.top + dy, client.right + dx, client.bottom + dy});
    // The old region is shifted before the uncovered parts are added; the other way round those
    // parts would be shifted as well.
    record->update.Offset(dx, dy);
    record->update.IntersectWith(client);
    for (const gfx::Rect& r : uncovered.Rectangles()) record->update.Unite(r);
    return true;
}

std::optional<gfx::Rect> ScrollDC(WindowHandle window, int32_t dx, int32_t dy, const gfx::Rect& rect) {
    dx = std::clamp(dx, -gfx::kMaxSurfaceSide, gfx::kMaxSurfaceSide);
    dy = std::clamp(dy, -gfx::kMaxSurfaceSide, gfx::kMaxSurfaceSide);
    // An unknown window gives no value, while a known one with nothing to scroll gives an empty
    // rectangle.
    if (!IsWindow(window)) return std::nullopt;
    const gfx::SurfaceView view = GetWindowSurface(window);
    // The part of the rectangle that is on the pixels, in client coordinates.
    gfx::Rect area;
    if (view.surface && !view.bounds.IsEmpty()) {
        // The view's bounds are in top-level pixels; subtracting the offset brings them into
        // client coordinates, and the Scroll call below adds it back.
        const gfx::Rect visible{view.bounds.left - view.offset.x, view.bounds.top - view.offset.y,
                                view.bounds.right - view.offset.x, view.bounds.bottom - view.offset.y};
        area = rect.Normalised().Intersect(visible);
    }
    if (area.IsEmpty()) return gfx::Rect{};
    view.surface->Scroll({area.left + view.offset.x, area.top + view.offset.y, area.right + view.offset.x,
                          area.bottom + view.offset.y},
                         dx, dy);
    // A diagonal scroll uncovers an L shape, which one rectangle cannot describe exactly, so the
    // whole area is returned.
    if (dx != 0 && dy != 0) return area;
    gfx::Rect uncovered = area;
    // For an area from 0 to 100, dx 10 leaves 0 to 10 uncovered; dx 150 is capped at the area's
    // right edge, so all of it is.
    if (dx > 0) uncovered.right = std::min(area.right, area.left + dx);
    if (dx < 0) uncovered.left = std::max(area.left, area.right + dx);
    if (dy > 0) uncovered.bottom = std::min(area.bottom, area.top + dy);
    if (dy < 0) uncovered.top = std::max(area.top, area.bottom + dy);
    if (dx == 0 && dy == 0) return gfx::Rect{};
    return uncovered;
}

void ResetWindows() {
    std::vector<WindowHandle> topLevel;
    {
        Lock lock(State().mutex);
        // Handles are gathered first because DestroyWindow needs the lock and erases from this
        // map. Children need no entry, as they go with their top-level window.
        for (const auto& [handle, record] : State().windows)
            if (!record.parent) topLevel.push_back(handle);
    }
    for (WindowHandle h : topLevel) (void)DestroyWindow(h);
    Lock lock(State().mutex);
    auto& state = State();
    // Cleared after the destruction, so whatever procedures posted or set while their windows went
    // is dropped too. The handle counter is left alone, so old handles are not given out again.
    state.queue.clear();
    state.timers.clear();
    state.focus = state.capture = 0;
    state.caret = CaretState{};
    state.quitPosted = false;
}

}  // namespace plat::win
