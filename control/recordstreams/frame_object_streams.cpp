/*
 * Moves the frame, object and description tables between CFrameObjectTables and their streams. A
 * reader checks the header against the stream's size, decodes the entries into a local list and
 * hands that list to the tables at the end, so an earlier failure changes nothing there. A writer
 * builds header and entries as one block in memory and writes it in one call. The templates take
 * the entry size and the coding function, so the frame and object tables share one path, and the
 * descriptions, whose header is laid out differently, join it after their own header check.
 */
#include "control/recordstreams/frame_object_streams.h"

#include <array>
#include <new>
#include <span>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kTableHeaderSize = 4;

// The header and the bytes after it that the stream holds: 1, or -1.
int32_t ReadTableHeader(plat::IStream* stream, uint32_t* header, uint64_t* bytesLeft) {
    plat::StatStg stat;
    // The seek to the start is what makes stat.size minus the header the true number of bytes
    // still ahead, wherever the caller left the position.
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size < kTableHeaderSize ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        return engine_result::kCannotCreate;
    }
    std::array<uint8_t, kTableHeaderSize> bytes{};
    if (ReadRecordBytes(stream, bytes) != engine_result::kOk) return engine_result::kCannotCreate;
    *header = plat::LoadLittle<uint32_t>(bytes.data());
    *bytesLeft = stat.size - kTableHeaderSize;
    return engine_result::kOk;
}

// The entry count of a header that holds a total length: -1 unless it is 4 plus whole entries
// that the stream holds.
int64_t TableEntryCount(uint32_t total, uint32_t entrySize, uint64_t bytesLeft) {
    // A total below 4 would wrap round to a huge length in the subtraction that follows. With
    // 26-byte entries, a total of 56 leaves 52 bytes and gives 2 entries, 57 leaves 53 and is
    // refused, and 4 is a valid empty table.
    if (total < kTableHeaderSize) return -1;
    const uint32_t entryBytes = total - kTableHeaderSize;
    if (entryBytes % entrySize != 0 || entryBytes > bytesLeft || entryBytes / entrySize > kMaxFrameObjectEntries) return -1;
    return entryBytes / entrySize;
}

// Reads count stored entries of Size bytes and decodes each: 1, -1 or -7.
template <uint32_t Size, class Entry, class Decode>
int32_t ReadTableEntries(plat::IStream* stream, uint32_t count, Decode decode, std::vector<Entry>& entries) {
    try {
        // Both callers have compared count times Size with the bytes left, so whatever the header
        // claims, this buffer stays within the stream's own size.
        std::vector<uint8_t> bytes(size_t{count} * Size);
        if (ReadRecordBytes(stream, bytes) != engine_result::kOk) return engine_result::kCannotCreate;
        entries.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            entries.push_back(decode(std::span<const uint8_t, Size>(bytes.data() + size_t{i} * Size, Size)));
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

// Writes the header and each entry's stored image: 1, -1 or -7.
template <uint32_t Size, class Entry, class Encode>
int32_t WriteTableEntries(plat::IStream* stream, uint32_t header, const std::vector<Entry>& entries, Encode encode) {
    try {
        // The buffer starts zeroed, so a byte that encode leaves alone goes out as 0. Two 26-byte
        // entries take 56 bytes, the second starting at 30.
        std::vector<uint8_t> bytes(kTableHeaderSize + entries.size() * Size);
        plat::StoreLittle<uint32_t>(bytes.data(), header);
        for (size_t i = 0; i < entries.size(); ++i) {
            encode(entries[i], std::span<uint8_t, Size>(bytes.data() + kTableHeaderSize + i * Size, Size));
        }
        return WriteRecordBytes(stream, bytes) == engine_result::kOk ? engine_result::kOk
                                                                    : engine_result::kCannotCreate;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

// A table whose header holds its total length: the header, then entries of Size bytes.
template <uint32_t Size, class Entry, class Decode>
int32_t ReadLengthHeadedTable(plat::IStream* stream, Decode decode, std::vector<Entry>& entries) {
    uint32_t header = 0;
    uint64_t bytesLeft = 0;
    if (const int32_t code = ReadTableHeader(stream, &header, &bytesLeft); code != engine_result::kOk) return code;
    const int64_t count = TableEntryCount(header, Size, bytesLeft);
    if (count < 0) return engine_result::kCannotCreate;
    return ReadTableEntries<Size>(stream, static_cast<uint32_t>(count), decode, entries);
}

template <uint32_t Size, class Entry, class Encode>
int32_t WriteLengthHeadedTable(plat::IStream* stream, const std::vector<Entry>& entries, Encode encode) {
    // The tables refuse more than 65535 entries, so the total stays within 32 bits: a full frame
    // table gives 4 + 65535 * 26 = 1703914.
    const auto header = static_cast<uint32_t>(kTableHeaderSize + entries.size() * Size);
    return WriteTableEntries<Size>(stream, header, entries, encode);
}

}  // namespace

int32_t ReadFrameTableStream(plat::IStream* stream, CFrameObjectTables& tables) {
    if (stream == nullptr) return engine_result::kElementAbsent;
    std::vector<FrameTableEntry> entries;
    const int32_t code = ReadLengthHeadedTable<kStoredFrameEntrySize>(stream, ReadStoredFrameEntry, entries);
    return code == engine_result::kOk ? tables.SetSortedEntries(std::move(entries)) : code;
}

int32_t ReadObjectTableStream(plat::IStream* stream, CFrameObjectTables& tables) {
    if (stream == nullptr) return engine_result::kElementAbsent;
    std::vector<ObjectTableEntry> entries;
    const int32_t code = ReadLengthHeadedTable<kStoredObjectEntrySize>(stream, ReadStoredObjectEntry, entries);
    return code == engine_result::kOk ? tables.SetObjectEntries(std::move(entries)) : code;
}

int32_t ReadObjectDescriptionStream(plat::IStream* stream, CFrameObjectTables& tables) {
    if (stream == nullptr) return engine_result::kElementAbsent;
    uint32_t header = 0;
    uint64_t bytesLeft = 0;
    if (const int32_t code = ReadTableHeader(stream, &header, &bytesLeft); code != engine_result::kOk) return code;
    const uint32_t count = header & 0xFFFF;
    // Two descriptions make the header 0x01DC0002, since 476 is 0x1DC. The product is taken in 64
    // bits to match bytesLeft, and bytes past the last description are ignored.
    if ((header >> 16) != kObjectDescriptionSize || uint64_t{count} * kObjectDescriptionSize > bytesLeft) {
        return engine_result::kCannotCreate;
    }
    std::vector<ObjectDescription> descriptions;
    const int32_t code = ReadTableEntries<kObjectDescriptionSize>(stream, count, ReadStoredObjectDescription, descriptions);
    // The number of descriptions is not compared with the number of objects here;
    // GetObjectDescription checks an index against both.
    return code == engine_result::kOk ? tables.SetObjectDescriptions(std::move(descriptions)) : code;
}

int32_t WriteFrameTableStream(plat::IStream* stream, const CFrameObjectTables& tables) {
    const auto& entries = tables.FrameEntries();
    // Nothing is written, not even a header, and stream is not used. An empty object table, by
    // contrast, still gets its header with a total of 4.
    if (entries.empty()) return engine_result::kOk;
    return WriteLengthHeadedTable<kStoredFrameEntrySize>(stream, entries, WriteStoredFrameEntry);
}

int32_t WriteObjectTableStream(plat::IStream* stream, const CFrameObjectTables& tables) {
    const auto& entries = tables.ObjectEntries();
    return WriteLengthHeadedTable<kStoredObjectEntrySize>(stream, entries, WriteStoredObjectEntry);
}

int32_t WriteObjectDescriptionStream(plat::IStream* stream, const CFrameObjectTables& tables) {
    const auto& descriptions = tables.ObjectDescriptions();
    // Only a save fills the tables for writing, and it adds entry and description together.
    if (descriptions.size() != tables.ObjectCount()) return engine_result::kCannotCreate;
    // The count comes from a 16-bit value, so it cannot spill into the size in the high half.
    const uint32_t header = (kObjectDescriptionSize << 16) | tables.ObjectCount();
    return WriteTableEntries<kObjectDescriptionSize>(stream, header, descriptions, WriteStoredObjectDescription);
}

}  // namespace vlk
