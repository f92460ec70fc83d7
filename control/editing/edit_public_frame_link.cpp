// What the frame controller asks of the edit root object through the control: the caret's box,
// the caret's way into a layout box's text, the caret's frame operation and the release of the
// mouse (see IEditRootLink).

#include "control/editing/edit_caret.h"
#include "control/editing/edit_mode_object.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

// The capture bit and the number of the mouse button the frame controller releases.
constexpr uint32_t kFrameReleaseCaptureBit = 1;
constexpr int32_t kFrameReleaseButton = 1;

}  // namespace

bool CEditPublic::GetCaretBox(CaretBox& out) const {
    if (!IsControlLive() || caret_ == nullptr || IsDraftView()) return false;
    const CEditCaret& caret = GetCaret();
    const CTextPos& position = caret.GetPosition();
    const CALayoutKey key = position.GetLayoutKey(GetLayoutState());
    if (key.Kind == 0) return false;
    out.boxKind = key.Kind;
    out.boxNumber = key.Number;
    out.page = position.Page;
    out.x = caret.GetPoint().X;
    out.y = caret.GetPoint().Y;
    return true;
}

void CEditPublic::ReleaseMouse() {
    if (!IsControlLive() || mouse_ == nullptr) return;
    mouse_->ReleaseCaptureFor(kFrameReleaseCaptureBit);
    mouse_->CancelDrag(kFrameReleaseButton);
}

bool CEditPublic::EnterFrameText(int32_t frame) {
    if (!IsControlLive() || caret_ == nullptr) return false;
    CALayoutManager& layout = GetLayoutManager();
    const CALayoutObject* box = layout.FindFrameObject(frame);
    const int32_t page = layout.GetFramePage(frame);
    if (box == nullptr || box->GetKey().Kind != layout_kind::kLayoutBoxFrame || page < 0) return false;
    const int32_t firstLine = box->GetFirstLine();
    if (caret_->GoToPage(box->GetKey(), page) == 0) return false;
    // The box's first line, whatever line of its text the caret stood on before.
    if (firstLine >= 0) static_cast<void>(caret_->MoveTo(0, firstLine, -1, -1, 2, 1));
    return true;
}

bool CEditPublic::IsFrameOpActive() const {
    if (!IsControlLive() || caret_ == nullptr) return false;
    const IEditModeObject* object = caret_->GetModeObject();
    return object != nullptr && object->IsOperationActive();
}

void CEditPublic::ToggleFrameOp(int32_t flags) {
    if (!IsControlLive() || caret_ == nullptr) return;
    if (IEditModeObject* object = caret_->GetModeObject()) object->ToggleOperation(flags);  // may delete it
}

}  // namespace vlk
