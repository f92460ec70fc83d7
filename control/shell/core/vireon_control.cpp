#include "control/shell/core/vireon_control.h"

#include <new>

#include "control/shell/core/undo_journal.h"
#include "platform/base/exceptions.h"

namespace vlk {

CVireonControl::CVireonControl() = default;

CVireonControl::~CVireonControl() {
    DestroyEngine();
}

int32_t CVireonControl::CreateEngine(IUndoControlSite& site, DocumentModelFactory makeModel) {
    DestroyEngine();
    // A new document keeps nothing of the style streams of the one before.
    styleStreams_.ForgetDocument();
    try {
        // The journal comes first: the tables of the model register their codes with it.
        journal_ = std::make_unique<CUndoJournal>(this, site);
        model_ = makeModel();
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
