#pragma once
// A memory stream holding the fuzzer's bytes, and the abort that marks a broken promise.

#include <cstdint>
#include <cstdlib>

#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage.h"

namespace style_tables_fuzz {

inline void Check(bool holds) {
    if (!holds) std::abort();
}

// A new stream of the storage holding the bytes, positioned at 0; null when it cannot be made.
inline plat::ComPtr<plat::IStream> StreamOf(plat::IStorage* storage, const char16_t* name, const uint8_t* data,
                                            size_t size) {
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    if (plat::Failed(storage->CreateStream(name, plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE,
                                           stream.Out())) ||
        (size != 0 && plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written))) ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        return nullptr;
    }
    return stream;
}

}  // namespace style_tables_fuzz
