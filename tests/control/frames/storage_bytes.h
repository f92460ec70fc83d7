/*
 * Makes memory storages for tests, puts bytes into their named streams and reads them back, and
 * builds big-endian test data. A test typically creates a storage, fills streams, runs the code
 * under test and then reads or looks up the result. Failures are reported through the test
 * framework's macros.
 */
#pragma once
// Named streams of a memory storage as byte vectors, for the tests of the frame streams.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk::test {

inline plat::ComPtr<plat::IStorage> NewMemoryStorage() {
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns one.
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    return storage;
}

inline void PutStream(plat::IStorage* storage, const std::u16string& name, const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    // A failed ASSERT leaves this helper but not the calling test. STGM_CREATE replaces a stream
    // that already has the name.
    ASSERT_TRUE(plat::Succeeded(storage->CreateStream(
        name.c_str(), plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE, stream.Out())));
    uint32_t written = 0;
    // Empty bytes still leave a stream of length 0, which HasElement finds.
    if (!bytes.empty()) {
        ASSERT_TRUE(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
    }
}

// The stream's bytes; empty when it is absent.
inline std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const std::u16string& name) {
    plat::ComPtr<plat::IStream> stream;
    if (!plat::Succeeded(storage->OpenStream(name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return {};
    }
    // One read into a buffer of 65536 bytes, then cut to the count delivered; that size is the
    // most this returns.
    std::vector<uint8_t> bytes(1 << 16);
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    return bytes;
}

inline bool HasElement(plat::IStorage* storage, const std::u16string& name) {
    // Tells an absent stream from an empty one, which StreamBytes returns alike.
    std::vector<plat::StatStg> elements;
    EXPECT_TRUE(plat::Succeeded(storage->EnumElements(&elements)));
    for (const plat::StatStg& element : elements) {
        if (element.name == name) return true;
    }
    return false;
}

// Appends big-endian values to a byte vector.
inline void AppendBig16(std::vector<uint8_t>& bytes, uint16_t value) {
    // High byte first: 0x1234 is appended as 0x12, 0x34.
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}
inline void AppendBig32(std::vector<uint8_t>& bytes, uint32_t value) {
    AppendBig16(bytes, static_cast<uint16_t>(value >> 16));
    AppendBig16(bytes, static_cast<uint16_t>(value));
}
// A chunk {tag, length, body}.
inline void AppendChunk(std::vector<uint8_t>& bytes, uint16_t tag, const std::vector<uint8_t>& body) {
    AppendBig16(bytes, tag);
    // The length counts the body alone, not the four header bytes, and is 16 bits wide. A body of
    // 3 bytes makes a chunk of 7.
    AppendBig16(bytes, static_cast<uint16_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
}

}  // namespace vlk::test
