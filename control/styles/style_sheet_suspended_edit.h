#pragma once
// An internal edit of the style sheet: run without journaling, with the document's modified
// state put back afterwards. Included by the sheet's sources that make such edits.

#include "control/core/shell/modified_bits_scope.h"
#include "control/core/shell/undo_journal.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk {

template <class Edit>
auto CLayoutStyleSheet::WithJournalSuspended(Edit edit) {
    const bool modified = control_ != nullptr && control_->IsModified();
    const auto result = [&] {
        const CModifiedBitsScope keptBits(control_);
        const CUndoSuspension suspension(journal_);
        return edit();
    }();
    if (control_ != nullptr && !modified) control_->ClearModified();
    return result;
}

}  // namespace vlk
