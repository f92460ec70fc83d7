// xvlExistDrawingObject: whether the frame controller holds a drawing object of a kind, asked at
// the caret's page and box.

#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"

namespace vlk {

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
