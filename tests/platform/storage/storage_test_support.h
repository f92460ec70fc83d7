/*
 * Gives the storage tests reproducible content and a way to compare whole trees. Pattern makes
 * bytes from a size and a seed, PutStream stores them, and List walks a storage through ListInto,
 * reducing each stream to a Digest of what ReadAll returns. Elements are opened exclusively while
 * listing, so callers should release their own pointers to sub-storages and streams first. Two
 * listings are equal when paths, classes, sizes and hashes agree; the order of enumeration does
 * not matter because the map sorts by path.
 */
#pragma once
// Helpers of the storage tests: writing and reading whole streams and flattening a storage into
// a map from path to content that tests can compare.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/storage.h"

namespace storage_test {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kWrite = plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kReadWrite = plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
// Includes read and write access, so what is created can be filled and read through the same
// pointer.
inline constexpr uint32_t kCreate = plat::STGM_CREATE | kReadWrite;

inline constexpr plat::CLSID kClassA{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
// All fields differ between the two classes, and the last eight bytes run in opposite directions,
// so mixed-up classes or a reversed byte order become visible.
inline constexpr plat::CLSID kClassB{0xCAFEBABE, 0x0001, 0x0002, {8, 7, 6, 5, 4, 3, 2, 1}};

// Test names are ASCII (control characters included): one byte per unit.
inline std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

inline Bytes Pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    // i * 7 alone would repeat every 256 bytes; adding i >> 8 shifts each following block by one.
    // With seed 10, byte 0 is 10 and byte 256 is 10 + 1792 + 1, which is 11 modulo 256. Blocks
    // written in the wrong order therefore change the content.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

// Replaces a stream that already has this name. The stream is released on return, so it can be
// opened again at once. A failed ASSERT ends only this helper, not the calling test.
inline void PutStream(plat::IStorage* storage, const std::u16string& name, const Bytes& content) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->CreateStream(name.c_str(), plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                    stream.Out()),
              plat::S_OK);
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(content.data(), static_cast<uint32_t>(content.size()), &written), plat::S_OK);
    ASSERT_EQ(written, content.size());
}

// Reads from the start wherever the position was, and leaves it at the end.
inline Bytes ReadAll(plat::IStream* stream) {
    plat::StatStg stat;
    EXPECT_EQ(stream->Stat(&stat, plat::STATFLAG_NONAME), plat::S_OK);
    Bytes bytes(stat.size);
    uint32_t read = 0;
    EXPECT_EQ(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
    EXPECT_EQ(read, bytes.size());
    return bytes;
}

// A short stand-in for a stream's content: its size and a hash of its bytes.
inline std::string Digest(const Bytes& bytes) {
    uint64_t hash = 1469598103934665603ull;
    // The xor comes before the multiplication, so the order of the bytes counts as well as their
    // values. The unsigned product wraps at 64 bits by design of the type.
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return std::to_string(bytes.size()) + " bytes #" + std::to_string(hash);
}

// Every element below storage by path ("Sub/Stream"): a storage maps to "<storage clsid>", a
// stream to its digest.
using Listing = std::map<std::string, std::string>;

// Goes down recursively, with the path so far and a slash as the prefix: "Contents" in "Embedding
// 1" in "EmbedItems" gets the key "EmbedItems/Embedding 1/Contents". Each parent stays open while
// its children are visited.
inline void ListInto(plat::IStorage* storage, const std::string& prefix, Listing* out) {
    std::vector<plat::StatStg> elements;
    ASSERT_EQ(storage->EnumElements(&elements), plat::S_OK);
    for (const plat::StatStg& element : elements) {
        const std::string path = prefix + Narrow(element.name);
        if (element.type == plat::STGTY_STORAGE) {
            (*out)[path] = "<storage " + element.clsid.ToString() + ">";
            plat::ComPtr<plat::IStorage> child;
            ASSERT_EQ(storage->OpenStorage(element.name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                           child.Out()),
                      plat::S_OK);
            ListInto(child.Get(), path + "/", out);
        } else {
            plat::ComPtr<plat::IStream> stream;
            ASSERT_EQ(storage->OpenStream(element.name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                          stream.Out()),
                      plat::S_OK);
            (*out)[path] = Digest(ReadAll(stream.Get()));
        }
    }
}

inline Listing List(plat::IStorage* storage) {
    Listing listing;
    plat::StatStg stat;
    EXPECT_EQ(storage->Stat(&stat, plat::STATFLAG_NONAME), plat::S_OK);
    // The root has no name to list, so its class goes under the empty path; this makes a lost root
    // class show up in comparisons.
    listing[""] = "<storage " + stat.clsid.ToString() + ">";
    ListInto(storage, "", &listing);
    return listing;
}

}  // namespace storage_test
