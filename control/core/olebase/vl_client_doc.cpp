/*
 * Manages the embedded items of a control's document: attaches the sub-storage they live in, adds
 * new items, and walks them to activate, deactivate, count or close them. Walks that call into an
 * item's object run over a copied list and ask HoldsItem before acting, because such a call can
 * change the document. Walks that only query state use the live list. CloseAllItems lets the items
 * go before the storage, and AttachStorage can then attach a new one. The item count travels
 * through a stream as a fixed 16-byte record that WriteItemInfo and ReadItemInfo share.
 */
#include "control/core/olebase/vl_client_doc.h"

#include <new>
#include <string>

#include "platform/base/exceptions.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The items as a list that survives the document changing while it is walked.
std::vector<plat::COleClientItem*> SnapshotItems(const plat::COleDocument& document) {
    const auto items = document.Items();
    return {items.begin(), items.end()};
}

}  // namespace

CVlClientDoc::CVlClientDoc(IClientDocOwner* owner) : ownerControl_(owner) {}

CVlClientDoc::~CVlClientDoc() {
    itemStorage_.Reset();
}

// The guard tests only the item storage. A call without a control storage therefore leaves it open
// for a later call with one, and each such call copies the clipboard formats again.
void CVlClientDoc::AttachStorage(plat::IStorage* controlStorage) {
    if (itemStorage_) return;
    if (controlStorage != nullptr) {
        // A string view need not end in a NUL, which the storage calls expect, so the name is
        // copied first.
        const std::u16string name(GetItemStorageName());
        constexpr uint32_t kMode = plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
        plat::ComPtr<plat::IStorage> sub;
        if (plat::Failed(controlStorage->OpenStorage(name.c_str(), kMode, sub.Out()))) {
            // Created only where there is none: an item storage that exists but does not open
            // (already open, or a stream of that name) is never replaced, so no item is lost.
            const plat::HRESULT hr = controlStorage->CreateStorage(name.c_str(), kMode, sub.Out());
            // Thrown while the result is still in the local pointer, so the member stays null and
            // another attach can be tried.
            if (plat::Failed(hr)) throw plat::COleException(hr);
        }
        itemStorage_ = std::move(sub);
    }
    if (ownerControl_ != nullptr) formats_ = ownerControl_->GetItemClipboardFormats();
}

void CVlClientDoc::CloseAllItems(uint32_t saveOption) {
    for (plat::COleClientItem* item : SnapshotItems(*this)) {
        // HoldsItem comes first: releasing an earlier item may have taken this one out, and then
        // the pointer must not be followed.
        if (!HoldsItem(item) || item->IsBlank()) continue;
        if (auto* clientItem = dynamic_cast<CVlClientItem*>(item); clientItem && clientItem->HasObject()) {
            clientItem->Release(saveOption);
        }
        // The document's reference goes; whoever else holds the item keeps it alive.
        if (RemoveItem(item)) item->ExternalRelease();
    }
    // Comes after the loop, since a release with a saving option may still need the storage the
    // items live in.
    itemStorage_.Reset();
}

CVlClientItem* CVlClientDoc::GetClientItemAt(size_t position) const {
    return dynamic_cast<CVlClientItem*>(GetItemAt(position));
}

CVlClientItem* CVlClientDoc::CreateItem() {
    auto* item = new (std::nothrow) CVlClientItem();
    if (item == nullptr) return nullptr;
    if (!AddItem(item)) {
        // A refused item is let go through its reference count, not with delete.
        item->ExternalRelease();
        return nullptr;
    }
    return item;
}

// Unlike GetUIActiveItem, this also returns a hidden item.
CVlClientItem* CVlClientDoc::GetInPlaceActiveItem(plat::win::WindowHandle /*window*/) const {
    for (plat::COleClientItem* item : Items()) {
        auto* clientItem = dynamic_cast<CVlClientItem*>(item);
        if (clientItem == nullptr || clientItem->IsBlank()) continue;
        const int32_t state = clientItem->GetItemState();
        if (state == plat::COleClientItem::kActiveState || state == plat::COleClientItem::kActiveUIState) {
            return clientItem;
        }
    }
    return nullptr;
}

CVlClientItem* CVlClientDoc::GetUIActiveItem() const {
    for (plat::COleClientItem* item : Items()) {
        auto* clientItem = dynamic_cast<CVlClientItem*>(item);
        if (clientItem != nullptr && !clientItem->IsBlank() && !clientItem->IsHidden() &&
            clientItem->GetItemState() == plat::COleClientItem::kActiveUIState) {
            return clientItem;
        }
    }
    return nullptr;
}

void CVlClientDoc::ActivateAutoItems() {
    for (plat::COleClientItem* item : SnapshotItems(*this)) {
        auto* clientItem = dynamic_cast<CVlClientItem*>(item);
        if (clientItem == nullptr || !HoldsItem(item) || clientItem->IsBlank() || clientItem->GetAutoActivate() == 0) {
            continue;
        }
        // An item that will not activate stays as it is; the others still get their turn.
        static_cast<void>(clientItem->ExecuteVerb(plat::OLEIVERB_INPLACEACTIVATE));
    }
}

plat::HRESULT CVlClientDoc::DeactivateUIItem() {
    CVlClientItem* item = GetUIActiveItem();
    if (item == nullptr || !item->HasObject()) return plat::S_OK;
    item->SetUpdateFlag(false);
    // Should the calls below lead back into DeactivateActiveItems, the busy mark makes it pass
    // over this item, even if it has dropped from UI-active to active.
    item->SetBusy(true);
    // The picture and the saved object are brought up to date as far as they go; the close
    // happens whatever they answer.
    static_cast<void>(item->UpdatePresentation(0));
    static_cast<void>(item->SaveObject());
    // SaveObject has just been tried, so the close does not save again. Only the close's result
    // reaches the caller.
    const plat::HRESULT hr = item->Close(plat::OLECLOSE_NOSAVE);
    item->SetBusy(false);
    return hr;
}

// The result is a flag, not a count: three deactivated items still give 1. UI-active items are
// left to DeactivateUIItem.
int32_t CVlClientDoc::DeactivateActiveItems() {
    int32_t deactivated = 0;
    for (plat::COleClientItem* item : SnapshotItems(*this)) {
        auto* clientItem = dynamic_cast<CVlClientItem*>(item);
        if (clientItem == nullptr || !HoldsItem(item) || clientItem->IsBlank() || clientItem->IsBusy() ||
            clientItem->GetItemState() != plat::COleClientItem::kActiveState) {
            continue;
        }
        clientItem->SetUpdateFlag(false);
        static_cast<void>(clientItem->UpdatePresentation(0));
        static_cast<void>(clientItem->SaveObject());
        clientItem->InPlaceDeactivateObject();
        deactivated = 1;
    }
    return deactivated;
}

int32_t CVlClientDoc::UpdateOwner(int32_t hint) {
    const plat::win::WindowHandle window = ownerControl_ != nullptr ? ownerControl_->GetOwnerWindow() : 0;
    // Past this line the owner is known to be set, since a nonzero window can only come from it;
    // hint 2 relies on that. Without a window, hint 0 gives -2, but hint 2 gives 0 just as on
    // success, so 0 alone does not prove that the flags were set.
    if (window == 0 || !plat::win::IsWindow(window)) return hint - 2;
    switch (hint) {
    case 0:
        static_cast<void>(plat::win::InvalidateRect(window, nullptr));
        return 0;
    case 2:
        SetModifiedFlag(true);
        ownerControl_->SetOwnerModified();
        return 0;
    default:
        return hint - 2;
    }
}

int32_t CVlClientDoc::WriteItemInfo(plat::IStream* stream) const {
    uint32_t count = 0;
    for (plat::COleClientItem* item : Items()) {
        const auto* clientItem = dynamic_cast<const CVlClientItem*>(item);
        if (clientItem != nullptr && !clientItem->IsBlank() && clientItem->IsCounted()) ++count;
    }
    // Zeroed in full, so the reserved bytes are written as zeros. A count of 3 becomes 03 00 00 00
    // and twelve zero bytes.
    uint8_t bytes[kItemInfoSize] = {};
    plat::StoreLittle(bytes, count);
    uint32_t written = 0;
    if (stream == nullptr || plat::Failed(stream->Write(bytes, sizeof bytes, &written)) || written != sizeof bytes) {
        return -1;
    }
    return static_cast<int32_t>(count);
}

int32_t CVlClientDoc::ReadItemInfo(plat::IStream* stream) const {
    uint8_t bytes[kItemInfoSize] = {};
    uint32_t read = 0;
    if (stream == nullptr || plat::Failed(stream->Read(bytes, sizeof bytes, &read)) || read != sizeof bytes) return -1;
    const uint32_t count = plat::LoadLittle<uint32_t>(bytes);
    // A stored count of 0x80000000 or more would turn negative as a signed result and blur with
    // the failure value, so it is reported as -1. The reserved bytes are read but not checked.
    return count > INT32_MAX ? -1 : static_cast<int32_t>(count);
}

}  // namespace vlk
