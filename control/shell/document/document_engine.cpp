#include "control/shell/document/document_engine.h"

#include <memory>

namespace vlk {

namespace document_engine_detail {

std::unique_ptr<IDocumentModel> MakeDocumentModel() {
    return std::make_unique<CDocumentModel>();
}

}  // namespace document_engine_detail

int32_t CreateEngine(CVireonControl& control, IUndoControlSite& site) {
    return control.CreateEngine(site, &document_engine_detail::MakeDocumentModel);
}

CDocumentModel* GetDocumentModel(const CVireonControl& control) {
    return dynamic_cast<CDocumentModel*>(control.GetDocumentModel());
}

}  // namespace vlk
