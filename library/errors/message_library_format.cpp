/*
 * Decodes the little-endian data resources of a message library into plain structs. Each reader
 * finds its resource by type and name, compares its size with what it is about to decode, and
 * answers with nothing (or 0 for a button identifier) rather than a half-filled result. A message
 * code leads to its record, and the record in turn names the placeholder table that is read along
 * with it. The functions keep no state between calls.
 */
#include "library/errors/message_library_format.h"

#include <algorithm>

#include "platform/util/byte_order.h"

namespace klib {
namespace {

// The header's first four words must equal these, in this order; one mismatch rejects the whole
// header.
constexpr uint16_t kHeaderWords[4] = {6503, 808, 2050, 0};
constexpr size_t kHeaderWordCount = 16;
constexpr size_t kButtonSetWords = 8;

}  // namespace

std::optional<MessageLibraryGroups> ReadLibraryGroups(const plat::ResourceLibrary& library) {
    const auto header = library.FindData(kRcDataType, kLibraryHeaderName);
    if (!header || header->size() < kHeaderWordCount * 2) return std::nullopt;
    std::array<uint16_t, kHeaderWordCount> words{};
    plat::LoadInts<plat::ByteOrder::kLittle>(header->data(), std::span<uint16_t>(words));
    for (size_t i = 0; i < 4; ++i) {
        if (words[i] != kHeaderWords[i]) return std::nullopt;
    }
    // The keys fill words 9 to 15, the last of the 16, so a count above seven would point past
    // them. All seven are copied whatever the count says; only the count tells how many are
    // served.
    if (words[6] != 1 || words[7] != 1 || words[8] > kMaxLibraryGroups) return std::nullopt;
    MessageLibraryGroups groups;
    groups.count = words[8];
    for (size_t i = 0; i < kMaxLibraryGroups; ++i) groups.keys[i] = static_cast<int16_t>(words[9 + i]);
    return groups;
}

std::optional<StoredMessage> ReadStoredMessage(const plat::ResourceLibrary& library, uint32_t code) {
    // The high half picks the resource type and the low half the name: code 0x00010005 is resource
    // 5 of type 257.
    const auto bytes = library.FindData(MessageResourceType(static_cast<uint16_t>(code >> 16)),
                                        static_cast<uint16_t>(code & 0xFFFF));
    if (!bytes || bytes->size() < MessageRecord::kSize) return std::nullopt;
    plat::LittleEndianReader reader(*bytes);
    StoredMessage message;
    MessageRecord& record = message.record;
    // The reader moves on with each call, so these lines must keep the stored order. Ten words,
    // two 32-bit values and a last word make the 30 bytes checked above.
    record.innerCodeHigh = reader.U16();
    record.innerCodeLow = reader.U16();
    record.textId = reader.U16();
    record.helpFileId = reader.U16();
    record.categoryId = reader.U16();
    record.helpWindowId = reader.U16();
    record.buttonSetName = reader.U16();
    record.type = reader.U16();
    record.placeholderCount = reader.U16();
    record.placeholderTableName = reader.U16();
    record.helpContextId = reader.I32();
    record.errorCode = reader.I32();
    record.secondaryCode = reader.U16();
    if (record.placeholderCount > kMaxPlaceholders) return std::nullopt;
    // Name 0 stands for no table, and the identifiers and positions then stay zero.
    if (record.placeholderTableName != 0) {
        const auto table = library.FindData(kRcDataType, record.placeholderTableName);
        if (!table || table->size() < PlaceholderTable::kSize) return std::nullopt;
        plat::LoadInts<plat::ByteOrder::kLittle>(table->data(), std::span<uint16_t>(message.placeholders.nameIds));
        // The four name identifiers take the first 8 bytes, the four positions the next 8.
        plat::LoadInts<plat::ByteOrder::kLittle>(table->data() + 8, std::span<uint16_t>(message.placeholders.positions));
    }
    return message;
}

std::optional<ButtonSet> ReadButtonSet(const plat::ResourceLibrary& library, uint16_t tableName, int32_t set) {
    if (set < 1 || set > kButtonSets) return std::nullopt;
    const auto table = library.FindData(kRcDataType, tableName);
    if (!table || table->size() < kButtonSets * kButtonSetWords * 2) return std::nullopt;
    std::array<uint16_t, kButtonSetWords> words{};
    // Sets are numbered from 1 and take 16 bytes each, so set 2 starts at byte 16 and the whole
    // table is 48 bytes long.
    plat::LoadInts<plat::ByteOrder::kLittle>(table->data() + (set - 1) * kButtonSetWords * 2, std::span<uint16_t>(words));
    ButtonSet buttons;
    buttons.focus = words[0];
    // Captions are words 3 to 7 of the set, so the cap keeps the count within what was read.
    buttons.count = std::min<uint16_t>(words[2], kMaxButtonsInSet);
    for (size_t i = 0; i < kMaxButtonsInSet; ++i) buttons.captions[i] = words[3 + i];
    return buttons;
}

uint16_t ReadButtonId(const plat::ResourceLibrary& library, uint32_t index) {
    const auto table = library.FindData(kRcDataType, kButtonIdTableName);
    uint16_t id = 0;
    // The index is widened before it is doubled, so that a large one does not wrap in 32 bits
    // where size_t is wider. A stored 0 and a missing element look the same to the caller.
    if (!table || !plat::LoadAt<plat::ByteOrder::kLittle>(*table, size_t{index} * 2, id)) return 0;
    return id;
}

}  // namespace klib
