#include "platform/win/window_object.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/util/process_wide.h"
#include "platform/win/windows.h"

namespace plat::win {

namespace {

// Which object each window is bound to.
struct Bindings {
    std::mutex mutex;
    std::map<WindowHandle, WindowObject*> objects;
};

Bindings& TheBindings() {
    static plat::ProcessWide<Bindings> bindings;
    return *bindings;
}

void Bind(WindowHandle window, WindowObject* object) {
    std::lock_guard lock(TheBindings().mutex);
    if (object) {
        TheBindings().objects[window] = object;
    } else {
        TheBindings().objects.erase(window);
    }
}

}  // namespace

WindowObject::~WindowObject() {
    // Cut off first: while the window and its children go, nothing reaches this half-gone object.
    if (route_) *route_ = nullptr;
    if (!handle_) return;
    Bind(handle_, nullptr);
    (void)DestroyWindow(handle_);
}

bool WindowObject::CreateWindowObject(std::u16string_view className, uint32_t style, const gfx::Rect& rect,
                                      WindowHandle parent, int32_t id) {
    if (handle_ || creating_) return false;
    creating_ = true;
    route_ = std::make_shared<WindowObject*>(this);
    const auto proc = [route = route_](const Message& m) { return *route ? (*route)->Route(m) : DefaultWindowProc(m); };
    const WindowHandle created = CreateWindow(
        WindowDescription{std::u16string(className), parent, rect, (style & kStyleVisible) != 0, proc, id, style});
    creating_ = false;
    if (!created) {
        if (handle_) Bind(handle_, nullptr);
        handle_ = 0;
        return false;
    }
    return true;
}

bool WindowObject::DestroyWindowObject() { return handle_ && DestroyWindow(handle_); }

int32_t WindowObject::GetId() const { return handle_ ? GetDlgCtrlID(handle_) : 0; }

WindowObject* WindowObject::FromHandle(WindowHandle window) {
    std::lock_guard lock(TheBindings().mutex);
    const auto it = TheBindings().objects.find(window);
    return it == TheBindings().objects.end() ? nullptr : it->second;
}

intptr_t WindowObject::WindowProc(const Message& message) { return DefaultWindowProc(message); }

intptr_t WindowObject::Route(const Message& message) {
    if (!handle_) {
        handle_ = message.window;
        Bind(handle_, this);
    }
    ++depth_;
    intptr_t result = 0;
    try {
        result = WindowProc(message);
    } catch (...) {
        EndMessage(message);  // a message that fails still ends: the object is not left bound
        throw;
    }
    EndMessage(message);
    return result;
}

void WindowObject::EndMessage(const Message& message) {
    --depth_;
    if (message.message == WM_NCDESTROY) {
        Bind(handle_, nullptr);
        handle_ = 0;
        *route_ = nullptr;
        // A refused creation leaves the object to its creator.
        releasePending_ = !creating_;
    }
    // The last thing touching the object: OnFinalRelease may delete it.
    if (depth_ == 0 && std::exchange(releasePending_, false)) OnFinalRelease();
}

}  // namespace plat::win
