#include "control/shell/document/document_engine.h"

#include <memory>

#include "control/editing/edit_public.h"

namespace vlk {

namespace {

[[nodiscard]] std::unique_ptr<IDocumentModel> MakeDocumentModel() {
    return std::make_unique<CDocumentModel>();
}

}  // namespace

int32_t CreateEngine(CVireonControl& control, IUndoControlSite& site) {
    const int32_t opened = control.CreateEngine(site, &MakeDocumentModel);
    if (opened != 1) return opened;
    CDocumentModel* model = GetDocumentModel(control);
    CALayoutManager* layout = GetLayoutManager(control);
    // A document whose body cannot be laid out (no fonts or measuring) keeps its engine without
    // an edit root object: its text can still be read, written and converted.
    if (model != nullptr && layout != nullptr && model->GetTextStores() != nullptr) {
        control.SetEditRoot(CEditPublic::Create(control, *layout, *model->GetTextStores()));
    }
    return opened;
}

CDocumentModel* GetDocumentModel(const CVireonControl& control) {
    return dynamic_cast<CDocumentModel*>(control.GetDocumentModel());
}

CEditPublic* GetEditRoot(const CVireonControl& control) {
    return dynamic_cast<CEditPublic*>(control.GetEditRoot());
}

CALayoutManager* GetLayoutManager(const CVireonControl& control) {
    const CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetLayoutManager() : nullptr;
}

}  // namespace vlk
