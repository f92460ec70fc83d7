// Untrusted bytes as the native data ("CONTENTS") of an embedded picture and of a static picture:
// loaded through the class registry as a container loads it, and when accepted, saved and read
// again to the same contents.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/com/class_registry.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/static_picture.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"

namespace {

// The object of the class loaded from a storage whose "CONTENTS" holds the bytes; null when it
// does not load.
plat::ComPtr<plat::IPersistStorage> Loaded(const plat::CLSID& clsid, const uint8_t* data, size_t size,
                                           plat::ComPtr<plat::IStorage>* storage) {
    constexpr uint32_t kWrite = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
    if (plat::Failed(plat::CreateMemoryStorage(storage->Out()))) return nullptr;
    if (plat::Failed(plat::WriteClassStg(storage->Get(), clsid))) return nullptr;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed((*storage)->CreateStream(plat::objects::kContentsStreamName, kWrite, stream.Out()))) return nullptr;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written))) return nullptr;
    stream.Reset();
    plat::ComPtr<plat::IPersistStorage> loaded;
    if (plat::Failed(plat::OleLoad(storage->Get(), plat::IID_IPersistStorage, nullptr, reinterpret_cast<void**>(loaded.Out())))) {
        return nullptr;
    }
    return loaded;
}

// A copy of what the object saves.
plat::ComPtr<plat::IStorage> Saved(plat::IPersistStorage* loaded) {
    plat::ComPtr<plat::IStorage> copy;
    if (plat::Failed(plat::CreateMemoryStorage(copy.Out()))) std::abort();
    if (plat::Failed(plat::OleSave(loaded, copy.Get(), false))) std::abort();
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = plat::Succeeded(plat::objects::RegisterStandInServers(plat::TheClassRegistry()));
    if (!registered) std::abort();
    plat::ComPtr<plat::IStorage> storage;
    if (const plat::ComPtr<plat::IPersistStorage> loaded = Loaded(plat::objects::kTestPictureClsid, data, size, &storage)) {
        const auto* picture = plat::objects::CTestPicture::FromUnknown(loaded.Get());
        if (picture == nullptr) std::abort();
        plat::objects::PictureContents again;
        if (plat::Failed(plat::objects::ReadPictureContents(Saved(loaded.Get()).Get(), &again)) || !(again == picture->Contents())) {
            std::abort();
        }
    }
    // A static picture keeps the picture it was made with, or is an embedded picture's panel.
    if (const plat::ComPtr<plat::IPersistStorage> loaded = Loaded(plat::objects::kStaticPictureClsid, data, size, &storage)) {
        plat::objects::StaticPicture held;
        if (plat::objects::ReadStaticPicture(storage.Get(), &held) != plat::S_OK) return 0;
        plat::objects::StaticPicture again;
        if (plat::objects::ReadStaticPicture(Saved(loaded.Get()).Get(), &again) != plat::S_OK || !(again == held)) std::abort();
    }
    return 0;
}
