#include "control/shell/document/document_engine.h"

#include <memory>

namespace vlk {

namespace {

[[nodiscard]] std::unique_ptr<IDocumentModel> MakeDocumentModel() {
    return std::make_unique<CDocumentModel>();
}

}  // namespace

int32_t CreateEngine(CVireonControl& control, IUndoControlSite& site) {
    return control.CreateEngine(site, &MakeDocumentModel);
}

CDocumentModel* GetDocumentModel(const CVireonControl& control) {
    return dynamic_cast<CDocumentModel*>(control.GetDocumentModel());
}

CALayoutManager* GetLayoutManager(const CVireonControl& control) {
    const CDocumentModel* model = GetDocumentModel(control);
    return model != nullptr ? model->GetLayoutManager() : nullptr;
}

}  // namespace vlk
