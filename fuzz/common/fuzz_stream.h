#pragma once
// What the fuzz targets of the stored streams share: the abort that marks a broken promise, and
// a memory stream holding the fuzzer's bytes.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/common/fuzz_check.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage.h"

namespace kelto::fuzz {

// A new stream of the storage holding the bytes, positioned at 0; null when it cannot be made.
inline plat::ComPtr<plat::IStream> StreamOf(plat::IStorage* storage, const char16_t* name,
                                            std::span<const uint8_t> bytes = {}) {
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    if (plat::Failed(storage->CreateStream(name, plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE,
                                           stream.Out())) ||
        (!bytes.empty() && plat::Failed(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written))) ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        return nullptr;
    }
    return stream;
}

}  // namespace kelto::fuzz
