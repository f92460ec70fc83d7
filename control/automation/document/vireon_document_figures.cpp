// The figure members: the figure mode's start and end with the drawing control over the active
// sheet where it shows the caret's page, its edit mode, first drawing object, paste point and
// page, the parts call; the drawing object (FIGURE, the drawing control wrapped for late-bound
// calls); xvlExistDrawingObject: whether the frame controller holds a
// drawing object of a kind, asked at the caret's page and box.

#include <algorithm>

#include "common/macro_value.h"
#include "control/automation/document/plain_dispatch_part.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/drawing_ctrl_holder.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_keys.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kFigureMode = 10;
constexpr int32_t kNormalMode = 1;
constexpr int32_t kObjectMode = 11;
// The zoom the drawing control starts with (tenths of a percent) without a sheet scale.
constexpr int32_t kStartZoom = 1000;

CFrameController* FrameControllerOf(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetFrameController() : nullptr;
}

// Objects active in place are finished (their presentation kept, closed) before the drawing
// control covers the pane, and the pane shows their pictures again.
void FinishActiveItems(CVireonControl& control, plat::win::WindowHandle sheet) {
    const CDocumentModel* model = GetDocumentModel(control);
    const CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
    CVireClientDoc* items = frames != nullptr ? frames->GetClientDocument() : nullptr;
    if (items == nullptr || !items->HasActiveItem()) return;
    for (int32_t position = 0; position < items->GetItemCount(); ++position) {
        CVireClientItem* item = items->GetItem(position);
        if (item != nullptr && item->GetItemState() == CVadFrameInfo::kInPlaceActive) item->CloseActive();
    }
    if (sheet != 0) static_cast<void>(plat::win::UpdateWindow(sheet));  // a hidden sheet paints later
}

}  // namespace

void CVireonDocument::CallFigureStart(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CFrameController* frames = FrameControllerOf(control_);
    if (frames == nullptr || control_.GetFunctionMode() == kFigureMode) return;
    const plat::win::WindowHandle sheet = control_.GetActiveSheet();
    FinishActiveItems(control_, sheet);
    const std::optional<plat::gfx::Rect> client = sheet != 0 ? plat::win::GetClientRect(sheet) : std::nullopt;
    if (!client) return;
    // An object active in place gives way to the figure mode: it is closed and, where it still
    // shows, activated in place again.
    if (control_.GetFunctionMode() == kObjectMode) {
        if (CVireClientDoc* items = frames->GetFrameTable().GetClientDocument()) items->ReactivateInPlaceItem();
    }
    if (control_.SetFunctionMode(kFigureMode) == 0) return;
    CFigureEditor& editor = frames->GetFigureEditor();
    int32_t page = 0;
    CALayoutKey box;
    if (CEditPublic* root = GetEditRoot(control_)) {
        static_cast<void>(root->GetCaret().RefreshCaret());
        const CTextPos& position = root->GetCaret().GetPosition();
        page = std::max(position.Page, 0);
        box = position.GetLayoutKey(root->GetLayoutState());
    }
    // The body of the caret's page is the layer drawn on; its figures are pasted to that page.
    editor.SetTarget(CFigureEditor::kOnPage, 0);
    editor.SetPagePlane(page, layout_kind::kBody, static_cast<int16_t>(page));
    const plat::gfx::Rect rect{0, 0, client->right - client->left - 1, client->bottom - client->top - 1};
    if (editor.Start(sheet, rect) == 0) {
        static_cast<void>(control_.SetFunctionMode(kNormalMode));
        return;
    }
    // A caret in a layout box draws in the box: its figures are the box's. Else the control's
    // view starts where the sheet shows the page, at the sheet's zoom.
    if (box.Kind != layout_kind::kLayoutBoxFrame || !editor.SwitchLayer(page, box.Kind, box.Number, true)) {
        CALayoutRect pageRect;
        plat::gfx::Point corner{};
        if (editor.GetLayerRect(page, pageRect)) {
            static_cast<void>(frames->View().PageToClient(page, {pageRect.Left, pageRect.Top}, corner));
        }
        const int32_t scale = frames->View().GetSheetScale();
        editor.ShowCurrentLayer(true, scale > 0 ? scale : kStartZoom, corner);
    }
    // Drawn over the pane's own background.
    if (const CViewSettings* settings = GetTileViewSettings(plat::win::GetParent(sheet))) {
        CDrawingCtrlHolder* holder = editor.GetCurrentHolder();
        holder->SetUseBackColor(1);
        holder->SetBackColor(settings->GetBackgroundColorForType(kTargetCurrent));
    }
    control_.SetStatusFlag(CFigureEditor::kNoFigureSelectedFlag);
}

void CVireonDocument::CallFigureEnd(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CFrameController* frames = FrameControllerOf(control_);
    if (frames == nullptr || control_.GetFunctionMode() != kFigureMode) return;
    frames->GetFigureEditor().NotifyActiveItem();
    static_cast<void>(frames->GetFigureEditor().Disconnect());
    static_cast<void>(control_.SetFunctionMode(kNormalMode));
    if (CEditPublic* root = GetEditRoot(control_)) static_cast<void>(root->GetCaret().RefreshCaret());
    control_.SetStatusFlag(CFigureEditor::kNoFigureSelectedFlag);
}

void CVireonDocument::CallEnterEditMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameController* frames = FrameControllerOf(control_);
    if (frames == nullptr || control_.GetFunctionMode() != kFigureMode) return;
    const int32_t mode = args.GetItem(0) != nullptr ? args.GetItem(0)->ToLong() : 0;
    frames->GetFigureEditor().EnterEditMode(static_cast<int16_t>(mode));
}

void CVireonDocument::GetFigurePastePage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFigureEditor* editor = ActiveFigureEditor();
    result.SetLong(editor != nullptr ? editor->GetIndexBase() : 1);
}

void CVireonDocument::GetFigure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* frames = FrameControllerOf(control_);
    CDrawingCtrlHolder* holder = frames != nullptr ? frames->GetFigureEditor().GetFirstHolder() : nullptr;
    // Empty without one.
    // The drawing control offers a plain IDispatch: it is wrapped for late-bound calls.
    if (holder != nullptr && holder->GetDispatch() != nullptr) {
        const plat::ComPtr<kelto::CDispatchPart> drawing = WrapPlainDispatch(holder->GetDispatch());
        result.SetObject(drawing.Get(), kelto::macro_ref::kAddRef);
    }
}

void CVireonDocument::GetFigureExist(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CFrameController* frames = FrameControllerOf(control_);
    result.SetBool(frames != nullptr && frames->GetFigureEditor().GetFirstHolder() != nullptr ? 1 : 0);
}

void CVireonDocument::GetFigurePasteX(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    int32_t x = 0;
    int32_t y = 0;
    CFigureEditor* editor = ActiveFigureEditor();
    result.SetLong(editor != nullptr && editor->ComputePastePoint(x, y) ? x : 0);
}

void CVireonDocument::GetFigurePasteY(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    int32_t x = 0;
    int32_t y = 0;
    CFigureEditor* editor = ActiveFigureEditor();
    result.SetLong(editor != nullptr && editor->ComputePastePoint(x, y) ? y : 0);
}

void CVireonDocument::CallPartsCallStart(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CFrameController* frames = FrameControllerOf(control_);
    if (frames != nullptr && control_.GetFunctionMode() != kFigureMode) frames->GetFigureEditor().SetPartsCallPending(true);
}

CFigureEditor* CVireonDocument::ActiveFigureEditor() const {
    CFrameController* frames = FrameControllerOf(control_);
    const bool active = frames != nullptr && control_.GetFunctionMode() == kFigureMode &&
                        frames->GetFigureEditor().GetCurrentHolder() != nullptr;
    return active ? &frames->GetFigureEditor() : nullptr;
}

void CVireonDocument::CallExistDrawingObject(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t kind = args.GetItem(0)->ToLong();
    CEditPublic* root = GetEditRoot(control_);
    CDocumentModel* model = GetDocumentModel(control_);
    CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr;
    if (root == nullptr || frames == nullptr) {
        result.SetBool(0);
        return;
    }
    const CTextPos& position = root->GetCaret().GetPosition();
    CFigureCaret caret;
    caret.page = position.Page;
    caret.key = position.GetLayoutKey(root->GetLayoutState());
    result.SetBool(frames->ExistDrawingObject(kind, &caret) != 0 ? 1 : 0);
}

}  // namespace vlk
