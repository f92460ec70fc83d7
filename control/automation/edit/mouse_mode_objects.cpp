// Button 1 in the function modes whose caret mode works through a mode object: the ruled-line
// cursor's track (mode 2), the frame unit's operation in frame selection (6), the zoom frame
// (12) and the rectangle unit (13).
#include <cstdint>

#include "control/automation/edit/edit_controller.h"
#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/rect_unit.h"
#include "control/automation/edit/zoom_frame.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/win/cursors.h"

namespace vlk {

namespace {

// The function modes whose button 1 goes to a mode object.
namespace object_mode {
constexpr int32_t kRuledLine = 2;
constexpr int32_t kFrameSelection = 6;
constexpr int32_t kZoom = 12;
constexpr int32_t kRectangle = 13;
}  // namespace object_mode

constexpr int32_t kDraftScreen = 0;
constexpr uint32_t kEveryCaptureBit = 7;
// xvlRectStatusChanged after the rectangle's press ends.
constexpr int32_t kRectReleased = 1;

// The ruled-line cursor takes key flags as Shift 4, Control 8, Alt 16.
int32_t TrackKeyFlags(uint32_t keyFlags) {
    return static_cast<int32_t>((keyFlags & (mouse_keys::kShift | mouse_keys::kControl | mouse_keys::kAlt)) << 2);
}

// The cursors of a frame operation dragged with the mouse: a copy with Control, else the move.
constexpr uint32_t kFrameCopyCursor = 124;
constexpr uint32_t kFrameMoveCursor = 125;

void SetFrameDragCursor(uint32_t keyFlags) {
    static const bool registered = [] {
        plat::win::AddCursorResource(kFrameCopyCursor);
        plat::win::AddCursorResource(kFrameMoveCursor);
        return true;
    }();
    static_cast<void>(registered);
    const uint32_t id = (keyFlags & mouse_keys::kControl) != 0 ? kFrameCopyCursor : kFrameMoveCursor;
    if (const plat::win::CursorHandle cursor = plat::win::LoadCursor(id)) static_cast<void>(plat::win::SetCursor(cursor));
}

bool IsFrameKind(int32_t kind) {
    return kind == layout_kind::kLayoutBoxFrame || kind == layout_kind::kEmbedFrame || kind == layout_kind::kMergeFieldFrame;
}

// Ruled lines are drawn in the body, the footnotes and layout boxes only.
bool TakesRuledLines(int32_t kind) {
    return kind == layout_kind::kBody || kind == layout_kind::kFootnote || kind == layout_kind::kLayoutBoxFrame;
}

}  // namespace

bool CEditController::IsModeObjectMode(int32_t mode) {
    return mode == object_mode::kRuledLine || mode == object_mode::kFrameSelection || mode == object_mode::kZoom ||
           mode == object_mode::kRectangle;
}

int32_t CEditController::PressWithModeObject(int32_t mode, const CEditMouse::CPagePoint& at, uint32_t keyFlags) {
    CEditMouse& mouse = root_.GetMouse();
    switch (mode) {
        case object_mode::kRuledLine: {
            if (root_.ViewSite().ActiveTileScreenType() != kDraftScreen) {
                CALayoutKey key;
                if (BoxKeyAtPoint(root_.GetCaret().GetCursor().GetTextAccess(), at.page, at.point.X, at.point.Y, key) == 0 ||
                    !TakesRuledLines(key.Kind)) {
                    root_.GetControl().Beep();
                    return 0;
                }
            }
            static_cast<void>(mouse.PlaceCaretAtPoint(at));
            if (root_.GetCaret().BeginKeisenTrack(1, TrackKeyFlags(keyFlags)) != 0) return 1;
            // Refused: the press ends here.
            mouse.ReleaseCaptureFor(kEveryCaptureBit);
            mouse.TrackButton(1, mouse_event::kRelease, 0, mouse.GetLastPoint(), 0);
            return 0;
        }
        case object_mode::kFrameSelection:
            return PressInFrameSelection(at, keyFlags);
        case object_mode::kZoom: {
            static_cast<void>(mouse.PlaceCaretAtPoint(at));
            const CZoomFrame* frame = CurrentModeObject<CZoomFrame>(root_);
            if (frame != nullptr && frame->State() == CZoomFrame::kWaitFirstPress) {
                static_cast<void>(ConfirmZoomFrame(root_));
            }
            return 1;
        }
        case object_mode::kRectangle:
            if (CRectUnit* unit = CurrentModeObject<CRectUnit>(root_)) static_cast<void>(unit->PressAt(at.point));
            static_cast<void>(mouse.PlaceCaretAtPoint(at));
            return 1;
        default:
            return 0;
    }
}

int32_t CEditController::PressInFrameSelection(const CEditMouse::CPagePoint& at, uint32_t keyFlags) {
    CEditMouse& mouse = root_.GetMouse();
    CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
    if (unit == nullptr) return mouse.PressInText(at, keyFlags);
    if (unit->GetSubMode() == CFrameUnit::kPointSelection) {
        // Point selection takes a point on a frame only.
        CALayoutKey key;
        if (BoxKeyAtPoint(root_.GetCaret().GetCursor().GetTextAccess(), at.page, at.point.X, at.point.Y, key) == 0 ||
            !IsFrameKind(key.Kind)) {
            return 0;
        }
    }
    // Every operation starts at the point its later steps take (on the grid when it snaps).
    const CALayoutPoint point = FramePointAt(root_, at);
    // A press on a handle of a marked frame resizes the frame by that handle.
    int32_t handleFrame = -1;
    const int32_t handle = at.IsOnLayout() ? unit->MarkedHandleAt(at.page, at.point, handleFrame) : 0;
    if (handle != 0 && mouse.PlaceCaretAtPoint(at) != 0 &&
        unit->BeginHandleDragAt(point, at.page, handleFrame, handle, static_cast<uint32_t>(TrackKeyFlags(keyFlags))) != 0) {
        return 1;
    }
    // A press on a marked frame, alone or with Control, may become its drag: a move, a copy
    // when Control is held at the release, or a drag of its data out of the sheet.
    const bool onMarked = (keyFlags & (mouse_keys::kShift | mouse_keys::kAlt)) == 0 && IsOnMarkedFrame(*unit, at);
    if (onMarked && mouse.PlaceCaretAtPoint(at) != 0 && unit->BeginDragAt(point, at.page) != 0) return 1;
    if (mouse.PlaceCaretAtPoint(at) != 0 &&
        unit->BeginAt(point, at.page, static_cast<uint32_t>(TrackKeyFlags(keyFlags))) != 0) {
        return 1;
    }
    return mouse.PressInText(at, keyFlags);
}

bool CEditController::IsOnMarkedFrame(const CFrameUnit& unit, const CEditMouse::CPagePoint& at) const {
    if (unit.GetSubMode() != CFrameUnit::kSelection || !at.IsOnLayout()) return false;
    const CALayoutManager& layout = root_.GetLayoutState().GetLayoutManager();
    for (const int32_t frame : unit.Marks()) {
        CALayoutRect rect;
        if (layout.GetFramePage(frame) == at.page && layout.GetFrameRect(frame, rect) != 0 &&
            rect.Holds(at.point.X, at.point.Y)) {
            return true;
        }
    }
    return false;
}

void CEditController::DragWithModeObject(int32_t mode, const CEditMouse::CPagePoint& at, uint32_t keyFlags) {
    CEditMouse& mouse = root_.GetMouse();
    switch (mode) {
        case object_mode::kRuledLine:
            if (const CKeisenCursor* cursor = CurrentModeObject<CKeisenCursor>(root_); cursor != nullptr && cursor->IsTracking()) {
                static_cast<void>(mouse.TrackCaretToPoint(at));
            }
            break;
        case object_mode::kFrameSelection:
            if (CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_); unit != nullptr && unit->IsRunning()) {
                // The operation follows the pointer on the page it began on.
                if (mouse.TrackCaretToPoint(at) != 0 && at.page == unit->Page()) {
                    SetFrameDragCursor(keyFlags);
                    static_cast<void>(
                        unit->TrackPointerTo(FramePointAt(root_, at), static_cast<uint32_t>(TrackKeyFlags(keyFlags))));
                }
            }
            break;
        case object_mode::kZoom:
            // The frame follows the caret's point.
            if (CurrentModeObject<CZoomFrame>(root_) != nullptr) static_cast<void>(mouse.PlaceCaretAtPoint(at));
            break;
        case object_mode::kRectangle:
            if (CRectUnit* unit = CurrentModeObject<CRectUnit>(root_)) {
                static_cast<void>(mouse.PlaceCaretAtPoint(at));
                if (unit->CanDragTo(at.point, 1)) unit->DragTo(at.point);
            }
            break;
        default:
            break;
    }
}

int32_t CEditController::ReleaseWithModeObject(int32_t mode, uint32_t keyFlags) {
    switch (mode) {
        case object_mode::kRuledLine: {
            CEditCaret& caret = root_.GetCaret();
            return caret.IsKeisenTracking(false) ? caret.EndKeisenTrack(1, TrackKeyFlags(keyFlags)) : 0;
        }
        case object_mode::kFrameSelection: {
            // A running operation completes at the last point it followed; a press that began
            // none leaves the frames as they are.
            CFrameUnit* unit = CurrentModeObject<CFrameUnit>(root_);
            if (unit == nullptr || !unit->IsRunning()) return 0;
            const int32_t committed = unit->Commit((keyFlags & mouse_keys::kShift) != 0,
                                                  (keyFlags & mouse_keys::kControl) != 0, false);
            CompleteFrameStep(root_);  // may delete the unit
            return committed;
        }
        case object_mode::kZoom:
            return CurrentModeObject<CZoomFrame>(root_) != nullptr ? ConfirmZoomFrame(root_) : 0;
        case object_mode::kRectangle: {
            CRectUnit* unit = CurrentModeObject<CRectUnit>(root_);
            if (unit == nullptr || (root_.GetCaret().GetState() & caret_state::kRectangleActive) == 0) return 0;
            static_cast<void>(unit->Release(keyFlags));
            root_.GetControl().FireEventValues(event_id::kRectStatusChanged, {kRectReleased});
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace vlk
