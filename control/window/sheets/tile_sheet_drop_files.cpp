// Files dropped on a sheet from the shell: the caret goes to the drop point, where the first
// file is embedded in a frame when it can be; else the control window reports the drop to the
// host (xvlDropFiles). The sheets take dropped files while the
// document lets itself be edited.

#include <optional>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/text_pos.h"
#include "control/frameobjects/frame_controller.h"
#include "control/window/sheets/sheet_drop_files.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/drop_files.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Function modes: editing, and the two in which a drop is let go (9, and the zoom frame).
constexpr int32_t kEditingMode = 1;
constexpr int32_t kTextMode9 = 9;

// Places the caret at a point of the control's active sheet when it lies on the text; the
// place is a step of the macro being recorded. Whether the point lies on the text.
bool PlaceCaretAtDrop(CEditPublic& root, plat::gfx::Point point) {
    CEditMouse::CPagePoint at;
    if (!root.ViewSite().ClientToPage(point, at.page, at.point) || !at.IsOnLayout()) return false;
    CTextPos before;
    root.GetCaret().CopyPos(before);
    CEditMouse& mouse = root.GetMouse();
    if (mouse.PlaceCaretAtPoint(at) != 0) mouse.RecordClick(before);
    return true;
}

// The first dropped file embedded at the caret; false when the frames decline it.
bool EmbedDroppedFile(const CVireonControl& control, uintptr_t drop) {
    CDocumentModel* model = GetDocumentModel(control);
    CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    std::u16string name;
    return frames != nullptr && plat::win::DragQueryFile(drop, 0, name) && frames->InsertDroppedFile(name) != 0;
}

}  // namespace

void CTileSheet::OnDropFiles(uintptr_t drop) {
    CVireonControl* control = GetControl();
    const plat::win::WindowHandle window = control != nullptr ? control->GetWindow() : 0;
    const int32_t mode = control != nullptr ? control->GetFunctionMode() : kTextMode9;
    if (window == 0 || mode == kTextMode9 || mode == kModeZoomFrame) {
        plat::win::DragFinish(drop);
        return;
    }
    if (mode != kEditingMode) static_cast<void>(control->SetFunctionMode(kEditingMode));
    plat::gfx::Point point;
    CEditPublic* root = FindEditRoot(*control);
    if (root != nullptr && control->GetActiveSheet() == GetHandle() && plat::win::DragQueryPoint(drop, point) &&
        PlaceCaretAtDrop(*root, point) && EmbedDroppedFile(*control, drop)) {
        plat::win::DragFinish(drop);
        return;
    }
    static_cast<void>(plat::win::SendMessage(window, plat::win::WM_DROPFILES, drop, 0));
}

void CTileSheet::AcceptDroppedFiles(bool accept) { plat::win::DragAcceptFiles(GetHandle(), accept); }

bool DocumentTakesDroppedFiles(const CVireonControl& control) {
    const CEditPublic* root = FindEditRoot(control);
    return root == nullptr || (root->DocumentSite().StateWord() & IEditDocumentSite::kDisapproveEditingBit) == 0;
}

void SetSheetsAcceptFiles(CVireonControl& control, bool accept) {
    CPaneManager* manager = GetPaneManager(&control);
    if (manager == nullptr) return;
    for (CTileChild* tile : manager->GetTiles()) {
        if (tile == nullptr || tile->GetHandle() == 0) continue;
        for (const plat::win::WindowHandle child : plat::win::GetChildren(tile->GetHandle())) {
            if (auto* sheet = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(child))) {
                sheet->AcceptDroppedFiles(accept);
            }
        }
    }
}

}  // namespace vlk
