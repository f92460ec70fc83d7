#pragma once
// The host's object of controls ("Host"): CreateControl(ProgID, width, height) makes a control
// through the class registry in a frame window of that size, sites it, activates it in place
// and answers its automation interface; the control's events are printed to the host's output
// ("event NAME(values)"). A control that cannot be made answers Nothing and prints why. The
// controls live as long as this object.

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/clock.h"
#include "platform/win/messages.h"

namespace khost {

class CControlContainer;

class CHostObject : public kelto::CAutomationObject<CHostObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CHostObject(std::ostream& out);
    ~CHostObject() override;

    // CreateControl(progId, width, height) makes a control in a frame of its own beside the
    // earlier ones; a control that held the focus loses it, so input goes to the new control.
    void CreateControl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetControlCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Key(virtual key, shift state: 1 Shift, 2 Ctrl, 4 Alt) presses and releases a key as the
    // keyboard would, the modifiers held meanwhile: key down (system key down with Alt) and key up
    // go to the focus window (the last control's window when the focus lies outside every
    // control) through its control's message filter, and to the window when the filter lets them
    // pass; what they posted is then answered. 1 when the filter consumed the key down, 0 when
    // the window got it, -1 without a control.
    void Key(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Type(text) types the text as a burst of keystrokes: each UTF-16 unit's key down (letters
    // and digits have a key of their own; other units come as a character alone), its character
    // message and its key up are all queued for the focus window first, then a message loop
    // hands them on through the control's message filter. The count of units typed, -1 without
    // a control.
    void Type(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Mouse(kind, x, y[, keys[, control]]) gives the left button's press (kind 1), double click
    // (2), move (4) or release (any other kind), the right button's press (11), double click (12)
    // or release (10), the middle button's press (31), release (30) or a move with it held (34),
    // or one notch of the wheel away from the user (20) or toward the user (21), at the client
    // point (x, y) of the active pane of the focus control, or of control number `control` (1 the
    // first made), with the modifier keys held (1 Shift, 2 Ctrl, 4 Alt): the message goes to the
    // window that holds the mouse capture, else to that pane (a wheel message to the control's
    // window), through its control's message filter as a message loop hands it on, and the
    // pointer stands at that point afterwards. 1 when the filter consumed it, 0 when the window
    // got it, -1 without a control or a pane.
    void Mouse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ControlMouse(kind, x, y[, keys[, control]]) gives a mouse message of the kinds of Mouse at
    // the client point (x, y) of the control's own window rather than of its pane, as a child
    // window relays it or a point between the panes gets it. 1 when the filter consumed it, 0
    // when the window got it, -1 without a control or a window.
    void ControlMouse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // WindowMouse(kind, x, y[, keys[, control]]) gives a mouse message of the kinds of Mouse at
    // the client point (x, y) of the control's own window to the window the pointer is over
    // there (the deepest visible child holding the point, as the system finds it: a scroll bar
    // of a ruler, a pane), or to the window that holds the mouse capture. 1 when the filter
    // consumed it, 0 when the window got it, -1 without a control or a window.
    void WindowMouse(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DropFiles(x, y, name[, control]) drops a file from the shell at the client point (x, y) of
    // the control's own window: the deepest window there that takes dropped files gets it (a
    // sheet, or the control's window). 1 when a window took it, 0 when none did, -1 without a
    // control or a window.
    void DropFiles(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SheetView([control]) answers the active sheet of the focus control, or of control number
    // `control`, as "x, y, scale": its scroll position in pixels and its scale per mille; "" without
    // a sheet.
    void SheetView(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SheetPixels(left, top, right, bottom[, control]) answers the pixels of that client
    // rectangle of the active sheet of the focus control, or of control number `control`, as
    // rows joined by "/", a pixel "#" when it is darker than half grey and "." otherwise; "" without
    // a sheet or for an empty rectangle.
    void SheetPixels(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // WindowPng(file[, control]) writes the focus control's window (or control number
    // `control`'s) as a PNG: True when written. SheetColourCount(left, top, right, bottom,
    // colour[, control]) counts the pixels of that colour (red in the low byte, as RGB gives
    // it) in that client rectangle of the active sheet; 0 without a sheet. In
    // host_window_picture.cpp.
    void WindowPng(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SheetColourCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Tiles([control]) answers the tiles of the focus control, or of control number `control`,
    // in the pane manager's order, and then its shown resize bars, each as "left top right
    // bottom" in the client coordinates of the control's window, joined by ", " (tiles and bars
    // parted by " | "); "" without a control or pane manager.
    void Tiles(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Drag(fromX, fromY, toX, toY[, keys[, toControl[, fromControl[, viaX, viaY]]]]) drags with
    // the left button faster than the window takes the input: the press at (fromX, fromY) of the
    // active pane of control number `fromControl` (1 the first made; default the focus control),
    // a move out of the click rectangle, a move through (viaX, viaY) of the pressed pane when
    // given (a point off the pane leaves it and comes back), a move to (toX, toY) of the active
    // pane of control `toControl` (default the pressed one) and the release there all wait in
    // the queue (sent to the pressed pane, as the press captures the mouse) before a message loop
    // hands them on through their control's filter, the modifier keys held meanwhile. The count
    // of messages queued; -1 without a control or a pane.
    void Drag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Print(path) prints the focus control's document (the last control's when the focus lies
    // outside every control) through its document printer into the PDF file at path. 1 when it
    // printed, 0 when the printer failed, -1 without a control.
    void Print(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // FixClock(year, month, day, hour, minute, second) stops the process's calendar time at that
    // local moment (the time zone UTC; the tick count runs on) for as long as the host lives, so that what a script shows of
    // the date and time is the same on every run. 1, or 0 for a moment that is no date.
    void FixClock(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ShownText([control[, frame]]) answers what the body text of the focus control, or of control
    // number `control` (1 the first made), shows (fields by their results, breaks and tabs as
    // spaces), at most 4096 units; "" without a control. With `frame` (a FrameID), the text of that
    // frame instead; "" for a frame without a text.
    void ShownText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // FieldItems([control]) answers the field items of the body text of the focus control, or of
    // control number `control`, one a line: "position: kind k, attribute 0x..., width w", then for
    // each parameter "; key k value v" and its text in brackets (a control unit as \uXXXX); ""
    // without a control or fields.
    void FieldItems(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // FileText(path) answers the bytes of a file of at most 64 KiB read as code page 932 text
    // (bytes that are not, as '?'), each CR shown as "\r" and each LF as "\n"; "" for a file
    // that cannot be read.
    void FileText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ArrayText(array) answers the elements of an array as a script prints values, each after its
    // index and separated by ", " ("(1) \"A\", (2) \"B\""); "" for a value that is no array.
    void ArrayText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // MemberOut(object, member) calls the object's method with one argument, an empty value
    // passed by reference, and answers what that value holds afterwards (scripts pass values
    // only); the method's result is dropped. Empty when the object is none or has no such member.
    void MemberOut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // StorageTree(path) answers the elements of a compound file, one a line in name order, each
    // with its path inside the file (storages ending with '/', followed by their elements); ""
    // for a file that cannot be read as one.
    void StorageTree(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // StreamBytes(path, stream) answers the first 64 KiB of a stream of a compound file (its
    // path inside the file, parts parted by '/') as hexadecimal bytes, sixteen a line; "" when
    // the file or the stream cannot be read.
    void StreamBytes(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PlayedSounds() answers the sounds the libraries asked to play since the last call, one a
    // line as "<resource> wait loop" with each flag 0 or 1, and forgets them (host_sounds.cpp).
    void PlayedSounds(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetClipboardText(text[, rtf]) puts text on the clipboard as another program would: UTF-16
    // text and its code page 932 form (characters without one as '?'), each ending with a NUL,
    // and when rtf is given and not empty, that RTF in code page 932 as "Rich Text Format" too.
    // 1; 0 while the clipboard is held open.
    void SetClipboardText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetClipboardText() reads the clipboard's text as another program would: the UTF-16 text,
    // else the code page 932 text, up to its first NUL (formats offered for later are rendered by
    // their owner now); empty when there is none.
    void GetClipboardText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetClipboardObject(progId) puts a new object of the registered class on the clipboard as
    // its server's copy would: its storage as "Embed Source" with an "Object Descriptor" of its
    // class and extent, and its picture as a metafile picture. 1; 0 for a class that is not
    // registered or an object that cannot be made, saved or drawn.
    void SetClipboardObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DrawFigure(type, left, top, right, bottom[, control]) draws a figure of the drawing
    // control's type (1 a line, 2 an ellipse, others a rectangle) over that rectangle of the page
    // it shows (hundredths of a millimetre), as the user would in the figure mode of the focus
    // control, or of control number `control`. The figure's number on the page, or -1 outside
    // the figure mode, for a type outside 1-255 or when the control refuses it.
    void DrawFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SelectFigure(number[, control]) selects figure `number` (from 0) of the page the drawing
    // control shows, as a click on it would; the figures selected then (0 outside the figure
    // mode or for a number not there).
    void SelectFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Cursor: the resource id of the mouse cursor shown (the standard cursors' ids, a control's
    // own resource numbers); 0 when none is shown.
    void GetCursor(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // A new control of that ProgID in a frame of that size, its automation interface; null,
    // with the reason printed, when it could not be made. A document window's control
    // (`windowControl`) also passes its events to the system library (window_event_forward.h).
    plat::ComPtr<kelto::CDispatchPart> MakeControl(std::u16string_view progId, int32_t width, int32_t height,
                                                   bool windowControl = false);

private:
    // The container of the control whose window holds the focus, else the last made; null
    // without a control.
    CControlContainer* InputTarget() const;
    // Passes one input message through its control's filter to the window, then answers what
    // the window's queue holds. The filter's result.
    static int32_t Deliver(CControlContainer& container, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The window that input for the container goes to: the focus window when it is the control's
    // window or one of its children, else the control's window; 0 without a window.
    static plat::win::WindowHandle InputWindow(CControlContainer& container);
    // One message as a message loop hands it on: through the control's filter, to the window
    // when the filter lets it pass. The filter's result.
    static int32_t HandOn(CControlContainer& container, const plat::win::Message& message);
    // Control number n (1 the first made); null when there is none.
    CControlContainer* ControlNumbered(int32_t number) const;
    // The container whose control's window is the window or holds it; null for none.
    CControlContainer* ContainerOfWindow(plat::win::WindowHandle window) const;
    // A mouse message at a client point of the container's active pane, to the window that
    // holds the capture (its point converted) or else to the pane; the pointer goes there. None
    // without a pane.
    static std::optional<plat::win::Message> MouseMessageAt(CControlContainer& container, uint32_t message,
                                                            uintptr_t keys, plat::gfx::Point point);
    // A wheel message of `delta` at a client point of the container's active pane, to the
    // control's window with the point on the screen; the pointer goes there. None without a pane.
    static std::optional<plat::win::Message> WheelMessageAt(CControlContainer& container, int32_t delta,
                                                            uintptr_t keys, plat::gfx::Point point);

    std::ostream& out_;
    std::vector<std::unique_ptr<CControlContainer>> controls_;
    std::unique_ptr<plat::Clock> clock_;
    plat::Clock* previousClock_ = nullptr;
};

// Registers a new host object as the global object "Host", printing to `out` (which outlives
// the host's global objects), and as the maker of the controls of the host's windows.
void RegisterHostObject(std::ostream& out);

}  // namespace khost
