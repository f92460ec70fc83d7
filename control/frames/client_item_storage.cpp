// The client document's item storage: "EmbedItems" in a document storage, holding the item
// information stream "EmbeddingInfo" and one "Embedding %lu" storage per item: a copy of the
// item's own storage (what its object saved) and its picture in the stream "\3EmbeddedPress".
// Every count, number and size read from it is checked against what the storage holds before
// anything is made.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"
#include "control/frames/frame_item_record.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The container document's names: its item storage and the stream of item information.
constexpr const char16_t* kItemsStorageName = CVlClientDoc::kItemStorageName.data();
constexpr const char16_t* kItemsInfoName = CVlClientDoc::kItemInfoStreamName.data();
// The new item storage is built under this name and the old one set aside under the other
// until the new one has taken its place.
constexpr char16_t kItemsBuildName[] = u"EmbedItemsSave";
constexpr char16_t kItemsAsideName[] = u"EmbedItemsOld";

constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

// The count and reserved bytes that the container document reads and writes.
constexpr size_t kInfoHeaderSize = CVlClientDoc::kItemInfoSize;

template <typename Value>
Value Take(const uint8_t* record, size_t offset) {
    return plat::LoadLittle<Value>(record + offset);
}

[[nodiscard]] bool WriteBytes(plat::IStorage* storage, const char16_t* name, const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->CreateStream(name, kCreateMode, stream.Out()))) return false;
    if (bytes.empty()) return true;
    if (bytes.size() > plat::kMaxStreamSize) return false;
    uint32_t written = 0;
    const auto size = static_cast<uint32_t>(bytes.size());
    return plat::Succeeded(stream->Write(bytes.data(), size, &written)) && written == size;
}

// The first `limit` bytes of a stream (all of it when shorter); false when it cannot be read.
[[nodiscard]] bool ReadBytes(plat::IStorage* storage, const char16_t* name, uint64_t limit, std::vector<uint8_t>& out) {
    plat::ComPtr<plat::IStream> stream;
    plat::StatStg stat;
    if (plat::Failed(storage->OpenStream(name, kReadMode, stream.Out())) ||
        plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME))) {
        return false;
    }
    // The size is that of a stream that exists, so the buffer is backed by the data.
    const uint64_t size = std::min({stat.size, limit, plat::kMaxStreamSize});
    out.assign(static_cast<size_t>(size), 0);
    uint32_t read = 0;
    return size == 0 || (plat::Succeeded(stream->Read(out.data(), static_cast<uint32_t>(size), &read)) && read == size);
}

// The item's picture from its "Embedding %lu" storage; nothing happens when the storage has
// none or it does not read (the item then shows no picture until its object gives one).
void ReadPresentation(plat::IStorage* embedding, CVireClientItem& item) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(embedding->OpenStream(item.GetPressStreamName().c_str(), kReadMode, stream.Out()))) return;
    const CSnapShotStore store;
    plat::FormatEtc format;
    plat::StgMedium medium;
    if (!store.ReadSnapShot(stream.Get(), &format, &medium)) return;
    item.SetPresentationFormat(store.DescriptionOf(format.format));
    item.SetPresentation(medium);
}

// Writes the item's picture; a picture that does not write leaves no stream behind.
void WritePresentation(plat::IStorage* embedding, const CVireClientItem& item) {
    if (item.GetPresentation().tymed == plat::TYMED_NULL) return;
    const std::u16string name = item.GetPressStreamName();
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(embedding->CreateStream(name.c_str(), kCreateMode, stream.Out()))) return;
    if (!CSnapShotStore().WriteSnapShot(&item.GetPresentationFormat(), &item.GetPresentation(), stream.Get())) {
        stream.Reset();
        static_cast<void>(embedding->DestroyElement(name.c_str()));
    }
}

// The item's own storage and picture from the "Embedding %lu" of its source number.
[[nodiscard]] bool ReadItemStorage(plat::IStorage* items, CVireClientItem& item) {
    plat::ComPtr<plat::IStorage> embedding;
    plat::ComPtr<plat::IStorage> own;
    const std::u16string press = item.GetPressStreamName();
    if (plat::Failed(items->OpenStorage(CVlClientItem::StorageNameOf(item.GetSourceNumber()).c_str(), kReadMode, embedding.Out())) ||
        plat::Failed(plat::CreateMemoryStorage(own.Out())) || plat::Failed(embedding->CopyTo({&press, 1}, own.Get())) ||
        plat::Failed(own->Commit(0))) {
        return false;
    }
    item.SetItemStorage(own.Get());
    ReadPresentation(embedding.Get(), item);
    return true;
}

// Whether the item's object runs, so that its storage may have changed since it was read.
bool IsRunning(const CVireClientItem& item) {
    const int32_t state = item.GetItemState();
    return item.HasObject() && (state == CVlClientItem::kActiveState || state == CVlClientItem::kActiveUIState);
}

// Writes the item into a new "Embedding %lu" of its number: a copy of its own storage (none for
// a static picture) and its picture.
[[nodiscard]] bool WriteItemStorage(plat::IStorage* items, CVireClientItem& item) {
    const bool isStatic = item.GetItemType() == CVlClientItem::kStaticType;
    if (!isStatic && !item.HasStorage()) return false;
    // A running object saves itself first, so that the copy holds what it shows.
    if (!isStatic && IsRunning(item)) {
        static_cast<void>(item.UpdatePresentation(0));
        static_cast<void>(item.SaveObject());
    }
    plat::ComPtr<plat::IStorage> embedding;
    if (plat::Failed(items->CreateStorage(CVlClientItem::StorageNameOf(item.GetItemNumber()).c_str(), kCreateMode, embedding.Out()))) {
        return false;
    }
    if (!isStatic && plat::Failed(item.GetItemStorage()->CopyTo({}, embedding.Get()))) return false;
    WritePresentation(embedding.Get(), item);
    return true;
}

[[nodiscard]] bool CopyItemStorage(plat::IStorage* fromItems, uint32_t fromNumber, plat::IStorage* items, uint32_t number) {
    if (fromItems == nullptr || fromNumber == 0) return false;
    plat::ComPtr<plat::IStorage> from;
    plat::ComPtr<plat::IStorage> to;
    if (plat::Failed(fromItems->OpenStorage(CVlClientItem::StorageNameOf(fromNumber).c_str(), kReadMode, from.Out())) ||
        plat::Failed(items->CreateStorage(CVlClientItem::StorageNameOf(number).c_str(), kCreateMode, to.Out()))) {
        return false;
    }
    return plat::Succeeded(from->CopyTo({}, to.Get()));
}

[[nodiscard]] bool WriteItemsInfo(plat::IStorage* items, const std::vector<CVireClientItem*>& list) {
    const CSnapShotStore store;
    std::vector<uint8_t> info(kInfoHeaderSize, 0);
    plat::StoreLittle<uint32_t>(info.data(), static_cast<uint32_t>(list.size()));
    for (const CVireClientItem* item : list) AppendFrameItemRecord(info, *item, store);
    return WriteBytes(items, kItemsInfoName, info);
}

// Copies the streams of the old item storage (other than the item information, which is
// written anew) into the new one.
[[nodiscard]] bool KeepOldStreams(plat::IStorage* old, plat::IStorage* built) {
    std::vector<plat::StatStg> elements;
    if (plat::Failed(old->EnumElements(&elements))) return false;
    for (const plat::StatStg& element : elements) {
        if (element.type == plat::STGTY_STREAM && element.name != kItemsInfoName) {
            std::vector<uint8_t> bytes;
            if (!ReadBytes(old, element.name.c_str(), plat::kMaxStreamSize, bytes) ||
                !WriteBytes(built, element.name.c_str(), bytes)) {
                return false;
            }
        }
    }
    return true;
}

// Puts the storage built under kItemsBuildName in the place of the item storage, keeping the
// old one aside until then; false (the old one back in place) when a step fails.
[[nodiscard]] bool ReplaceItemsStorage(plat::IStorage* document) {
    static_cast<void>(document->DestroyElement(kItemsAsideName));  // a leftover of an earlier failed save
    const plat::HRESULT aside = document->RenameElement(kItemsStorageName, kItemsAsideName);
    if (plat::Failed(aside) && aside != plat::STG_E_FILENOTFOUND) return false;
    if (plat::Failed(document->RenameElement(kItemsBuildName, kItemsStorageName))) {
        if (plat::Succeeded(aside)) static_cast<void>(document->RenameElement(kItemsAsideName, kItemsStorageName));
        return false;
    }
    if (plat::Succeeded(aside)) static_cast<void>(document->DestroyElement(kItemsAsideName));
    return true;
}

// The smallest positive numbers that no one of a set has, in rising order.
class FreeNumbers {
public:
    explicit FreeNumbers(std::unordered_set<uint32_t>& used) : used_(used) {}
    uint32_t Next() {
        while (used_.contains(candidate_)) ++candidate_;
        used_.insert(candidate_);
        return candidate_;
    }

private:
    std::unordered_set<uint32_t>& used_;
    uint32_t candidate_ = 1;
};

}  // namespace

void CVireClientDoc::AssignItemNumbers(const std::vector<CVireClientItem*>& items) const {
    const std::unordered_set<CVireClientItem*> saved(items.begin(), items.end());
    std::unordered_set<uint32_t> used;
    for (int32_t position = 0; position < GetItemCount(); ++position) {
        const CVireClientItem* held = GetItem(position);
        if (held != nullptr && !saved.contains(const_cast<CVireClientItem*>(held))) used.insert(held->GetItemNumber());
    }
    std::vector<CVireClientItem*> renumber;
    for (CVireClientItem* item : items) {
        if (item->GetItemNumber() == 0 || !used.insert(item->GetItemNumber()).second) renumber.push_back(item);
    }
    FreeNumbers free(used);
    for (CVireClientItem* item : renumber) item->SetItemNumber(free.Next());
}

bool CVireClientDoc::RemoveItemsStorage(plat::IStorage* documentStorage) {
    if (documentStorage == nullptr) return true;
    const plat::HRESULT hr = documentStorage->DestroyElement(kItemsStorageName);
    return plat::Succeeded(hr) || hr == plat::STG_E_FILENOTFOUND;
}

bool CVireClientDoc::SaveItems(plat::IStorage* documentStorage, const std::vector<CVireClientItem*>& items) {
    return SaveItemsFrom(documentStorage, nullptr, items);
}

bool CVireClientDoc::SaveItemsFrom(plat::IStorage* documentStorage, plat::IStorage* source,
                                   const std::vector<CVireClientItem*>& items) {
    if (documentStorage == nullptr) return false;
    if (items.empty()) return RemoveItemsStorage(documentStorage);
    // The UI-active item's object saves itself first.
    if (CVlClientItem* active = GetUIActiveItem()) static_cast<void>(active->SaveObject());
    try {
        AssignItemNumbers(items);
        static_cast<void>(documentStorage->DestroyElement(kItemsBuildName));  // a leftover of an earlier failed save
        bool written = false;
        // Saved over the file the document came from: its item storage is the source of the
        // unchanged items, and its streams other than the item information are kept.
        plat::ComPtr<plat::IStorage> sourceItems;
        const bool overSource = source != nullptr && source == documentStorage;
        if (source != nullptr) static_cast<void>(source->OpenStorage(kItemsStorageName, kReadMode, sourceItems.Out()));
        {
            plat::ComPtr<plat::IStorage> built;
            if (plat::Failed(documentStorage->CreateStorage(kItemsBuildName, kCreateMode, built.Out()))) return false;
            written = WriteItemsInfo(built.Get(), items) && (!overSource || !sourceItems || KeepOldStreams(sourceItems.Get(), built.Get()));
            for (size_t i = 0; written && i < items.size(); ++i) {
                CVireClientItem& item = *items[i];
                // An unchanged item of the source file is copied from it (also one never read);
                // any other is written from its own storage.
                if (item.GetSourceNumber() != 0 && !item.IsDirty() && !IsRunning(item) &&
                    !(item.GetItemType() == CVlClientItem::kStaticType && item.HasStorage())) {
                    written = CopyItemStorage(sourceItems.Get(), item.GetSourceNumber(), built.Get(), item.GetItemNumber());
                } else {
                    written = WriteItemStorage(built.Get(), item);
                }
            }
        }
        sourceItems.Reset();
        if (written && ReplaceItemsStorage(documentStorage)) {
            // Saved over the source itself: the items' storages there are now under their own
            // numbers and as the items hold them.
            if (overSource) {
                for (CVireClientItem* item : items) {
                    item->SetSourceNumber(item->GetItemNumber());
                    item->SetDirty(false);
                }
            }
            return true;
        }
        static_cast<void>(documentStorage->DestroyElement(kItemsBuildName));
        return false;
    } catch (const std::bad_alloc&) {
        static_cast<void>(documentStorage->DestroyElement(kItemsBuildName));
        return false;
    }
}

bool CVireClientDoc::ReadItemData(CVireClientItem& item, plat::IStorage* source) const {
    if (item.HasStorage()) return true;
    if (source == nullptr || item.GetSourceNumber() == 0) return false;
    plat::ComPtr<plat::IStorage> items;
    if (plat::Failed(source->OpenStorage(kItemsStorageName, kReadMode, items.Out()))) return false;
    try {
        if (!ReadItemStorage(items.Get(), item)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Read as it stands in the file: unchanged until its object or picture changes.
    item.SetDirty(false);
    return true;
}

bool CVireClientDoc::LoadItems(plat::IStorage* documentStorage, bool readData) {
    if (documentStorage == nullptr) return true;
    plat::ComPtr<plat::IStorage> items;
    const plat::HRESULT opened = documentStorage->OpenStorage(kItemsStorageName, kReadMode, items.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return true;
    if (plat::Failed(opened)) return false;
    try {
        std::vector<uint8_t> info;
        if (!ReadBytes(items.Get(), kItemsInfoName, plat::kMaxStreamSize, info) || info.size() < kInfoHeaderSize) return false;
        const uint32_t count = Take<uint32_t>(info.data(), 0);
        if (count == 0) return true;
        // The count must be backed by the stream's records before any is read.
        if (count > (info.size() - kInfoHeaderSize) / kFrameItemRecordMinSize) return false;
        const CSnapShotStore store;
        size_t at = kInfoHeaderSize;

        std::unordered_set<uint32_t> used;
        for (int32_t position = 0; position < GetItemCount(); ++position) {
            if (const CVireClientItem* item = GetItem(position)) used.insert(item->GetItemNumber());
        }
        std::vector<std::unique_ptr<CVadFrameInfo>> read;
        std::vector<CVadFrameInfo*> renumber;
        read.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = std::make_unique<CVadFrameInfo>(-1);
            // An item without a number has no storage to read.
            if (!ReadFrameItemRecord(info, at, *item, store, true) || item->GetItemNumber() == 0) return false;
            item->SetPendingFrameMark(true);
            plat::ComPtr<plat::IStorage> embedding;
            if (plat::Failed(items->OpenStorage(CVlClientItem::StorageNameOf(item->GetSourceNumber()).c_str(), kReadMode, embedding.Out()))) {
                return false;
            }
            embedding.Reset();
            if (readData) {
                if (!ReadItemStorage(items.Get(), *item)) return false;
                item->SetSourceNumber(0);
            } else {
                item->SetDataDeferred();
            }
            if (!used.insert(item->GetItemNumber()).second) renumber.push_back(item.get());
            read.push_back(std::move(item));
        }
        FreeNumbers free(used);
        for (CVadFrameInfo* item : renumber) item->SetItemNumber(free.Next());
        const int32_t first = GetItemCount();
        for (std::unique_ptr<CVadFrameInfo>& item : read) {
            if (!AddItem(std::move(item))) {
                DeleteItemsFrom(first);
                return false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vlk
