/*
 * Runs the version-5 passes with the undo journal suspended, on a loaded text directly and on a
 * temporary copy of a text to be saved. For saving, Make comes first, then the caller saves the
 * copy, then EndAfterSave.
 */
#include "control/records/v5_text_copy.h"

#include "control/core/shell/undo_journal.h"
#include "control/records/v5_text_load_pass.h"
#include "control/records/v5_text_save_pass.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

CUndoJournal* JournalOf(const CTextStore& store) {
    return store.GetDocument() != nullptr ? store.GetDocument()->GetUndoJournal() : nullptr;
}

}  // namespace

int32_t ConvertLoadedV5Text(CTextStore& store, IV5TextDocument* document) {
    const CUndoSuspension quiet(JournalOf(store));
    return CV5TextLoadPass(document).Run(&store);
}

CV5TextCopy::~CV5TextCopy() {
    if (copy_ != nullptr) static_cast<void>(stores_.DeleteStore(copyId_));  // made by Make, so present
}

CTextStore* CV5TextCopy::Make(CTextStore& source, uint16_t sourceId) {
    CTextStore* made = nullptr;
    // An object makes one copy only; a second call answers null.
    if (copy_ != nullptr || !stores_.CreateTempStore(CDocTextStores::kTempStoreKind, copyId_, made)) return nullptr;
    // Recorded before the pass runs, so the destructor also deletes a copy whose conversion
    // failed.
    copy_ = made;
    const CUndoSuspension quiet(JournalOf(source));
    CV5TextSavePass pass(document_, mode_);
    return pass.Run(&source, copy_, sourceId, copyId_) == CV5TextPass::kSucceeded ? copy_ : nullptr;
}

void CV5TextCopy::EndAfterSave() {
    if (copy_ == nullptr) return;
    const CUndoSuspension quiet(JournalOf(*copy_));
    static_cast<void>(CV5TextSavePass(document_, mode_).End(copy_, copyId_));  // always 1
}

}  // namespace vlk
