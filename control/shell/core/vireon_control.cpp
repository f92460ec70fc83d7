#include "control/shell/vireon_control.h"

#include <new>

#include "control/shell/document_model.h"
#include "control/shell/undo_journal.h"
#include "platform/base/exceptions.h"

namespace vlk {

CVireonControl::CVireonControl() = default;

CVireonControl::~CVireonControl() {
    DestroyEngine();
}

int32_t CVireonControl::CreateEngine(IUndoControlSite& site) {
    DestroyEngine();
    try {
        // The journal comes first: the tables of the model register their codes with it.
        journal_ = std::make_unique<CUndoJournal>(this, site);
        model_ = std::make_unique<CDocumentModel>();
        return model_->Open(this);
    } catch (const std::bad_alloc&) {
        DestroyEngine();
        throw plat::CMemoryException();
    } catch (const plat::CMemoryException&) {
        DestroyEngine();
        throw;
    }
}

void CVireonControl::DestroyEngine() {
    model_.reset();
    journal_.reset();
}

void CVireonControl::SetModified() {
    documentStateFlags_ |= kModifiedStateBits;
    modified_ = true;
}

}  // namespace vlk
