#pragma once
// Streams in memory made of bytes and read back whole, for the tests of the stream formats.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage.h"

namespace vlk::test {

// A stream holding the bytes, its position at the start.
inline plat::ComPtr<plat::IStream> StreamOf(const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStream(stream.Out())));
    uint32_t written = 0;
    if (!bytes.empty()) EXPECT_TRUE(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    EXPECT_TRUE(plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    return stream;
}

// Every byte of the stream.
inline std::vector<uint8_t> AllBytes(plat::IStream* stream) {
    plat::StatStg stat;
    EXPECT_TRUE(plat::Succeeded(stream->Stat(&stat, plat::STATFLAG_NONAME)));
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    if (!bytes.empty()) EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    return bytes;
}

}  // namespace vlk::test
