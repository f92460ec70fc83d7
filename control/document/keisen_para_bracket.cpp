/*
 * Passes each paragraph insertion on to the ruled-line manager as a paragraph edit, asking the
 * model for the manager on both calls, so either one succeeds with 1 when there is none.
 */
#include "control/document/keisen_para_bracket.h"

#include "control/document/document_model.h"
#include "control/keisen/keisen_manager.h"

namespace vlk {

int CKeisenParaBracket::BeginParaInsert(const CALayoutKey& key, int32_t page, int32_t para, int32_t count) {
    CKeisenManager* manager = model_.GetKeisenManager();
    if (manager == nullptr) return 1;
    const KeisenLayoutKey boxKey{key.Kind, key.Number, key.Extra1, key.Extra2, key.Extra3};
    return manager->BeginParaEdit(boxKey, page, para, 0, count);
}

int CKeisenParaBracket::EndParaInsert() {
    CKeisenManager* manager = model_.GetKeisenManager();
    return manager != nullptr ? manager->EndParaEdit() : 1;
}

}  // namespace vlk
