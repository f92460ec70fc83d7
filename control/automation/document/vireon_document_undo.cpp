// The IDocument members over the undo journal (its internal step back, its storing, counters,
// suspension and grouping) and Clear, which empties the document.

#include <new>

#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CVireonDocument::CallUndoInternal(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CImeHelper* ime = GetImeHelper(&control_)) static_cast<void>(ime->FinishComposition());
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->UndoInternal(true));
}

void CVireonDocument::CallUndoStorage(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

void CVireonDocument::CallUndoClear(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
}

void CVireonDocument::GetUndoCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CUndoJournal* journal = control_.GetUndoJournal();
    result.SetLong(journal != nullptr ? journal->GetUndoCount() : 0);
}

void CVireonDocument::GetMaxUndoCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CUndoJournal* journal = control_.GetUndoJournal();
    result.SetLong(journal != nullptr ? journal->GetMaxUndoCount() : 0);
}

void CVireonDocument::PutMaxUndoCount(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (CUndoJournal* journal = control_.GetUndoJournal()) journal->SetMaxUndoCount(args.GetPutValue()->ToLong());
}

void CVireonDocument::GetEnableUndoStorage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const CUndoJournal* journal = control_.GetUndoJournal();
    result.SetBool(journal != nullptr && journal->GetSuspendCount() == 0 ? 1 : 0);
}

void CVireonDocument::PutEnableUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CUndoJournal* journal = control_.GetUndoJournal();
    if (journal == nullptr) return;
    if (args.GetPutValue()->ToBool()) {
        journal->Resume();
    } else {
        journal->Suspend();
    }
}

void CVireonDocument::CallGroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CUndoJournal* journal = control_.GetUndoJournal();
    if (journal == nullptr) {
        result.SetLong(0);
        return;
    }
    const bool open = args.GetItem(0)->ToBool();
    int32_t depth = journal->GetGroupDepth();
    if (depth == 0 && open) static_cast<void>(journal->StoreUndoStep());
    depth += open ? 1 : -1;
    if (depth < 0) depth = 0;
    journal->SetGroupDepth(depth);
    result.SetLong(depth);
}

// Mode 1 empties the document and resets every sheet; mode 2 empties it keeping the view
// settings when the container keeps them (or QAM is on), else makes a fresh untitled document;
// any other mode changes nothing. True, or false when the clearing failed part way.
void CVireonDocument::CallClear(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kClearAndResetSheets = 1;
    constexpr int32_t kClearKeepingView = 2;
    const int32_t mode = args.GetItem(0)->ToLong();
    const bool keepsView = control_.IsPersistenceEnabled() || qam_;
    try {
        if (mode == kClearAndResetSheets) {
            control_.ResetDocument();
            if (keepsView) SetSaved(false);
        } else if (mode == kClearKeepingView) {
            control_.ClearDocument(keepsView);
            if (keepsView) SetSaved(false);
        }
    } catch (const plat::CException&) {
        result.SetBool(0);
        return;
    } catch (const std::bad_alloc&) {
        result.SetBool(0);
        return;
    }
    result.SetBool(1);
}

}  // namespace vlk
