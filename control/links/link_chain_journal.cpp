/*
 * Ties one chain owner to the link-table journal: Bind obtains the id under which Record and
 * RecordSnapshot hand the owner's state or bytes on.
 */
#include "control/links/link_chain_journal.h"

#include "control/links/link_table.h"

namespace vlk {

void CLinkChainJournal::Bind(CLinkTableJournal* journal, ILinkChainOwner* owner) {
    // Withdrawing the old id first keeps records made under it from reaching this owner again;
    // binding to the same journal still gives a new id.
    if (journal_ != nullptr) journal_->WithdrawChainOwner(ownerId_);
    journal_ = nullptr;
    owner_ = nullptr;
    ownerId_ = 0;
    if (journal == nullptr || owner == nullptr) return;
    journal_ = journal;
    owner_ = owner;
    ownerId_ = journal->EnrolChainOwner(*this);
}

void CLinkChainJournal::Record(uint32_t code) const {
    if (journal_ == nullptr || owner_ == nullptr) return;
    journal_->RecordChainState(code, ownerId_, owner_->CurrentChainState(code));
}

void CLinkChainJournal::RecordSnapshot(uint32_t code, std::span<const uint8_t> bytes) const {
    if (journal_ == nullptr || owner_ == nullptr) return;
    journal_->RecordSnapshot(code, ownerId_, bytes);
}

}  // namespace vlk
