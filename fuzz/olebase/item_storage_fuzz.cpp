// The item information of a document's item storage: the bytes are its "EmbeddingInfo" beside
// three item storages ("Embedding 1" to "Embedding 3"). A load is all or nothing, never makes
// more items than records the bytes hold, and what loads saves and loads back as many items.
#include <cstdint>
#include <span>
#include <vector>

#include "control/frames/client_document.h"
#include "control/frames/frame_item_record.h"
#include "fuzz/common/fuzz_stream.h"

namespace {

using kelto::fuzz::Check;

constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

plat::ComPtr<plat::IStorage> FileWithInfo(std::span<const uint8_t> info) {
    plat::ComPtr<plat::IStorage> file;
    plat::ComPtr<plat::IStorage> items;
    if (plat::Failed(plat::CreateMemoryStorage(file.Out())) || plat::Failed(file->CreateStorage(u"EmbedItems", kCreate, items.Out())) ||
        !kelto::fuzz::StreamOf(items.Get(), u"EmbeddingInfo", info)) {
        return {};
    }
    for (const char16_t* name : {u"Embedding 1", u"Embedding 2", u"Embedding 3"}) {
        plat::ComPtr<plat::IStorage> embedding;
        if (plat::Failed(items->CreateStorage(name, kCreate, embedding.Out())) ||
            !kelto::fuzz::StreamOf(embedding.Get(), u"CONTENTS", std::span<const uint8_t>(info.data(), info.size() < 8 ? info.size() : 8))) {
            return {};
        }
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const plat::ComPtr<plat::IStorage> file = FileWithInfo({data, size});
    if (!file) return 0;
    for (const bool readData : {false, true}) {
        vlk::CVireClientDoc document;
        document.SetSourceStorage(file.Get());
        if (!document.LoadItems(file.Get(), readData)) {
            Check(document.GetItemCount() == 0);
            continue;
        }
        Check(size >= 16 && static_cast<size_t>(document.GetItemCount()) <= (size - 16) / vlk::kFrameItemRecordMinSize);
        std::vector<vlk::CVireClientItem*> items;
        for (int32_t i = 0; i < document.GetItemCount(); ++i) items.push_back(document.GetItem(i));
        plat::ComPtr<plat::IStorage> target;
        Check(plat::Succeeded(plat::CreateMemoryStorage(target.Out())));
        Check(document.SaveItemsFrom(target.Get(), file.Get(), items));
        vlk::CVireClientDoc again;
        Check(again.LoadItems(target.Get(), true) && again.GetItemCount() == document.GetItemCount());
    }
    return 0;
}
