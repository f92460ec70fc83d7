#pragma once
// The undo journal records nothing while a transfer document is built: a copy is no change of
// the document.

#include "control/core/shell/undo_journal.h"

namespace vlk {

class CJournalPause {
public:
    explicit CJournalPause(CUndoJournal* journal) : journal_(journal) {
        if (journal_ != nullptr) journal_->Suspend();
    }
    ~CJournalPause() {
        if (journal_ != nullptr) journal_->Resume();
    }
    CJournalPause(const CJournalPause&) = delete;
    CJournalPause& operator=(const CJournalPause&) = delete;

private:
    CUndoJournal* journal_;
};

}  // namespace vlk
