// Untrusted bytes as the native data ("CONTENTS") of an embedded picture: loaded through the
// class registry as a container loads it, and when accepted, saved and read again to the same
// contents.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/com/class_registry.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = plat::Succeeded(plat::objects::RegisterStandInServers(plat::TheClassRegistry()));
    if (!registered) std::abort();
    constexpr uint32_t kWrite = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    if (plat::Failed(plat::WriteClassStg(storage.Get(), plat::objects::kTestPictureClsid))) return 0;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->CreateStream(plat::objects::kContentsStreamName, kWrite, stream.Out()))) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written))) return 0;
    stream.Reset();

    plat::ComPtr<plat::IPersistStorage> loaded;
    if (plat::Failed(plat::OleLoad(storage.Get(), plat::IID_IPersistStorage, nullptr, reinterpret_cast<void**>(loaded.Out())))) {
        return 0;
    }
    const auto* picture = plat::objects::CTestPicture::FromUnknown(loaded.Get());
    if (picture == nullptr) std::abort();
    plat::ComPtr<plat::IStorage> copy;
    if (plat::Failed(plat::CreateMemoryStorage(copy.Out()))) return 0;
    if (plat::Failed(plat::OleSave(loaded.Get(), copy.Get(), false))) std::abort();
    plat::objects::PictureContents again;
    if (plat::Failed(plat::objects::ReadPictureContents(copy.Get(), &again)) || !(again == picture->Contents())) {
        std::abort();
    }
    return 0;
}
