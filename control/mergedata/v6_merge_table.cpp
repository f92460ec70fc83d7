/*
 * Walks the entries of a merge table stream to its definition block and reads the field count, the
 * separator and the field names. The functions share the stream position: GetTableFieldCount and
 * GetTableSeparator each seek from the start and, on success, stop right after the 80-byte block,
 * where ReadNextFieldName finds its first record. ReadTableNameLine makes that seek itself, so it
 * does not depend on where the stream stood before.
 */
#include "control/mergedata/v6_merge_table.h"

#include <algorithm>
#include <array>
#include <span>

#include "control/records/record_streams.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kTableStreamLengthSize = 4;
constexpr size_t kFieldCountOffset = 48;
constexpr size_t kSeparatorOffset = 58;
constexpr uint8_t kNameEndBytes[] = {0xFE, 0x41};

bool SeekTo(plat::IStream* stream, int64_t offset, uint32_t origin, uint64_t* position = nullptr) {
    return plat::Succeeded(stream->Seek(offset, origin, position));
}

// The definition block of the first type-1 entry; false when it cannot be read whole.
bool ReadDefinition(plat::IStream* table, std::array<uint8_t, kMergeTableDefinitionSize>& block) {
    // The order matters: FindTableEntry leaves the stream at the start of the entry's body, which
    // the read then takes.
    return table != nullptr && FindTableEntry(table, kMergeTableDefinitionEntry) == 1 &&
           ReadRecordBytes(table, block) == 1;
}

}  // namespace

int32_t FindTableEntry(plat::IStream* table, uint16_t entryType) {
    // The stream's own length word is read past, as it always was: the walk ends where the
    // stream does, since every step moves on by at least a header.
    if (table == nullptr || !SeekTo(table, kTableStreamLengthSize, plat::STREAM_SEEK_SET)) return 0;
    uint64_t position = kTableStreamLengthSize;
    for (;;) {
        std::array<uint8_t, kMergeTableEntryHeaderSize> header{};
        if (ReadRecordBytes(table, header) != 1) return 0;
        if (plat::LoadLittle<uint16_t>(header.data() + 4) == entryType) return 1;
        // The stored length leaves out the header: an entry at 4 with an 80-byte body puts the
        // next header at 4 + 16 + 80 = 100. The sum is 64-bit, so a length near the 32-bit limit
        // cannot wrap and send the walk backwards.
        position += kMergeTableEntryHeaderSize + uint64_t{plat::LoadLittle<uint32_t>(header.data())};
        if (!SeekTo(table, static_cast<int64_t>(position), plat::STREAM_SEEK_SET)) return 0;
    }
}

uint16_t GetTableFieldCount(plat::IStream* table) {
    std::array<uint8_t, kMergeTableDefinitionSize> block{};
    if (!ReadDefinition(table, block)) return kMergeTableCountUnreadable;
    // A stored 1200 becomes 999, and so does a stored 0xFFFF, which keeps a count that was read
    // apart from kMergeTableCountUnreadable.
    return std::min(plat::LoadLittle<uint16_t>(block.data() + kFieldCountOffset), kMaxMergeTableFields);
}

int32_t GetTableSeparator(plat::IStream* table, MergeTableSeparator& separator) {
    std::array<uint8_t, kMergeTableDefinitionSize> block{};
    if (!ReadDefinition(table, block)) return -1;
    std::copy_n(block.begin() + kSeparatorOffset, separator.size(), separator.begin());
    return 1;
}

size_t TableSeparatorLength(const MergeTableSeparator& separator) {
    return static_cast<size_t>(std::find(separator.begin(), separator.end(), 0) - separator.begin());
}

int32_t ReadNextFieldName(plat::IStream* table, std::string& name) {
    std::array<uint8_t, kMergeTableFieldRecordSize> record{};
    if (table == nullptr || ReadRecordBytes(table, record) != 1) return 0;
    // Only 17 bytes are searched, so a name without a zero is cut there. A record that starts with
    // a zero gives an empty name and still counts as read.
    const auto field = std::span(record).first(kMergeTableMaxNameLength);
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    name.assign(field.begin(), end);
    return 1;
}

uint16_t ReadTableNameLine(plat::IStream* table, uint16_t count, std::vector<uint8_t>& line) {
    if (GetTableFieldCount(table) == kMergeTableCountUnreadable) return 0;  // to the first field record
    uint16_t read = 0;
    // The count is tested before the read, so no record past the last wanted one is consumed.
    for (std::string name; read < count && ReadNextFieldName(table, name) == 1; ++read) {
        line.insert(line.end(), name.begin(), name.end());
        line.insert(line.end(), std::begin(kNameEndBytes), std::end(kNameEndBytes));
    }
    return read;
}

}  // namespace vlk
