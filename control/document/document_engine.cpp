/*
 * Ties a control to its document model, layout manager and edit root, each reached through the
 * control and checked by type or for null. FindEditRoot only looks the root up, while GetEditRoot
 * builds it on first need and gives it to the control. RebindEditRoot instead connects an existing
 * root to this model's layout and text stores.
 */
#include "control/document/document_engine.h"

#include <memory>

#include "control/clipboard/drag_transfer.h"
#include "control/clipboard/range_dispatch.h"
#include "control/clipboard/transfer_reader.h"
#include "control/editing/edit_public.h"
#include "control/frameobjects/frame_controller.h"

namespace vlk {

std::unique_ptr<IDocumentModel> MakeDocumentModel() {
    return std::make_unique<CDocumentModel>();
}

int32_t CreateEngine(CVireonControl& control, IUndoControlSite& site) {
    const int32_t result = control.CreateEngine(site, &MakeDocumentModel);
    // No window will switch this control to its first mode.
    control.StartWithoutWindow();
    return result;
}

// Null when the control has no model or one of another class, so callers must check.
CDocumentModel* GetDocumentModel(const CVireonControl& control) {
    return dynamic_cast<CDocumentModel*>(control.GetDocumentModel());
}

bool HasOverflowOrMarkOf(const CVireonControl& control, int32_t frame) {
    const CDocumentModel* model = GetDocumentModel(control);
    const CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    return controller != nullptr && controller->HasOverflowOrMark(frame);
}

CEditPublic* FindEditRoot(const CVireonControl& control) {
    return dynamic_cast<CEditPublic*>(control.GetEditRoot());
}

CEditPublic* GetEditRoot(CVireonControl& control) {
    if (CEditPublic* root = FindEditRoot(control)) return root;
    CDocumentModel* model = GetDocumentModel(control);
    CALayoutManager* layout = GetLayoutManager(control);
    // Create takes the layout and the text stores by reference, so both must exist first; until
    // then each call returns null and a later one can try again.
    if (model == nullptr || layout == nullptr || model->GetTextStores() == nullptr) return nullptr;
    std::unique_ptr<CEditPublic> made = CEditPublic::Create(control, *layout, *model->GetTextStores());
    // Kept because made is empty after the move below. The control owns the root from then on, and
    // callers only borrow it.
    CEditPublic* root = made.get();
    if (root == nullptr) return nullptr;
    root->SetParaInsertBracket(model->GetKeisenParaBracket());
    root->SetRangeCommandSite(&RangeDispatcher());
    root->SetDragDataSite(&RangeDragData());
    root->SetTextPasteSite(&PlainTextPaste());
    control.SetEditRoot(std::move(made));
    return root;
}

bool CDocumentModel::RebindEditRoot(IEditRootLink& link) {
    auto* root = dynamic_cast<CEditPublic*>(&link);
    if (root == nullptr || layoutManager_ == nullptr || textStores_ == nullptr) return false;
    // The bracket comes from the model, so it is set anew; the command, drag and paste sites are
    // not set again here.
    root->SetParaInsertBracket(GetKeisenParaBracket());
    return root->RebindDocument(*layoutManager_, *textStores_);
}

CALayoutManager* GetLayoutManager(const CVireonControl& control) {
    const CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetLayoutManager() : nullptr;
}

}  // namespace vlk
