#include "platform/win/window_object.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/win/windows.h"

namespace plat::win {

namespace {

// Which object each window is bound to.
struct Bindings {
    std::mutex mutex;
    std::map<WindowHandle, WindowObject*> objects;
};

Bindings& TheBindings() {
    static Bindings bindings;
    return bindings;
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
    destroying_ = true;
    if (!handle_) return;
    // Unbound first: while the window and its children go, nothing finds this half-gone object.
    Bind(handle_, nullptr);
    (void)DestroyWindow(handle_);
}

bool WindowObject::CreateWindowObject(std::u16string_view className, uint32_t style, const gfx::Rect& rect,
                                      WindowHandle parent, int32_t id) {
    if (handle_ || creating_) return false;
    creating_ = true;
    const WindowHandle created = CreateWindow(WindowDescription{std::u16string(className), parent, rect,
                                                                (style & kStyleVisible) != 0,
                                                                [this](const Message& m) { return Route(m); }, id,
                                                                style});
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
    const intptr_t result = destroying_ ? DefaultWindowProc(message) : WindowProc(message);
    --depth_;
    if (message.message == WM_NCDESTROY) {
        Bind(handle_, nullptr);
        handle_ = 0;
        // A refused creation leaves the object to its creator; a destructor is already running.
        releasePending_ = !creating_ && !destroying_;
    }
    // The last thing touching the object: OnFinalRelease may delete it.
    if (depth_ == 0 && std::exchange(releasePending_, false)) OnFinalRelease();
    return result;
}

}  // namespace plat::win
