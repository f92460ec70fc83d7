// The figure members: the figure mode's start and end with the drawing control over the active
// sheet, its edit mode and page; xvlExistDrawingObject: whether the frame controller holds a
// drawing object of a kind, asked at the caret's page and box.

#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kFigureMode = 10;
constexpr int32_t kNormalMode = 1;
// The zoom the drawing control starts with (tenths of a percent): the sheet's own zoom is not
// read yet.
constexpr int32_t kStartZoom = 1000;

CFrameController* FrameControllerOf(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetFrameController() : nullptr;
}

}  // namespace

void CVireonDocument::CallFigureStart(kelto::CMacroArgs&, kelto::CMacroValue&) {
    CFrameController* frames = FrameControllerOf(control_);
    if (frames == nullptr || control_.GetFunctionMode() == kFigureMode) return;
    const plat::win::WindowHandle sheet = control_.GetActiveSheet();
    const std::optional<plat::gfx::Rect> client = sheet != 0 ? plat::win::GetClientRect(sheet) : std::nullopt;
    if (!client || control_.SetFunctionMode(kFigureMode) == 0) return;
    CFigureEditor& editor = frames->GetFigureEditor();
    if (CEditPublic* root = GetEditRoot(control_)) {
        static_cast<void>(root->GetCaret().RefreshCaret());
        editor.SetPage(root->GetCaret().GetPosition().Page);
    }
    const plat::gfx::Rect rect{0, 0, client->right - client->left - 1, client->bottom - client->top - 1};
    if (editor.Start(sheet, rect) == 0) {
        static_cast<void>(control_.SetFunctionMode(kNormalMode));
        return;
    }
    editor.ShowCurrentLayer(kStartZoom, 0, 0);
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
    CFrameController* frames = FrameControllerOf(control_);
    const bool active = frames != nullptr && control_.GetFunctionMode() == kFigureMode &&
                        frames->GetFigureEditor().GetCurrentHolder() != nullptr;
    result.SetLong(active ? frames->GetFigureEditor().GetPage() : 1);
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
