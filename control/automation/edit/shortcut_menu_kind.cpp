// The kind of shortcut menu the control asks the host to show, for the caret's place in each
// function mode, and the right button's press that asks for it.
#include <optional>

#include "control/automation/edit/edit_controller.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace menu_kind {
constexpr int32_t kNone = 0;
constexpr int32_t kText = 1;
constexpr int32_t kRanges = 2;
constexpr int32_t kLayoutKind7 = 10;
constexpr int32_t kLayoutBox = 16;
constexpr int32_t kMergeField = 17;
constexpr int32_t kEmbeddedObject = 18;
constexpr int32_t kLayoutKind13 = 19;
constexpr int32_t kFigureEditor = 29;
constexpr int32_t kSeveralFrames = 43;
}  // namespace menu_kind

// The frame kinds of the document's frame table.
constexpr uint16_t kEmbeddedFrame = 1;
constexpr uint16_t kLayoutBoxFrame = 2;
constexpr uint16_t kMergeFieldFrame = 3;

namespace mode {
constexpr int32_t kText = 1;
constexpr int32_t kFrameSelection = 6;
constexpr int32_t kText9 = 9;
constexpr int32_t kFigureEditor = 10;
constexpr int32_t kHiddenCaret = 16;
}  // namespace mode

constexpr uint32_t kButton2Capture = 2;

// The kind for the text modes: the ranges, else the box the caret stands in.
int32_t TextMenuKind(CEditPublic& root) {
    CEditCaret& caret = root.GetCaret();
    if (caret.HasRange() || root.GetRanges().GetCount() != 0) return menu_kind::kRanges;
    switch (caret.StoredLayoutKey().Kind) {
        case 6: return menu_kind::kEmbeddedObject;
        case 7: return menu_kind::kLayoutKind7;
        case 8: return menu_kind::kMergeField;
        case 13: return menu_kind::kLayoutKind13;
        default: return menu_kind::kText;
    }
}

// The kind for the frame selection: several frames, else the one frame's kind.
int32_t FrameMenuKind(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    if (frames == nullptr) return menu_kind::kNone;
    const CFrameSelection& selection = frames->GetFrameSelection();
    if (selection.GetCount() > 1) return menu_kind::kSeveralFrames;
    if (selection.GetCount() == 0) return menu_kind::kNone;
    const CDocFrame* frame = frames->GetFrameTable().GetFrame(selection.GetFrameId(0));
    switch (frame != nullptr ? frame->GetKind() : 0) {
        case kEmbeddedFrame: return menu_kind::kEmbeddedObject;
        case kLayoutBoxFrame: return menu_kind::kLayoutBox;
        case kMergeFieldFrame: return menu_kind::kMergeField;
        default: return menu_kind::kNone;
    }
}

}  // namespace

int32_t CEditController::ShortcutMenuKindAtCaret(plat::gfx::Point& screenPoint) {
    // The pane's caret stands for the caret's point on the screen.
    const plat::win::CaretState shown = plat::win::GetCaret();
    const std::optional<plat::gfx::Point> screen =
        shown.owner != 0 ? plat::win::ClientToScreen(shown.owner, shown.position) : std::nullopt;
    screenPoint = screen.value_or(plat::gfx::Point{});
    CVireonControl& control = root_.GetControl();
    switch (control.GetFunctionMode()) {
        case mode::kText:
        case mode::kText9: return TextMenuKind(root_);
        case mode::kFrameSelection: return IsFrameOperationRunning() ? menu_kind::kNone : FrameMenuKind(control);
        case mode::kFigureEditor: return menu_kind::kFigureEditor;
        case mode::kHiddenCaret: return menu_kind::kText;
        default: return menu_kind::kNone;
    }
}

int32_t CEditController::RightButtonDown(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    mouse.TrackButton(2, mouse_event::kPress, pane, point, keys);
    const std::optional<plat::gfx::Point> screen = plat::win::ClientToScreen(pane, point);
    if (!screen) return 0;
    const int32_t functionMode = root_.GetControl().GetFunctionMode();
    const CEditMouse::CPagePoint at = PagePointAt(point);
    // The caret goes under the pointer unless a selection is there to act on.
    const bool selection = root_.GetCaret().HasRange() || root_.GetRanges().GetCount() != 0;
    if ((functionMode == mode::kText || functionMode == mode::kText9) && at.IsOnLayout() && !selection) {
        static_cast<void>(mouse.PlaceCaretAtPoint(at));
    }
    plat::gfx::Point caretPoint;
    const int32_t kind = ShortcutMenuKindAtCaret(caretPoint);
    if (kind == menu_kind::kNone) return 0;
    root_.GetControl().FireEventValues(event_id::kShortcutMenuRequired, {kind, screen->x, screen->y});
    return 1;
}

int32_t CEditController::RightButtonUp(plat::win::WindowHandle pane, plat::gfx::Point point, uint32_t keys) {
    CEditMouse& mouse = root_.GetMouse();
    mouse.TrackButton(2, mouse_event::kRelease, pane, point, keys);
    mouse.ReleaseCaptureFor(kButton2Capture);
    return 0;
}

}  // namespace vlk
