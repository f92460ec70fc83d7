#pragma once
// Resource-only libraries (the ".TBL" message libraries): files that hold numbered data
// resources and a string table and nothing else, in our own layout. Everything is little-endian:
//
//   header   "KRSC" (4 bytes), version (16 bits, 1), reserved (16 bits),
//            data resource count (32 bits), string count (32 bits)
//   then one 12-byte entry a data resource: type (16), name (16), offset (32), size (32)
//   then one 8-byte entry a string: id (16), length (16), offset (32)
//
// Offsets count from the start of the file. A library is parsed whole when it is loaded: every
// count, offset and length is checked against the bytes, and a file that fails any check is not
// a library. Where two entries share a key, the first holds.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class ResourceLibrary {
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kDataEntrySize = 12;
    static constexpr size_t kStringEntrySize = 8;
    // The files read are bounded: a message library is small.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // The library in bytes (copied); null when they are not one.
    [[nodiscard]] static std::shared_ptr<const ResourceLibrary> Parse(std::span<const uint8_t> bytes);
    // The library in a file (a UTF-8 path); null when it cannot be read or is not one.
    [[nodiscard]] static std::shared_ptr<const ResourceLibrary> Load(const std::string& path);

    // The bytes of data resource (type, name); nullopt when there is none.
    std::optional<std::span<const uint8_t>> FindData(uint16_t type, uint16_t name) const;
    // String `id` as a caller's buffer of bufferSize bytes receives it: at most bufferSize - 1
    // bytes (a trail byte of a cut double-byte character dropped); nullopt when there is no such
    // string or the buffer holds nothing.
    std::optional<std::string> LoadString(uint16_t id, size_t bufferSize) const;
    // The (type, name) of every data resource, in order.
    std::vector<std::pair<uint16_t, uint16_t>> DataKeys() const;

private:
    ResourceLibrary() = default;

    std::vector<uint8_t> bytes_;
    std::map<std::pair<uint16_t, uint16_t>, std::pair<uint32_t, uint32_t>> data_;  // -> offset, size
    std::map<uint16_t, std::pair<uint32_t, uint16_t>> strings_;                      // -> offset, length
};

// Makes the bytes of a resource library (tests, benchmarks, the host's default library).
class ResourceLibraryWriter {
public:
    void AddData(uint16_t type, uint16_t name, std::span<const uint8_t> bytes);
    void AddString(uint16_t id, std::string_view bytes);
    std::vector<uint8_t> Bytes() const;

private:
    struct Data {
        uint16_t type;
        uint16_t name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Data> data_;
    std::vector<std::pair<uint16_t, std::string>> strings_;
};

}  // namespace plat
