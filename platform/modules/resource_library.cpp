/*
 * Turns the bytes of a resource library into two lookup tables, and builds such bytes in turn.
 * Load reads a file and hands it to Parse, which checks both directories and fills maps from key
 * to place over one private copy of the bytes. FindData and LoadString slice that copy without
 * further bounds checks, so they depend on Parse having checked each place. The writer only
 * collects until Bytes is called, because the offsets depend on both counts.
 */
#include "platform/modules/resource_library.h"

#include <algorithm>

#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"

namespace plat {
namespace {

constexpr uint8_t kResourceMagic[4] = {'K', 'R', 'S', 'C'};
constexpr uint16_t kResourceVersion = 1;

// The ranges are the lead bytes of Shift_JIS double-byte characters; 0xA1 to 0xDF, between them,
// are single-byte characters there.
bool ResourceLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

std::shared_ptr<const ResourceLibrary> ResourceLibrary::Parse(std::span<const uint8_t> bytes) {
    LittleEndianReader reader(bytes);
    uint8_t magic[4] = {};
    if (!reader.ReadBytes(magic) || !std::equal(std::begin(magic), std::end(magic), kResourceMagic)) return nullptr;
    const uint16_t version = reader.U16();
    reader.U16();
    const uint32_t dataCount = reader.U32();
    const uint32_t stringCount = reader.U32();
    // A short header must be turned away before the next step: with fewer than 16 bytes the
    // subtraction of kHeaderSize would wrap around.
    if (!reader.Ok() || version != kResourceVersion) return nullptr;
    // Both directories must fit in the bytes before anything is taken from them.
    const size_t rest = bytes.size() - kHeaderSize;
    if (dataCount > rest / kDataEntrySize) return nullptr;
    // Dividing keeps a huge count from overflowing a product. In a 40-byte file rest is 24: one
    // data entry leaves 12 bytes, so at most one string entry passes (12 / 8 = 1).
    if (stringCount > (rest - dataCount * kDataEntrySize) / kStringEntrySize) return nullptr;

    std::shared_ptr<ResourceLibrary> library(new ResourceLibrary);
    for (uint32_t i = 0; i < dataCount; ++i) {
        const uint16_t type = reader.U16();
        const uint16_t name = reader.U16();
        const uint32_t offset = reader.U32();
        const uint32_t size = reader.U32();
        if (!FitsAt(bytes.size(), offset, size)) return nullptr;
        library->data_.try_emplace({type, name}, offset, size);
    }
    for (uint32_t i = 0; i < stringCount; ++i) {
        const uint16_t id = reader.U16();
        const uint16_t length = reader.U16();
        const uint32_t offset = reader.U32();
        if (!FitsAt(bytes.size(), offset, length)) return nullptr;
        library->strings_.try_emplace(id, offset, length);
    }
    if (!reader.Ok()) return nullptr;
    library->bytes_.assign(bytes.begin(), bytes.end());
    return library;
}

std::shared_ptr<const ResourceLibrary> ResourceLibrary::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, kMaxFileBytes, false, bytes) != 0) return nullptr;
    return Parse(bytes);
}

std::optional<std::span<const uint8_t>> ResourceLibrary::FindData(uint16_t type, uint16_t name) const {
    const auto found = data_.find({type, name});
    if (found == data_.end()) return std::nullopt;
    // The view points into bytes_, so it holds only while the library lives. A resource of size 0
    // gives an empty view, not nullopt.
    return std::span<const uint8_t>(bytes_).subspan(found->second.first, found->second.second);
}

std::optional<std::string> ResourceLibrary::LoadString(uint16_t id, size_t bufferSize) const {
    const auto found = strings_.find(id);
    if (found == strings_.end() || bufferSize < 2) return std::nullopt;
    const auto [offset, length] = found->second;
    std::string text(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
    // A string stops at its first NUL, as a C string does.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    if (text.size() > bufferSize - 1) {
        // Cut at a character boundary: walk the characters up to the limit.
        size_t end = 0;
        while (end < bufferSize - 1) {
            // With the bytes 41 82 A0 and a bufferSize of 3 the limit is 2: 0x41 moves end to 1,
            // the pair from 0x82 would end at 3, so one byte stays.
            const size_t width = ResourceLeadByte(static_cast<uint8_t>(text[end])) ? 2 : 1;
            if (end + width > bufferSize - 1) break;
            end += width;
        }
        text.resize(end);
    }
    return text;
}

std::vector<std::pair<uint16_t, uint16_t>> ResourceLibrary::DataKeys() const {
    std::vector<std::pair<uint16_t, uint16_t>> keys;
    for (const auto& [key, place] : data_) keys.push_back(key);
    return keys;
}

void ResourceLibraryWriter::AddData(uint16_t type, uint16_t name, std::span<const uint8_t> bytes) {
    data_.push_back({type, name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

void ResourceLibraryWriter::AddString(uint16_t id, std::string_view bytes) { strings_.emplace_back(id, std::string(bytes)); }

std::vector<uint8_t> ResourceLibraryWriter::Bytes() const {
    std::vector<uint8_t> out;
    ByteAppender<ByteOrder::kLittle> append(out);
    append.AppendBytes(kResourceMagic);
    append.Append<uint16_t>(kResourceVersion);
    append.Append<uint16_t>(0);
    append.Append<uint32_t>(static_cast<uint32_t>(data_.size()));
    append.Append<uint32_t>(static_cast<uint32_t>(strings_.size()));
    // Payloads begin right behind both directories. One 5-byte resource and one 3-byte string give
    // 16 + 12 + 8 = 36 for the resource, 41 for the string and 44 bytes in all.
    size_t offset = ResourceLibrary::kHeaderSize + data_.size() * ResourceLibrary::kDataEntrySize +
                    strings_.size() * ResourceLibrary::kStringEntrySize;
    for (const Data& data : data_) {
        append.Append<uint16_t>(data.type);
        append.Append<uint16_t>(data.name);
        append.Append<uint32_t>(static_cast<uint32_t>(offset));
        append.Append<uint32_t>(static_cast<uint32_t>(data.bytes.size()));
        offset += data.bytes.size();
    }
    for (const auto& [id, text] : strings_) {
        append.Append<uint16_t>(id);
        append.Append<uint16_t>(static_cast<uint16_t>(text.size()));
        append.Append<uint32_t>(static_cast<uint32_t>(offset));
        offset += text.size();
    }
    // The payloads must follow in the order in which the offsets were handed out, data before
    // strings, or the directories would point at the wrong bytes.
    for (const Data& data : data_) append.AppendBytes(data.bytes);
    for (const auto& [id, text] : strings_) {
        append.AppendBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    return out;
}

}  // namespace plat
