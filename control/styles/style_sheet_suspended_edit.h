#pragma once
// An internal edit of the style sheet: run without journaling, with the document's modified
// state put back afterwards. Included by the sheet's sources that make such edits.

#include "control/core/shell/undo_journal.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk {

// The document state bits that an internal edit puts back.
inline constexpr uint32_t kModifiedStateBits = 0xC0000000;

template <class Edit>
auto CLayoutStyleSheet::WithJournalSuspended(Edit edit) {
    const uint32_t stateFlags = control_ != nullptr ? control_->GetDocumentStateFlags() : 0;
    const bool modified = control_ != nullptr && control_->IsModified();
    const auto result = [&] {
        const CUndoSuspension suspension(journal_);
        return edit();
    }();
    if (control_ != nullptr) {
        const uint32_t now = control_->GetDocumentStateFlags();
        control_->SetDocumentStateFlags((now & ~kModifiedStateBits) | (stateFlags & kModifiedStateBits));
        if (!modified) control_->ClearModified();
    }
    return result;
}

}  // namespace vlk
