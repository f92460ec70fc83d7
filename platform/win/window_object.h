#pragma once
// Window objects: a C++ object bound to one window, answering its messages through a virtual
// procedure. The object lives apart from the window: destroying the object destroys a window
// that still exists, and after the window's last message (WM_NCDESTROY) the object is told
// through OnFinalRelease, where an object that owns itself (a child window's object) deletes
// itself. Objects, their procedures and FromHandle belong to the thread that runs the windows;
// other threads only post to the windows.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat::win {

constexpr uint32_t kStyleChild = 0x40000000;
constexpr uint32_t kStyleVisible = 0x10000000;
constexpr uint32_t kStyleClipChildren = 0x02000000;
constexpr uint32_t kStylePopup = 0x80000000;
constexpr uint32_t kStyleClipSiblings = 0x04000000;
constexpr uint32_t kStyleBorder = 0x00800000;

class WindowObject {
public:
    WindowObject() = default;
    // Destroys the window when it still exists (or leaves it to a destruction already under way):
    // from here on its messages reach the default procedure and FromHandle no longer finds the
    // object (a class whose procedure must see WM_DESTROY calls
    // DestroyWindowObject in its own destructor).
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // Creates the window and binds it to this object; WM_CREATE already reaches WindowProc.
    // The window is shown when style has kStyleVisible; id is its control id. False when the
    // object already has a window, or the window is refused (unknown parent, bad size, or -1
    // answered to WM_CREATE).
    [[nodiscard]] bool CreateWindowObject(std::u16string_view className, uint32_t style, const gfx::Rect& rect,
                                          WindowHandle parent, int32_t id);
    // Destroys the window (its children first); false when there is none.
    bool DestroyWindowObject();
    // The window; 0 before creation and after destruction.
    WindowHandle GetHandle() const { return handle_; }
    // The window's control id; 0 without a window.
    int32_t GetId() const;
    // The object bound to a window; null for a window without one.
    static WindowObject* FromHandle(WindowHandle window);

protected:
    // Answers a message of the window; by default DefaultWindowProc.
    virtual intptr_t WindowProc(const Message& message);
    // Called once the window is gone (after WM_NCDESTROY), the object no longer bound to it; not
    // for a window whose creation was refused, nor from the destructor. When the window goes
    // while one of its own messages is being answered (the procedure destroyed it or an
    // ancestor), the call waits until that outermost message has been answered, so that an
    // object deleting itself here is never deleted under its running procedure.
    virtual void OnFinalRelease() {}

private:
    // The window's messages enter here: binds the handle at the first one, unbinds after the last.
    intptr_t Route(const Message& message);
    // After the window procedure answered, or failed: unbinds after WM_NCDESTROY and calls
    // OnFinalRelease once no message of the object is being answered.
    void EndMessage(const Message& message);

    WindowHandle handle_ = 0;
    // What the window's procedure routes to: this object, null once the object is gone (its
    // messages then reach the default procedure), shared with the procedure.
    std::shared_ptr<WindowObject*> route_;
    bool creating_ = false;    // inside CreateWindowObject: a refusal does not call OnFinalRelease
    int depth_ = 0;            // messages of this object being answered, nested
    bool releasePending_ = false;
};

}  // namespace plat::win
