/*
 * Reaches the ruled-line manager through a query service created from the document, holds that
 * service as long as the access object lives and releases it in the destructor.
 */
#include "control/tablerows/keisen_manager_access.h"

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/keisen/keisen_search.h"
#include "control/textstore/text_document.h"

namespace vlk {

CKeisenManagerAccess::CKeisenManagerAccess(CVireonControl& control) {
    IDocumentModel* model = control.GetDocumentModel();
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    void* object = nullptr;
    // The void pointer is read as CAreaObject first, so that the second cast can adjust the
    // address for the derived class.
    if (document != nullptr && document->CreateAreaObject(area_object_type::kKeisenSearch, object, nullptr) != 0 &&
        object != nullptr)
        service_ = static_cast<CKeisenSearch*>(static_cast<CAreaObject*>(object));
}

CKeisenManagerAccess::~CKeisenManagerAccess() {
    if (service_ != nullptr) service_->Release();
}

// Any step that fails in the constructor leaves service_ null.
CKeisenManager* CKeisenManagerAccess::Get() const { return service_ != nullptr ? &service_->GetManager() : nullptr; }

KeisenLayoutKey ToKeisenLayoutKey(const CALayoutKey& key) {
    return KeisenLayoutKey{key.Kind, key.Number, key.Extra1, key.Extra2, key.Extra3};
}

}  // namespace vlk
