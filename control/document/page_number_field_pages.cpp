// Page-number fields of the main text by page: the pages the pagination reports are written into
// the fields' results once its pass ends.
#include "control/document/page_number_field_pages.h"

#include <new>
#include <utility>

#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/fields/page_number_field.h"
#include "control/styles/header_footer_text.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

void CPageNumberFieldPages::FieldPlaced(int32_t page, int32_t position) {
    try {
        placed_[position] = page;
    } catch (const std::bad_alloc&) {
        // The field keeps the page it shows until its line is placed again.
    }
}

void CPageNumberFieldPages::PagesLaidOut() {
    if (placed_.empty()) return;
    // Writing a result may lay lines out again: what that reports waits for the next pass.
    const std::map<int32_t, int32_t> placed = std::exchange(placed_, {});
    CDocTextStores* stores = model_.GetTextStores();
    const CLayoutStyleSheet* sheet = model_.GetStyleSheet();
    CTextStore* body = nullptr;
    if (stores == nullptr || sheet == nullptr || !stores->FindStore(CDocTextStores::kBodyStoreId, body)) return;
    CVireonControl* control = model_.GetControl();
    const CModifiedBitsScope modifiedBits(control);
    const CUndoSuspension notJournaled(control != nullptr ? control->GetUndoJournal() : nullptr);
    CTextFieldAccess fields(body, &model_);
    // A result keeps its length (the undo journal replays by position), so the positions of the
    // pass stay valid while the results are written.
    for (const auto& [position, page] : placed) {
        // Only a field whose result is computed shows its page.
        uint32_t flags = 0;
        if (!fields.IsFieldAt(position) || fields.GetFieldKind(position) != CPageNumberField::kFieldKind ||
            fields.GetFieldFlags(position, flags) == 0 || (flags & CTextFieldAccess::kComputedResult) == 0) {
            continue;
        }
        // A result that cannot be written, or whose page has a text of another length, keeps
        // the page it shows.
        static_cast<void>(ShowPageNumberInField(*sheet, fields, position, page));
    }
}

}  // namespace vlk
