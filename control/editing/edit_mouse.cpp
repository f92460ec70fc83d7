/*
 * Turns raw button events into records of presses, double and triple clicks and drags, and decides
 * what a captured mouse move does. TrackButton feeds the records; TrackMouseMove reads the drag
 * flag from them and sends the move to the drag tracker, the mouse selection, auto-scroll or the
 * view's own handling. The system capture is shared through bits and given back once the last bit
 * is cleared. A command for the next click is kept by SetPendingClick or KeepPointerAnswer and
 * used up by RunPendingCommand; while a drag tracker exists, neither of the first two changes
 * anything.
 */
#include "control/editing/edit_mouse.h"

#include <new>
#include <utility>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace win = plat::win;

// The system's double-click rectangle centred on a point.
plat::gfx::Rect ClickRectAround(plat::gfx::Point centre) {
    // With a width of 4 and a centre at x = 100 the rectangle runs from 98 to 102, and RectHolds
    // takes 98 to 101 because the right and bottom edges are exclusive.
    const int32_t width = win::GetSystemMetrics(win::SM_CXDOUBLECLK);
    const int32_t height = win::GetSystemMetrics(win::SM_CYDOUBLECLK);
    const int32_t left = centre.x - width / 2;
    const int32_t top = centre.y - height / 2;
    return plat::gfx::Rect{left, top, left + width, top + height};
}

bool RectHolds(const plat::gfx::Rect& rect, plat::gfx::Point point) {
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

// The message of a forwarded kind 1-7; 0 for any other kind.
uint32_t MessageOfKind(int32_t kind) {
    switch (kind) {
        case 1: return win::WM_LBUTTONDOWN;
        case 2: return win::WM_LBUTTONDBLCLK;
        case 3: return win::WM_LBUTTONUP;
        case 4: return win::WM_RBUTTONDOWN;
        case 5: return win::WM_RBUTTONDBLCLK;
        case 6: return win::WM_RBUTTONUP;
        case 7: return win::WM_MOUSEMOVE;
        default: return 0;
    }
}

// The band along the sheet's edge in which a drag scrolls the sheet.
constexpr int32_t kEdgeBand = 11;
// Control function mode 10, in which a held left button drags and scrolls as well.
constexpr int32_t kDragScrollFunctionMode = 10;
// Control function mode 2 (ruled lines), whose sheet follows a selection move too.
constexpr int32_t kRuledLineFunctionMode = 2;
// Auto-scroll stepping by pages (a horizontal page view showing one page side by side).
constexpr int32_t kScrollByPages = 8;
// Covers bits 1, 2 and 4, so clearing with it ends the capture whichever of them were set.
constexpr uint32_t kAllCaptureBits = 7;

}  // namespace

CEditMouse::CEditMouse(CEditPublic& root, CEditCaret& caret)
    : root_(root), caret_(caret) {
    ResetButtons();
}

CEditMouse::~CEditMouse() = default;

// Resets the button records and the stored deferred click. The capture bits and the drag tracker
// are not touched here.
void CEditMouse::ResetButtons() {
    buttons_ = {};
    lastPoint_ = {};
    pendingClick_ = false;
    dragPending_ = false;
    pendingKind_ = 0;
    pendingKey_ = {};
    pendingStart_ = CTextPos();
    pendingCurrent_ = CTextPos();
}

CButtonRecord& CEditMouse::GetButtonRecord(int32_t n) {
    return n == 2 || n == 3 ? buttons_[static_cast<size_t>(n - 1)] : buttons_[0];
}

plat::gfx::Rect CEditMouse::GetClickRect(int32_t n) {
    return ClickRectAround(GetButtonRecord(n).pressPoint);
}

// The record's bits differ from the message's: message keys 12 (Shift 4, Control 8) become flags 3
// (Shift 1, Control 2), and 7 when Alt is down too. The message bits read here don't carry Alt, so
// it comes from the key state, whose sign bit means pressed.
void CEditMouse::StoreKeyFlags(uint32_t messageKeys, CButtonRecord& record) {
    uint32_t flags = 0;
    if (messageKeys & mouse_keys::kMessageControl) flags |= mouse_keys::kControl;
    if (messageKeys & mouse_keys::kMessageShift) flags |= mouse_keys::kShift;
    if (win::GetKeyState(win::VK_MENU) < 0) flags |= mouse_keys::kAlt;
    record.keyFlags = flags;
}

// A move updates all three buttons and ignores n; the other kinds change only the record of button
// n. A press fills in the place, time and window that later moves and presses are measured
// against.
void CEditMouse::TrackButton(int32_t n, int32_t kind, plat::win::WindowHandle window, plat::gfx::Point point,
                             uint32_t messageKeys) {
    lastPoint_ = point;
    const uint32_t now = win::GetTickCount();
    if (kind == mouse_event::kMove) {
        for (int32_t b = 1; b <= 3; ++b) {
            CButtonRecord& record = GetButtonRecord(b);
            if (record.state == button_state::kUp) continue;
            // The window that took the press is gone, so its release can no longer arrive there. A
            // release is recorded here instead, or the button would stay down.
            if (!win::IsWindow(record.window)) {
                TrackButton(b, mouse_event::kRelease, window, point, messageKeys);
            } else if (!record.dragging && !RectHolds(ClickRectAround(record.pressPoint), point)) {
                // Once set, the flag stays until the release, even if the pointer comes back into
                // the click rectangle.
                record.dragging = true;
            }
        }
        return;
    }
    CButtonRecord& record = GetButtonRecord(n);
    if (kind == mouse_event::kPress || kind == mouse_event::kDoubleClick) {
        if (kind == mouse_event::kPress) {
            // Read before it is cleared below: it tells whether the click before this press was a
            // double click.
            const int32_t released = record.stateAtRelease;
            record.state = button_state::kPressed;
            // A press soon after a double click, near it and without a drag, is a triple click.
            if (released == button_state::kDoubleClicked && !record.dragging &&
                RectHolds(ClickRectAround(record.pressPoint), point) &&
                now - record.pressTime - record.timeAllowance <= win::GetDoubleClickTime()) {
                record.state = button_state::kTripleClicked;
            }
        } else {
            record.state = button_state::kDoubleClicked;
        }
        record.stateAtRelease = button_state::kUp;
        record.pressPoint = point;
        record.pressTime = now;
        record.window = window;
        record.timeAllowance = 0;
        StoreKeyFlags(messageKeys, record);
        return;
    }
    // Keeps what the button was for the next press to test. After a triple click this is
    // kTripleClicked, so a fourth quick press counts as a plain one.
    record.stateAtRelease = record.state;
    record.state = button_state::kUp;
    record.dragging = false;
    record.window = 0;
    StoreKeyFlags(messageKeys, record);
}

void CEditMouse::BeginMouseCapture(plat::win::WindowHandle window, uint32_t bits) {
    win::SetCapture(window);
    captureWindow_ = window;
    captureBits_ |= bits;
}

// With bits 5 held, clearing 1 leaves 4 and the capture stays; clearing 4 as well releases it.
void CEditMouse::ReleaseCaptureFor(uint32_t bits) {
    captureBits_ &= ~bits;
    if (captureBits_ != 0 || captureWindow_ == 0) return;
    if (win::GetCapture() != captureWindow_) return;
    // The capture is ours: nothing is lost when the system has already dropped it.
    (void)win::ReleaseCapture();
    captureWindow_ = 0;
}

// The release is recorded at the last tracked point with no window and no message keys. A button
// that is down but not dragging is left as it is.
void CEditMouse::CancelDrag(int32_t n) {
    if (!IsDragging(n)) return;
    ReleaseCaptureFor(7);
    TrackButton(n, mouse_event::kRelease, 0, lastPoint_, 0);
}

void CEditMouse::CancelAllDrags() {
    for (int32_t button = 1; button <= 3; ++button) CancelDrag(button);
    // A button pressed without a drag is skipped by CancelDrag, so the bits it may still hold are
    // cleared here.
    ReleaseCaptureFor(captureBits_);
}

int32_t CEditMouse::ForwardMouseMessage(int32_t kind, plat::win::WindowHandle source, plat::gfx::Point point,
                                        uint32_t messageKeys) {
    const uint32_t message = MessageOfKind(kind);
    if (message == 0) return 1;
    const win::WindowHandle control = caret_.GetControl().GetWindow();
    // The two windows have different client origins, so the point goes through screen coordinates.
    // A failed conversion counts as having no target.
    const std::optional<plat::gfx::Point> screen = win::ClientToScreen(source, point);
    const std::optional<plat::gfx::Point> target = screen && control != 0 ? win::ScreenToClient(control, *screen) : std::nullopt;
    // Without a control window to see it, nothing keeps the message from the pane.
    if (!target) return 0;
    forwarded_ = 1;
    // SendMessage returns only after the control's window procedure has handled the message, so a
    // handler that clears the flag has done so before it is read below.
    win::SendMessage(control, message, messageKeys, plat::win::PackPointParam(*target));
    const int32_t result = forwarded_;
    forwarded_ = 0;
    return result;
}

// A deferred click and a kept command are exclusive: storing a click drops the command, and making
// a command turns pendingClick_ off. A null key with pending false just clears both.
void CEditMouse::SetPendingClick(bool pending, int32_t kindChar, CALayoutKey* key, const CTextPos& position) {
    if (tracker_ != nullptr) return;
    pendingCommand_.reset();
    armedField_.reset();
    pendingClick_ = pending;
    if (pending) {
        pendingStart_ = position;
        pendingCurrent_ = position;
        pendingKind_ = kindChar;
        // The key is copied, so the caller's key need not outlive the call.
        pendingKey_ = key != nullptr ? *key : CALayoutKey{};
        return;
    }
    if (key == nullptr) return;
    CVireonControl& control = caret_.GetControl();
    if (kindChar == CPendingClickCommand::kAtCaret) {
        pendingCommand_ = CPendingClickCommand::ForCaret(control, caret_);
    } else if (kindChar == CPendingClickCommand::kOnBox) {
        pendingCommand_ = CPendingClickCommand::ForBox(control, key->Number, key->Extra1);
        // The command was made from these two words first; clearing them earlier would give it
        // zeros.
        key->Number = 0;
        key->Extra1 = 0;
    }
}

int32_t CEditMouse::RunPendingCommand() {
    // Both members are emptied before the command runs, so it runs once and anything kept during
    // the run is not wiped afterwards.
    const std::unique_ptr<CPendingClickCommand> command = std::move(pendingCommand_);
    const std::optional<CTextPos> field = std::exchange(armedField_, std::nullopt);
    if (command == nullptr) return 0;
    // The field's index means something only in its own text, so the caret stays put when it is in
    // another one.
    if (field && field->TextId == caret_.GetTextId()) static_cast<void>(caret_.MoveToCharIndexQuiet(field->CharIndex));
    return command->Run(root_.ControllerSite());
}

void CEditMouse::KeepPointerAnswer(int32_t fieldKind, const CTextPos& field, const std::u16string& target,
                                   const std::u16string& anchor) {
    if (tracker_ != nullptr) return;
    // Drops the previous answer first. It also resets armedField_, so it has to come before the
    // field is stored below.
    SetPendingClick(false, 0, nullptr, CTextPos());
    try {
        if (fieldKind == kButtonField) {
            pendingCommand_ = CPendingClickCommand::ForCaret(caret_.GetControl(), caret_);
            // Set after the command exists, so a failed allocation leaves no field without its
            // command.
            armedField_ = field;
        } else if (fieldKind == kLinkField && !target.empty()) {
            pendingCommand_ = CPendingClickCommand::ForLink(caret_.GetControl(), target, anchor);
        }
    } catch (const std::bad_alloc&) {
        // Nothing can be kept: the click does what a click on the text does.
    }
}

// Routes one captured move. The button records are updated first because the branches below depend
// on the drag flag this very move may set.
int32_t CEditMouse::TrackMouseMove(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys) {
    TrackButton(1, mouse_event::kMove, sheet, point, messageKeys);
    if (dragPending_ && IsDragging(1)) {
        // The press on the selection became its drag, which runs until the button goes up.
        static_cast<void>(DragSelection());
        // DragSelection has run until the button went up, so the release is recorded here, with
        // the left-button bit taken out of the keys.
        ReleaseButton1(sheet, point, messageKeys & ~mouse_keys::kMessageLeftButton);
        return 1;
    }
    const int32_t functionMode = caret_.GetControl().GetFunctionMode();
    const bool dragging = IsDragging(1) || (functionMode == kDragScrollFunctionMode &&
                                            (messageKeys & mouse_keys::kMessageLeftButton) != 0);
    plat::gfx::Rect client;
    if (autoScrollSuppressed_ == 0 && dragging && root_.ViewSite().GetFirstTileSheetRect(client)) {
        // For a sheet from 0 to 500 the inner area is 11 to 488; a pointer at x = 5 is in the edge
        // band, and one at -3 is outside the client area.
        const plat::gfx::Rect inner{client.left + kEdgeBand, client.top + kEdgeBand, client.right - kEdgeBand,
                                    client.bottom - kEdgeBand};
        const int32_t result = RectHolds(inner, point) ? TrackInsideSheet(sheet, point, messageKeys)
                                                       : TrackAtSheetEdge(sheet, point, messageKeys,
                                                                          RectHolds(client, point));
        // A result of -1 means not consumed, and the move goes on to the view's handling below.
        if (result >= 0) return result;
    }
    if (tracker_ == nullptr) root_.ViewSite().HandleCapturedMouseMove(sheet, messageKeys, point);
    return 0;
}

// Back in the inner area, so auto-scroll stops before anything else. A waiting press comes before
// the tracker, and the tracker before the text selection.
int32_t CEditMouse::TrackInsideSheet(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys) {
    IEditViewSite& view = root_.ViewSite();
    IEditControllerSite& controller = root_.ControllerSite();
    view.StopAutoScroll(sheet);
    // The button is released and its capture dropped before the controller completes the press,
    // and the flag is cleared last so this happens once per press.
    if (pressTracking_ != 0) {
        ReleaseButton1(sheet, point, messageKeys);
        controller.CompletePendingPress();
        pressTracking_ = 0;
        return 1;
    }
    if (tracker_ != nullptr) {
        tracker_->MoveTo(tracker_->MapPoint(point));
        return 1;
    }
    if (!controller.HitTestSheetPoint(sheet, point)) return -1;
    const int32_t result = controller.MoveMouseSelection(sheet, point, messageKeys);
    if (caret_.GetControl().GetFunctionMode() == kRuledLineFunctionMode) {
        view.HandleCapturedMouseMove(sheet, messageKeys, point);
    }
    return result;
}

// Scrolls the sheet, unless a frame drag has left the client area, in which case the frames are
// dragged out. Inside the edge band a frame drag scrolls as well.
int32_t CEditMouse::TrackAtSheetEdge(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys,
                                     bool inClient) {
    IEditViewSite& view = root_.ViewSite();
    IEditControllerSite& controller = root_.ControllerSite();
    if (inClient || !caret_.IsFrameStage2or5() || caret_.IsFrameMode4()) {
        const int32_t functionMode = caret_.GetControl().GetFunctionMode();
        // Only the sheet that took the press scrolls. Function mode 10 is exempt, since there a
        // held button counts as a drag without a recorded one.
        if (sheet != GetButtonRecord(1).window && functionMode != kDragScrollFunctionMode) return -1;
        const bool byPages = multiPage_ != 0 && !caret_.IsVerticalWriting() && view.MultiPageNumber() == 1;
        view.StartAutoScroll(sheet, point, byPages ? kScrollByPages : 0);
        return 1;
    }
    // The pointer left the sheet during a frame drag: the frames go on as a drag of their data,
    // which takes the rest of the button's input.
    ReleaseButton1(sheet, point, messageKeys);
    view.StopAutoScroll(sheet);
    controller.DragFramesOut();
    return -1;
}

// The release is recorded before the capture is given back, so the button already reads as up when
// the system reports the capture change.
void CEditMouse::ReleaseButton1(plat::win::WindowHandle sheet, plat::gfx::Point point, uint32_t messageKeys) {
    TrackButton(1, mouse_event::kRelease, sheet, point, messageKeys);
    ReleaseCaptureFor(kAllCaptureBits);
}

// Takes ownership and destroys the previous tracker; passing null ends tracking and lets clicks be
// deferred again.
void CEditMouse::SetTracker(std::unique_ptr<IEditDragTracker> tracker) {
    tracker_ = std::move(tracker);
}

void CEditMouse::NotifyTracker() {
    if (tracker_ != nullptr) tracker_->Notify();
}

// Pairs with NotifyScrollEnd: the tracker takes its feedback down before the view changes and puts
// it back afterwards, so both calls are needed around a change.
void CEditMouse::NotifyScrollStep() {
    if (tracker_ != nullptr) tracker_->OnViewChanging();
}

void CEditMouse::NotifyScrollEnd() {
    if (tracker_ != nullptr) tracker_->OnViewChanged();
}

}  // namespace vlk
