/*
 * Builds a popup window with four fixed child controls and runs a message loop of its own until a
 * result is set. Create has to succeed before RunModal is called. The dialog's messages reach
 * WindowProc, which takes the cancel command itself and offers the others to OnMessage before the
 * base class. EndDialog destroys nothing: it stores the result and raises a flag that the loop
 * tests between messages.
 */
#include "platform/win/progress_dialog.h"

#include <algorithm>

#include "platform/win/windows.h"

namespace plat::win {

namespace {

// The dialog and its children in pixels (the template's dialog units at two pixels a unit).
constexpr gfx::Rect kDialogRect{0, 0, 326, 222};

struct ChildLayout {
    int32_t id;
    const char16_t* className;
    gfx::Rect rect;
};

constexpr ChildLayout kChildren[] = {
    {kProgressStaticId, u"Static", {26, 34, 148, 50}},
    {kProgressMeterId, u"Meter", {26, 88, 298, 120}},
    {kProgressTextId, u"Edit", {26, 122, 298, 154}},
    {kProgressCancelId, u"Button", {112, 158, 212, 186}},
};

}  // namespace

// Destroyed here rather than left to the base class, so a message sent meanwhile still finds this
// class's WindowProc and members.
ProgressDialog::~ProgressDialog() { DestroyWindowObject(); }

bool ProgressDialog::Create(WindowHandle owner, std::u16string_view caption) {
    caption_ = caption;
    if (!CreateWindowObject(u"#32770", kStylePopup | kStyleBorder, kDialogRect, owner, 0)) return false;
    for (const ChildLayout& child : kChildren) {
        WindowDescription description;
        description.className = child.className;
        description.parent = GetHandle();
        description.rect = child.rect;
        description.proc = &DefaultWindowProc;
        description.id = child.id;
        description.style = kStyleChild | kStyleVisible;
        if (CreateWindow(description) == 0) {
            DestroyWindowObject();
            return false;
        }
    }
    if (!OnCreate()) {
        DestroyWindowObject();
        return false;
    }
    return true;
}

int32_t ProgressDialog::RunModal() {
    static_cast<void>(ShowWindow(GetHandle(), true));
    // Nothing lowers the flag again: after an EndDialog during OnCreate, or on a second RunModal,
    // the loop is skipped and the stored result returned.
    while (!ended_) {
        Message message;
        if (!PeekMessage(message, true)) {
            EndDialog(kProgressCancelled);
            break;
        }
        if (message.message == WM_QUIT) {
            // The application is quitting: the dialog ends, and the quit goes on to the main loop.
            PostQuitMessage(static_cast<int32_t>(message.wParam));
            EndDialog(kProgressCancelled);
            break;
        }
        DispatchMessage(message);
    }
    static_cast<void>(ShowWindow(GetHandle(), false));
    return result_;
}

void ProgressDialog::EndDialog(int32_t result) {
    // The first result stands; a cancel that arrives after EndDialog(1) still leaves 1.
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

void ProgressDialog::SetMeterPosition(int32_t position) { meterPosition_ = std::clamp(position, 0, 100); }

intptr_t ProgressDialog::WindowProc(const Message& message) {
    // Only the low 16 bits carry the control id, so 0x00010002 counts as id 2 as well.
    if (message.message == WM_COMMAND && (message.wParam & 0xFFFF) == static_cast<uintptr_t>(kProgressCancelId)) {
        EndDialog(kProgressCancelled);
        return 0;
    }
    if (OnMessage(message)) return 0;
    return WindowObject::WindowProc(message);
}

}  // namespace plat::win
