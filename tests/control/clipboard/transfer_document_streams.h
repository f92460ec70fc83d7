#pragma once
// The streams of a transfer document's image, read and replaced, for the tests that damage one.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/frames/storage_bytes.h"

namespace vlk::test {

// The document with one stream replaced by the bytes (empty bytes: the stream taken out).
inline std::vector<uint8_t> WithStream(const std::vector<uint8_t>& document, const std::u16string& name,
                                       const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStorage> root;
    EXPECT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(document, plat::STGM_READWRITE, root.Out())));
    static_cast<void>(root->DestroyElement(name.c_str()));  // absent is fine
    if (!bytes.empty()) PutStream(root.Get(), name, bytes);
    EXPECT_TRUE(plat::Succeeded(root->Commit(0)));
    std::vector<uint8_t> image;
    EXPECT_TRUE(plat::Succeeded(plat::SaveStorageToBytes(root.Get(), &image)));
    return image;
}

// The bytes of one stream of the document; empty when it is absent.
inline std::vector<uint8_t> StreamOf(const std::vector<uint8_t>& document, const std::u16string& name) {
    plat::ComPtr<plat::IStorage> root;
    EXPECT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(document, plat::STGM_READ, root.Out())));
    return StreamBytes(root.Get(), name);
}

}  // namespace vlk::test
