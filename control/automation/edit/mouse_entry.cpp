// The pane's left button as the editing controller takes it: the press, release and double
// click by function mode, the activation of the pane pressed in, the conversion of the pane's
// point to the page under it, and the drag steps while the button is held.
#include <cstdint>

#include "control/automation/edit/active_item_press.h"
#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/automation/edit/zoom_frame.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace win = plat::win;

// The pane shows the printed page (screen types: 0 draft, 1 image, 2 print).
constexpr int32_t kPrintScreenType = 2;
constexpr uint32_t kButton1Capture = 1;
constexpr uint32_t kAllCaptureBits = 7;

namespace function_mode {
constexpr int32_t kText = 1;
constexpr int32_t kFrameCreation = 3;
constexpr int32_t kRange = 4;
constexpr int32_t kPoint = 5;
constexpr int32_t kText9 = 9;
constexpr int32_t kEmbeddedKept = 11;
constexpr int32_t kZoom = 12;
constexpr int32_t kRectangle = 13;
constexpr int32_t kFieldEdit = 14;
constexpr int32_t kMode15 = 15;
constexpr int32_t kHiddenCaret = 16;
}  // namespace function_mode

// xvlPointStatusChanged after a press in point mode: 2 with Control, else 1.
constexpr int32_t kPointPressed = 1;
constexpr int32_t kPointPressedWithControl = 2;

// The gestures' key flags (Shift, Control, Alt) of a mouse message's key bits.
uint32_t GestureKeys(uint32_t messageKeys) {
    CButtonRecord record;
    CEditMouse::StoreKeyFlags(messageKeys, record);
    return record.keyFlags;
}

// Button 1 goes to the move-cursor gestures while the caret's move-cursor word is set (on, or
// being left).
bool MoveCursorWordSet(CEditPublic& root) { return root.GetCaret().GetMoveCursorMode() != CEditCaret::kMoveCursorOff; }

bool IsTextSelectionMode(int32_t mode) { return mode == function_mode::kText || mode == function_mode::kText9; }

// The tile that holds a pane window (the tile itself or one of its windows); null for none.
CTileChild* TileOfPane(const CPaneManager& manager, win::WindowHandle pane) {
    for (CTileChild* tile : manager.GetTiles()) {
        if (tile == nullptr || tile->GetHandle() == 0) continue;
        if (tile->GetHandle() == pane || win::IsChild(tile->GetHandle(), pane)) return tile;
    }
    return nullptr;
}

// A draft pane's pages are its panes: the text pane pressed in (the main text or the footnotes)
// becomes its tile's active sheet, so that the point is read in the text it shows.
void MakePressedPaneCurrent(win::WindowHandle pane, plat::gfx::Point point) {
    auto* sheet = dynamic_cast<CADSheetBase*>(win::WindowObject::FromHandle(pane));
    DrawHint hint;
    if (sheet != nullptr && sheet->PageAtPoint(point.x, point.y, hint) != 0) sheet->SetCurrentPage(hint);
}

}  // namespace

CEditMouse::CPagePoint CEditController::PagePointAt(plat::gfx::Point point) const {
    CEditMouse::CPagePoint at;
    int32_t page = -1;
    CALayoutPoint pagePoint;
    if (root_.ViewSite().ClientToPage(point, page, pagePoint) && page >= 0) {
        at.page = page;
        at.point = pagePoint;
    }
    return at;
}

bool CEditController::ActivatePaneOf(win::WindowHandle pane) {
    CVireonControl& control = root_.GetControl();
    CPaneManager* manager = GetPaneManager(&control);
    if (manager == nullptr) return true;
    CTileChild* tile = TileOfPane(*manager, pane);
    if (tile == nullptr || tile == manager->GetActiveTile()) return true;
    switch (control.GetFunctionMode()) {
        case function_mode::kZoom:
            // The zoom frame belongs to the pane it zooms: its mode ends with the pane.
            static_cast<void>(EndObjectMode(root_));
            break;
        case function_mode::kRectangle:
            return false;
        default:
            break;
    }
    control.FireEventValues(event_id::kBeforeDeactivatePane, {});
    static_cast<void>(manager->ActivateTile(tile->GetHandle()));
    control.FireEventValues(event_id::kActivatePane, {});
    return true;
}

int32_t CEditController::LeftButtonDown(win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    mouse.TrackButton(1, mouse_event::kPress, pane, point, keys);
    mouse.BeginMouseCapture(pane, kButton1Capture);
    IEditViewSite& view = root_.ViewSite();
    if (view.ActiveTileScreenType() == kPrintScreenType) return 0;
    view.FinishComposition();
    CVireonControl& control = root_.GetControl();
    if (!ActivatePaneOf(pane)) return 0;
    MakePressedPaneCurrent(pane, point);
    const int32_t mode = control.GetFunctionMode();
    const CEditMouse::CPagePoint at = PagePointAt(point);
    if (MoveCursorWordSet(root_)) return mouse.PressMoveCursor(at);
    if (!at.IsOnLayout()) {
        // Off the pages a press only ends the activity of an active object it is beside.
        if (mode == function_mode::kEmbeddedKept &&
            PressWithActiveItem(control, point, keys) == ActiveItemPress::kDeactivated) {
            static_cast<void>(control.SetFunctionMode(function_mode::kText));
        }
        return 0;
    }
    if (mode == function_mode::kMode15) return 1;
    const uint32_t flags = mouse.GetButtonRecord(1).keyFlags;
    switch (mode) {
        case function_mode::kText:
        case function_mode::kText9: {
            const bool shiftAlone = (flags & (mouse_keys::kShift | mouse_keys::kControl | mouse_keys::kAlt)) ==
                                    mouse_keys::kShift;
            const bool triple = mouse.GetButtonRecord(1).state == button_state::kTripleClicked;
            // A press on the selection waits: it becomes its drag or, released, a plain click.
            if (mode == function_mode::kText && mouse.IsPressOnSelection(at, flags)) return 1;
            if ((flags & mouse_keys::kControl) != 0) {
                // The selection joins the range list and stays.
                static_cast<void>(mouse.FinishRange());
            } else if (!shiftAlone && !triple) {
                mouse.CancelRangeOnClick();
            }
            return mouse.PressInText(at, flags);
        }
        case function_mode::kRange:
            return mouse.PressInRangeMode(at, flags);
        case function_mode::kPoint:
            if (mouse.PlaceCaretAtPoint(at) == 0) {
                control.Beep();
                return 0;
            }
            control.FireEventValues(event_id::kPointStatusChanged,
                                    {(flags & mouse_keys::kControl) != 0 ? kPointPressedWithControl : kPointPressed});
            mouse.ReleaseCaptureFor(kAllCaptureBits);
            mouse.TrackButton(1, mouse_event::kRelease, pane, point, keys);
            return 1;
        case function_mode::kFrameCreation: {
            // The press places the caret and begins the frame being made there.
            const int32_t placed = mouse.PlaceCaretAtPoint(at);
            if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_)) {
                unit->RecordPointerPosition();
                static_cast<void>(unit->BeginCreation(at.point, at.page, true));
            }
            return placed;
        }
        case function_mode::kEmbeddedKept:
            // A press on the active object is its own; one beside it ends its activity.
            if (const ActiveItemPress press = PressWithActiveItem(control, point, keys);
                press == ActiveItemPress::kTaken || press == ActiveItemPress::kInside) {
                return 1;
            }
            [[fallthrough]];
        case function_mode::kFieldEdit:
            // The kept item gives way and the field-edit object finishes as its mode is left.
            static_cast<void>(control.SetFunctionMode(function_mode::kText));
            static_cast<void>(mouse.PlaceCaretAtPoint(at));
            return 1;
        default:
            return IsModeObjectMode(mode) ? PressWithModeObject(mode, at, flags) : mouse.PressInText(at, flags);
    }
}

int32_t CEditController::LeftButtonUp(win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    const bool moved = mouse.IsDragging(1);
    mouse.TrackButton(1, mouse_event::kRelease, pane, point, keys);
    mouse.ReleaseCaptureFor(kAllCaptureBits);
    int32_t result = 0;
    if (MoveCursorWordSet(root_)) {
        mouse.ReleaseMoveCursor();
    } else if (mouse.GetPendingCommand() != nullptr && !moved) {
        result = mouse.RunPendingCommand();
    } else {
        const int32_t mode = root_.GetControl().GetFunctionMode();
        switch (mode) {
            case function_mode::kText:
            case function_mode::kText9:
                mouse.ReleasePendingDrag(PagePointAt(point));
                mouse.ReleaseInText();
                break;
            case function_mode::kRange:
                result = mouse.ReleaseInRangeMode(PagePointAt(point), mouse.GetButtonRecord(1).keyFlags);
                break;
            case function_mode::kMode15:
                result = 1;
                break;
            case function_mode::kFrameCreation:
                result = ReleaseInFrameCreation(PagePointAt(point));
                break;
            default:
                if (IsModeObjectMode(mode)) result = ReleaseWithModeObject(mode, mouse.GetButtonRecord(1).keyFlags);
                break;
        }
    }
    // A deferred click lives from its press to this release.
    mouse.SetPendingClick(false, 0, nullptr, CTextPos());
    return result;
}

int32_t CEditController::LeftButtonDoubleClick(win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    mouse.TrackButton(1, mouse_event::kDoubleClick, pane, point, keys);
    mouse.BeginMouseCapture(pane, kButton1Capture);
    if (MoveCursorWordSet(root_)) return mouse.PressMoveCursor(PagePointAt(point));
    return mouse.OnDoubleClick(PagePointAt(point), mouse.GetButtonRecord(1).keyFlags);
}

bool CEditController::HitTestSheetPoint(win::WindowHandle /*sheet*/, plat::gfx::Point point) {
    return PagePointAt(point).IsOnLayout();
}

int32_t CEditController::MoveMouseSelection(win::WindowHandle /*sheet*/, plat::gfx::Point point, uint32_t messageKeys) {
    CEditMouse& mouse = root_.GetMouse();
    const CEditMouse::CPagePoint at = PagePointAt(point);
    const int32_t mode = root_.GetControl().GetFunctionMode();
    // A move-cursor press only moves the caret: the drag selects nothing.
    if (MoveCursorWordSet(root_)) return 0;
    if (IsTextSelectionMode(mode) || mode == function_mode::kRange) {
        return mouse.DragStep(at, GestureKeys(messageKeys));
    }
    switch (mode) {
        case function_mode::kPoint:
        case function_mode::kEmbeddedKept:
        case function_mode::kFieldEdit:
        case function_mode::kMode15:
        case function_mode::kHiddenCaret:
            static_cast<void>(mouse.TrackCaretToPoint(at));
            return 0;
        case function_mode::kFrameCreation:
            // The frame being made follows the pointer on its page.
            if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_); unit != nullptr && at.IsOnLayout()) {
                static_cast<void>(unit->TrackCreation(at.point, at.page));
            }
            return 0;
        default:
            if (IsModeObjectMode(mode)) DragWithModeObject(mode, at, GestureKeys(messageKeys));
            return 0;
    }
}

int32_t CEditController::ReleaseInFrameCreation(const CEditMouse::CPagePoint& at) {
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    if (unit == nullptr || !unit->IsOperationActive()) return 0;
    // Released off the pages, the frame ends where the pointer last was on them.
    const CALayoutPoint point = at.IsOnLayout() ? at.point : unit->CurrentPoint();
    const int32_t page = at.IsOnLayout() ? at.page : unit->Page();
    return unit->EndCreation(point, page);  // deletes the unit
}

}  // namespace vlk
