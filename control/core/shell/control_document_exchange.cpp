// The control base's document operations of the control, forwarded to its document exchange.

#include "control/core/shell/document_exchange.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

plat::GlobalBlock CVireonControl::RenderFirstPage() {
    // Before an exchange is set, the caller gets a default-constructed block.
    return exchange_ != nullptr ? exchange_->RenderFirstPage() : plat::GlobalBlock();
}

void CVireonControl::RegisterNativeFormat(uint32_t* format) {
    // Needs no exchange, so the format is answered even while exchange_ is null; a null pointer is
    // ignored.
    if (format != nullptr) *format = NativeClipboardFormat();
}

void CVireonControl::GetNativeClassId(plat::CLSID* clsid) {
    if (clsid != nullptr) *clsid = kNativeDocumentClassId;
}

bool CVireonControl::LoadNativeStorage(plat::IStorage* storage) {
    // The exchange answers with a number, and only 1 counts as success: any other result, like a
    // missing exchange, becomes false, so the reason for a failure is lost here.
    return exchange_ != nullptr && exchange_->LoadNativeStorage(storage) == 1;
}

bool CVireonControl::SaveNativeStorage(plat::IStorage* storage) {
    return exchange_ != nullptr && exchange_->SaveNativeStorage(storage) == 1;
}

bool CVireonControl::LoadForeignStorage(plat::IStorage* storage) {
    return exchange_ != nullptr && exchange_->LoadForeignStorage(storage) == 1;
}

bool CVireonControl::LoadNativeData(const plat::GlobalBlock& block) {
    return exchange_ != nullptr && exchange_->LoadNativeData(block) == 1;
}

plat::GlobalBlock CVireonControl::GetNativeData() {
    return exchange_ != nullptr ? exchange_->GetNativeData() : plat::GlobalBlock();
}

bool CVireonControl::LoadFile(const char16_t* path, uint32_t mode) {
    // Path and mode go on unchecked; a null path is for the exchange to deal with.
    return exchange_ != nullptr && exchange_->LoadFile(path, mode) == 1;
}

bool CVireonControl::SaveFile(const char16_t* path, bool remember) {
    return exchange_ != nullptr && exchange_->SaveFile(path, remember) == 1;
}

bool CVireonControl::IsNativeStorage(plat::IStorage* storage) {
    // False can mean a storage that is not native or simply no exchange; callers cannot tell the
    // two apart.
    return exchange_ != nullptr && exchange_->IsNativeStorage(storage) == 1;
}

}  // namespace vlk
