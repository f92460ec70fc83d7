// The edit root object across a replacement of the document: it lives as long as its control,
// so that the Edit and Cursor objects a host holds keep working on the new document. Whatever
// reaches into the old document's page layout or text stores goes before those close; the rest
// is bound to the new tables and reset.

#include <new>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CEditPublic::ReleaseDocument() {
    if (state_ == nullptr || documentReleased_) return;
    FinishTyping();
    editCursor_.reset();
    mouse_->SetTracker(nullptr);
    caret_->ReleaseDocument();
    ranges_->ReleaseAll();
    itemBeingCreated_.reset();
    pendingRedraws_.clear();
    secondaryRedraws_.clear();
    referPoint_.reset();
    state_->DropAnchor();
    state_->ResetCaches();
    documentReleased_ = true;
}

bool CEditPublic::RebindDocument(CALayoutManager& layout, CDocTextStores& textStores) {
    if (state_ == nullptr) return false;
    state_->Rebind(layout, textStores);
    textStores_ = &textStores;
    try {
        caret_->RemakeCursor();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
    documentReleased_ = false;
    return true;
}

bool CEditPublic::TakeLoadedDocument() {
    if (state_ == nullptr || documentReleased_) return false;
    editCursor_.reset();
    try {
        caret_->RemakeCursor();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
    SyncViewState();
    return true;
}

bool CEditPublic::ResetForNewDocument() {
    if (state_ == nullptr || documentReleased_ || ResetEditing() != 1) return false;
    // As a new object starts: the caret's place re-derived, the view flags read.
    SyncViewState();
    return true;
}

}  // namespace vlk
