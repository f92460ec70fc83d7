#pragma once
// An in-memory stream holding the given bytes, positioned at its start: what a reader test feeds
// the readers that take a stream. Failures are reported as test failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage.h"
#include "platform/storage/storage_result.h"

namespace test_support {

inline plat::ComPtr<plat::IStream> MemoryStreamOf(std::string_view bytes) {
    plat::ComPtr<plat::IStream> stream;
    EXPECT_EQ(plat::CreateMemoryStream(stream.Out()), plat::S_OK);
    if (!stream) return stream;
    uint32_t written = 0;
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
    EXPECT_EQ(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    return stream;
}

}  // namespace test_support
