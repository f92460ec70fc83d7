/*
 * Builds and tears down the engine of one document and passes storage work on to it. CreateEngine
 * makes the journal, then the model, and opens the model on this control. Saving and loading run
 * in the model, whose result is returned raw or turned into a host message.
 */
#include "control/shell/core/vireon_control.h"

#include <new>

#include "control/shell/core/engine_result_codes.h"
#include "control/shell/core/undo_journal.h"
#include "platform/base/exceptions.h"

namespace vlk {

CVireonControl::CVireonControl() = default;

CVireonControl::~CVireonControl() {
    DestroyEngine();
}

int32_t CVireonControl::CreateEngine(IUndoControlSite& site, DocumentModelFactory makeModel) {
    DestroyEngine();
    try {
        // The journal comes first: the tables of the model register their codes with it.
        journal_ = std::make_unique<CUndoJournal>(this, site);
        model_ = makeModel();
        return model_->Open(this);
    } catch (const std::bad_alloc&) {
        // Drops the part already built, then raises the class library's exception in place of the
        // standard one.
        DestroyEngine();
        throw plat::CMemoryException();
    } catch (const plat::CMemoryException&) {
        DestroyEngine();
        throw;
    }
}

void CVireonControl::DestroyEngine() {
    // The journal outlives the model, so the model's tables can still reach it while they are
    // destroyed.
    model_.reset();
    journal_.reset();
}

int32_t CVireonControl::SaveToStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult) {
    const int32_t result =
        model_ != nullptr ? model_->SaveToStorage(storage, formatCode, flags) : engine_result::kOtherFailure;
    // Returned before the clamp: without an engine a raw caller gets -32, the message path that of
    // -3.
    if (rawResult) return result;
    return static_cast<int32_t>(MessageOfEngineResult(ClampSaveResult(result)));
}

int32_t CVireonControl::LoadFromStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags, bool rawResult) {
    const int32_t result =
        model_ != nullptr ? model_->LoadFromStorage(storage, formatCode, flags) : engine_result::kOtherFailure;
    return rawResult ? result : static_cast<int32_t>(MessageOfEngineResult(result));
}

void CVireonControl::SetModified() {
    documentStateFlags_ |= kModifiedStateBits;
    modified_ = true;
}

}  // namespace vlk
