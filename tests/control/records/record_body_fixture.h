#pragma once
// A memory stream holding given bytes, and the bytes a stream holds, for the record tests.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage.h"

namespace vlk::record_test {

// A new stream named "s" in a new memory storage, holding bytes, positioned at 0.
class StreamFixture {
public:
    explicit StreamFixture(std::span<const uint8_t> bytes = {}) {
        if (plat::Failed(plat::CreateMemoryStorage(storage_.Out())) ||
            plat::Failed(storage_->CreateStream(u"s", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                                stream_.Out()))) {
            return;
        }
        uint32_t written = 0;
        if (!bytes.empty()) (void)stream_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
        (void)stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr);
    }

    plat::IStorage* Storage() const { return storage_.Get(); }
    plat::IStream* Stream() const { return stream_.Get(); }

    // Every byte of the stream; the position moves to its end.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes(4096);
        uint32_t got = 0;
        (void)stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr);
        (void)stream_->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
        bytes.resize(got);
        return bytes;
    }

private:
    plat::ComPtr<plat::IStorage> storage_;
    plat::ComPtr<plat::IStream> stream_;
};

}  // namespace vlk::record_test
