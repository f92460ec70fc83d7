// The rollback bracket of a transfer operation and the take-in of a range to clear.
#include <span>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

CUndoJournal* JournalOf(CEditPublic* root) {
    return root != nullptr && root->HasControl() ? root->GetControl().GetUndoJournal() : nullptr;
}

// Whether the journal writes what is recorded now: not while suspended, nor before its first
// step.
bool IsRecording(const CUndoJournal& journal) {
    return journal.GetSuspendCount() <= 0 &&
           !(journal.GetMode() == CUndoJournal::kNormal && journal.GetUndoCount() == 0);
}

}  // namespace

// A journal that records nothing gets no point: a replay would then take back what earlier
// operations recorded, so the operation is left without a rollback.
void CTransferOp::SetRollbackPoint() {
    CUndoJournal* journal = JournalOf(editRoot_);
    if (journal == nullptr || journal->AddSubBoundary() == 0) throw CpErrorCode(transfer_code::kNoMemory);
    rollbackSet_ = IsRecording(*journal);
}

void CTransferOp::DropRollbackPoint() {
    if (!rollbackSet_) return;
    rollbackSet_ = false;
    if (CUndoJournal* journal = JournalOf(editRoot_)) static_cast<void>(journal->RemoveSubBoundary());
}

int32_t CTransferOp::RollBack() {
    if (!rollbackSet_) return 0;
    rollbackSet_ = false;
    CUndoJournal* journal = JournalOf(editRoot_);
    return journal != nullptr ? journal->UndoInternal(true) : 0;
}

int32_t CTransferOp::BeginClear(const CTransferRange& range) {
    if (editRoot_ == nullptr || !editRoot_->HasControl()) return transfer_code::kNoMemory;
    return TransferCodeOf([&] {
        static_cast<void>(LoadRanges(std::span<const CTransferRange>(&range, 1), true));
        return transfer_code::kOk;
    });
}

}  // namespace vlk
