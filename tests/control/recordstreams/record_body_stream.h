#pragma once
// A memory stream that a record writer writes a body into and a record reader reads it back
// from, for the tests of single records.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"

namespace vlk::record_test {

class RecordBodyStream {
public:
    RecordBodyStream() {
        EXPECT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage_.Out())));
        Reset();
    }
    plat::IStream* Get() { return stream_.Get(); }
    // An empty stream again.
    void Reset() {
        stream_ = nullptr;
        EXPECT_FALSE(plat::Failed(storage_->CreateStream(
            u"body", plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE, stream_.Out())));
    }
    // Runs a body writer on an empty stream: its result, with the length it reported.
    int32_t Write(const std::function<int32_t(plat::IStream*, uint32_t*)>& writer, uint32_t& length) {
        Reset();
        length = 0;
        return writer(Get(), &length);
    }
    // The position back at the start, for a reader.
    void Rewind() { EXPECT_FALSE(plat::Failed(stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr))); }
    // The stream's bytes, the position back at the start.
    std::vector<uint8_t> Bytes() {
        plat::StatStg stat;
        EXPECT_FALSE(plat::Failed(stream_->Stat(&stat, plat::STATFLAG_NONAME)));
        std::vector<uint8_t> bytes(stat.size);
        uint32_t read = 0;
        EXPECT_FALSE(plat::Failed(stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
        if (!bytes.empty()) {
            EXPECT_FALSE(plat::Failed(stream_->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
        }
        EXPECT_FALSE(plat::Failed(stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
        return bytes;
    }
    // Replaces the stream's bytes, the position at the start.
    void SetBytes(const std::vector<uint8_t>& bytes) {
        Reset();
        uint32_t written = 0;
        if (!bytes.empty()) {
            EXPECT_FALSE(plat::Failed(stream_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
        }
        EXPECT_FALSE(plat::Failed(stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    }

private:
    plat::ComPtr<plat::IStorage> storage_;
    plat::ComPtr<plat::IStream> stream_;
};

}  // namespace vlk::record_test
