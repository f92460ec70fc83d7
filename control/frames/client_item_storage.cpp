// The client document's item storage: "EmbedItems" in a document storage, holding the item
// information stream "EmbeddingInfo" and one "Embedding %lu" storage per item with the item's
// object data. Every count, number and size read from it is checked against what the storage
// holds before anything is made.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "control/frames/client_document.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The container document's names: its item storage and the stream of item information.
constexpr const char16_t* kItemsStorageName = CVlClientDoc::kItemStorageName.data();
constexpr const char16_t* kItemsInfoName = CVlClientDoc::kItemInfoStreamName.data();
constexpr char16_t kObjectDataName[] = u"ObjectData";
// The new item storage is built under this name and the old one set aside under the other
// until the new one has taken its place.
constexpr char16_t kItemsBuildName[] = u"EmbedItemsSave";
constexpr char16_t kItemsAsideName[] = u"EmbedItemsOld";

constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

// The count and reserved bytes that the container document reads and writes.
constexpr size_t kInfoHeaderSize = CVlClientDoc::kItemInfoSize;
// The client item's 64 bytes and the frame item's 16 after them.
constexpr size_t kItemRecordSize = 80;
constexpr uint32_t kRecordMark = 0x100;
constexpr uint32_t kEmbeddedItemType = 2;
constexpr uint32_t kContentAspect = 1;

std::u16string EmbeddingName(uint32_t number) {
    std::u16string name = u"Embedding ";
    for (char c : std::to_string(number)) name.push_back(static_cast<char16_t>(c));
    return name;
}

template <typename Value>
void Put(std::vector<uint8_t>& out, size_t offset, Value value) {
    plat::StoreLittle<Value>(out.data() + offset, value);
}

template <typename Value>
Value Take(const uint8_t* record, size_t offset) {
    return plat::LoadLittle<Value>(record + offset);
}

void WriteItemRecord(std::vector<uint8_t>& out, size_t at, const CVireClientItem& item) {
    const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(&item);
    const plat::gfx::Size extent = frameItem != nullptr ? frameItem->GetSavedExtent() : plat::gfx::Size{};
    const plat::gfx::Point offset = frameItem != nullptr ? frameItem->GetStoredOffset() : plat::gfx::Point{};
    Put<uint32_t>(out, at + 0, kRecordMark);
    Put<uint32_t>(out, at + 4, kEmbeddedItemType);
    Put<uint32_t>(out, at + 8, item.GetItemNumber());
    Put<uint32_t>(out, at + 14, kContentAspect);
    Put<int32_t>(out, at + 18, extent.width);
    Put<int32_t>(out, at + 22, extent.height);
    Put<uint32_t>(out, at + 34, kContentAspect);
    Put<int32_t>(out, at + 38, -1);
    Put<int32_t>(out, at + 64, item.GetFrameIndex());
    Put<int32_t>(out, at + 68, offset.x);
    Put<int32_t>(out, at + 72, offset.y);
    Put<uint32_t>(out, at + 76, frameItem != nullptr ? frameItem->GetBaselineFlag() : 0);
}

// A frame item from its record with the pending-frame mark; null for a damaged record.
std::unique_ptr<CVadFrameInfo> ReadItemRecord(const uint8_t* record) {
    if (Take<uint32_t>(record, 0) != kRecordMark) return nullptr;
    const uint32_t number = Take<uint32_t>(record, 8);
    if (number == 0) return nullptr;  // an item without a number has no storage to read
    auto item = std::make_unique<CVadFrameInfo>(Take<int32_t>(record, 64));
    item->SetItemNumber(number);
    item->SetSourceNumber(number);
    item->SetExtents({Take<int32_t>(record, 18), Take<int32_t>(record, 22)},
                     {Take<int32_t>(record, 68), Take<int32_t>(record, 72)});
    item->SetBaselineFlag(Take<uint32_t>(record, 76));
    item->SetPendingFrameMark(true);
    return item;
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
    try {
        out.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t read = 0;
    return size == 0 || (plat::Succeeded(stream->Read(out.data(), static_cast<uint32_t>(size), &read)) && read == size);
}

[[nodiscard]] bool WriteItemStorage(plat::IStorage* items, const CVireClientItem& item) {
    plat::ComPtr<plat::IStorage> embedding;
    if (plat::Failed(items->CreateStorage(EmbeddingName(item.GetItemNumber()).c_str(), kCreateMode, embedding.Out()))) {
        return false;
    }
    return WriteBytes(embedding.Get(), kObjectDataName, item.GetObjectData());
}

[[nodiscard]] bool CopyItemStorage(plat::IStorage* items, const CVireClientItem& item, plat::IStorage* sourceItems) {
    if (sourceItems == nullptr || item.GetSourceNumber() == 0) return false;
    plat::ComPtr<plat::IStorage> from;
    plat::ComPtr<plat::IStorage> to;
    if (plat::Failed(sourceItems->OpenStorage(EmbeddingName(item.GetSourceNumber()).c_str(), kReadMode, from.Out())) ||
        plat::Failed(items->CreateStorage(EmbeddingName(item.GetItemNumber()).c_str(), kCreateMode, to.Out()))) {
        return false;
    }
    return plat::Succeeded(from->CopyTo({}, to.Get()));
}

[[nodiscard]] bool WriteItemsInfo(plat::IStorage* items, const std::vector<CVireClientItem*>& list) {
    std::vector<uint8_t> info(kInfoHeaderSize + kItemRecordSize * list.size(), 0);
    Put<uint32_t>(info, 0, static_cast<uint32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) WriteItemRecord(info, kInfoHeaderSize + kItemRecordSize * i, *list[i]);
    return WriteBytes(items, kItemsInfoName, info);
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

}  // namespace

void CVireClientDoc::AssignItemNumbers(const std::vector<CVireClientItem*>& items) const {
    uint32_t highest = 0;
    for (int32_t position = 0; position < GetItemCount(); ++position) {
        if (const CVireClientItem* held = GetItem(position)) highest = std::max(highest, held->GetItemNumber());
    }
    std::unordered_set<uint32_t> used;
    for (CVireClientItem* item : items) {
        if (item->GetItemNumber() == 0 || !used.insert(item->GetItemNumber()).second) {
            item->SetItemNumber(++highest);
            used.insert(highest);
        }
    }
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
    try {
        AssignItemNumbers(items);
        static_cast<void>(documentStorage->DestroyElement(kItemsBuildName));  // a leftover of an earlier failed save
        bool written = false;
        {
            plat::ComPtr<plat::IStorage> built;
            if (plat::Failed(documentStorage->CreateStorage(kItemsBuildName, kCreateMode, built.Out()))) return false;
            // The source's item storage, opened when the first item needs it.
            plat::ComPtr<plat::IStorage> sourceItems;
            bool sourceOpened = false;
            written = WriteItemsInfo(built.Get(), items);
            for (size_t i = 0; written && i < items.size(); ++i) {
                const CVireClientItem& item = *items[i];
                if (item.HasStorage()) {
                    written = WriteItemStorage(built.Get(), item);
                    continue;
                }
                if (!sourceOpened && source != nullptr) {
                    static_cast<void>(source->OpenStorage(kItemsStorageName, kReadMode, sourceItems.Out()));
                    sourceOpened = true;
                }
                written = CopyItemStorage(built.Get(), item, sourceItems.Get());
            }
        }
        if (written && ReplaceItemsStorage(documentStorage)) {
            // Saved over the source itself: the items still to be read are now under their
            // own numbers.
            if (documentStorage == source) {
                for (CVireClientItem* item : items) {
                    if (!item->HasStorage()) item->SetSourceNumber(item->GetItemNumber());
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
    plat::ComPtr<plat::IStorage> embedding;
    if (plat::Failed(source->OpenStorage(kItemsStorageName, kReadMode, items.Out())) ||
        plat::Failed(items->OpenStorage(EmbeddingName(item.GetSourceNumber()).c_str(), kReadMode, embedding.Out()))) {
        return false;
    }
    std::vector<uint8_t> data;
    if (!ReadBytes(embedding.Get(), kObjectDataName, plat::kMaxStreamSize, data)) return false;
    item.SetObjectData(std::move(data));
    item.SetSourceNumber(0);
    return true;
}

bool CVireClientDoc::LoadItems(plat::IStorage* documentStorage, bool readData) {
    if (documentStorage == nullptr) return true;
    plat::ComPtr<plat::IStorage> items;
    const plat::HRESULT opened = documentStorage->OpenStorage(kItemsStorageName, kReadMode, items.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return true;
    if (plat::Failed(opened)) return false;
    try {
        std::vector<uint8_t> header;
        if (!ReadBytes(items.Get(), kItemsInfoName, kInfoHeaderSize, header) || header.size() < kInfoHeaderSize) return false;
        const uint32_t count = Take<uint32_t>(header.data(), 0);
        std::vector<uint8_t> info;
        const uint64_t needed = kInfoHeaderSize + static_cast<uint64_t>(kItemRecordSize) * count;
        // The count must be backed by the stream's records before any is read.
        if (!ReadBytes(items.Get(), kItemsInfoName, needed, info) || info.size() < needed) return false;

        std::vector<std::unique_ptr<CVadFrameInfo>> read;
        read.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CVadFrameInfo> item = ReadItemRecord(info.data() + kInfoHeaderSize + kItemRecordSize * i);
            if (item == nullptr) return false;
            plat::ComPtr<plat::IStorage> embedding;
            if (plat::Failed(items->OpenStorage(EmbeddingName(item->GetSourceNumber()).c_str(), kReadMode, embedding.Out()))) {
                return false;
            }
            if (readData) {
                std::vector<uint8_t> data;
                if (!ReadBytes(embedding.Get(), kObjectDataName, plat::kMaxStreamSize, data)) return false;
                item->SetObjectData(std::move(data));
                item->SetSourceNumber(0);
            } else {
                item->SetDataDeferred();
            }
            read.push_back(std::move(item));
        }
        // Numbers already held, or repeated in the storage, are given new ones at the next save.
        const int32_t first = GetItemCount();
        std::unordered_set<uint32_t> held;
        for (int32_t position = 0; position < GetItemCount(); ++position) {
            if (const CVireClientItem* item = GetItem(position)) held.insert(item->GetItemNumber());
        }
        for (std::unique_ptr<CVadFrameInfo>& item : read) {
            if (!held.insert(item->GetItemNumber()).second) item->SetItemNumber(0);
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
