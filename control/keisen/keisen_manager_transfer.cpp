// The ruled-line manager's transfer companion and the object blocks of the texts' position
// segments.
#include <memory>
#include <new>

#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_segment_blocks.h"
#include "control/keisen/keisen_transfer.h"

namespace vlk {

void CKeisenManager::TransferDeleter::operator()(CKeisenTransfer* transfer) const { delete transfer; }

CKeisenTransfer* CKeisenManager::GetTransfer() {
    if (transfer_ == nullptr || transfer_->GetControl() != control_) {
        transfer_.reset();
        std::unique_ptr<CKeisenTransfer, TransferDeleter> made(new (std::nothrow) CKeisenTransfer());
        if (made == nullptr) return nullptr;
        if (control_ != nullptr && made->Attach(control_, this) == 0) return nullptr;
        transfer_ = std::move(made);
    }
    // the site may have changed since the companion was made
    transfer_->SetAreaLines(site_ != nullptr ? site_->GetAreaLines() : nullptr);
    return transfer_.get();
}

int CKeisenManager::WriteTextObjects(CBufStreamWriter& stream, uint32_t textId) {
    // A document without objects has nothing to write, and needs no companion for that.
    if (!HasObjects()) return 0;
    CKeisenTransfer* transfer = GetTransfer();
    return transfer != nullptr ? transfer->WriteText(stream, textId) : 0;
}

int CKeisenManager::TransferObjects(CBufStreamBase& stream, uint64_t bytesLeft, uint32_t textId) {
    CKeisenTransfer* transfer = GetTransfer();
    return transfer != nullptr ? transfer->ReadText(stream, bytesLeft, textId) : 0;
}

bool CKeisenSegmentBlocks::WriteTextBlock(CBufStreamWriter& writer, uint32_t textId) {
    return manager_.WriteTextObjects(writer, textId) != 0;
}

bool CKeisenSegmentBlocks::ReadTextBlock(CBufStreamBase& reader, uint64_t bytesLeft, uint32_t textId) {
    return manager_.TransferObjects(reader, bytesLeft, textId) != 0;
}

}  // namespace vlk
