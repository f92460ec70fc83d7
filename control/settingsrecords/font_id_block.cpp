/*
 * Turns four font identifiers into the 16-byte block and back, with the serializer translating
 * between identifiers and the stream's font numbers. Writing takes two passes: the first settles a
 * number and kind for each slot, defaults included, and the second copies numbers into slots that
 * refer to another and stores the bytes. Reading goes slot by slot and fills the gaps afterwards.
 */
#include "control/settingsrecords/font_id_block.h"

#include "control/settingsrecords/record_bytes.h"
#include "control/settingsrecords/settings_codes.h"

namespace vlk::settings_records {
namespace {

constexpr int16_t kKindFont = -1;
constexpr int16_t kKindUnset = 2;
constexpr int16_t kKindFirstSlot = 3;
constexpr int16_t kKindThirdSlot = 4;

constexpr int16_t kUnsetId = -1;
constexpr int16_t kFirstSlotId = -2;
constexpr int16_t kThirdSlotId = -3;

struct Entry {
    int16_t number = 0;
    int16_t kind = kKindUnset;
};

// The entry of an identifier; nullopt when it names a font the stream cannot number.
std::optional<Entry> EntryOf(int16_t id, CDocSerializer& serializer) {
    if (id == kUnsetId) return Entry{0, kKindUnset};
    if (id == kFirstSlotId) return Entry{0, kKindFirstSlot};
    if (id == kThirdSlotId) return Entry{0, kKindThirdSlot};
    const std::optional<uint16_t> number = serializer.NumberOfFontId(id);
    if (!number) return std::nullopt;
    // The cast keeps the 16 bits: number 0x8001 is held as -32767 and turns back into 0x8001
    // through the uint16_t cast in ReadFontIdBlock.
    return Entry{static_cast<int16_t>(*number), kKindFont};
}

std::optional<Entry> DefaultEntry(std::optional<int16_t> id, CDocSerializer& serializer) {
    return id ? EntryOf(*id, serializer) : std::nullopt;
}

}  // namespace

int32_t WriteFontIdBlock(std::span<uint8_t, kFontIdBlockSize> block, const FontIds& ids, CDocSerializer& serializer) {
    std::array<Entry, 4> entries{};
    int32_t result = kOk;
    for (size_t i = 0; i < entries.size(); ++i) {
        // An unset identifier yields a kind 2 entry rather than nullopt, so the fallbacks below
        // apply only to fonts without a number.
        std::optional<Entry> entry = EntryOf(ids[i], serializer);
        if (!entry && i == 0) entry = DefaultEntry(serializer.DefaultFont1(), serializer);
        if (!entry && i == 2) entry = DefaultEntry(serializer.DefaultFont2(), serializer);
        if (!entry && i == 0) {
            entry = Entry{0, kKindUnset};
            result = kMissingLayout;
        }
        entries[i] = entry.value_or(Entry{0, kKindFirstSlot});
    }
    // Ascending order matters: entry 2 has taken entry 0's number before entry 3 copies it. With
    // identifiers 5, -2, -2, -3 and font 5 numbered 7, the numbers are 7, 7, 7, 7 and the kinds
    // -1, 3, 3, 4.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == kKindFirstSlot) entries[i].number = entries[0].number;
        if (i == 3 && entries[i].kind == kKindThirdSlot) entries[i].number = entries[2].number;
        Put16(block, 2 * i, entries[i].number);
        Put16(block, 8 + 2 * i, entries[i].kind);
    }
    return result;
}

FontIds ReadFontIdBlock(std::span<const uint8_t, kFontIdBlockSize> block, const CDocSerializer& serializer) {
    FontIds ids{};
    for (size_t i = 0; i < ids.size(); ++i) {
        const int16_t number = Get16(block, 2 * i);
        const int16_t kind = Get16(block, 8 + 2 * i);
        ids[i] = kUnsetId;
        if (kind == kKindFirstSlot) ids[i] = kFirstSlotId;
        if (kind == kKindThirdSlot) ids[i] = kThirdSlotId;
        // Stored font numbers are 16-bit values of their own: the top bit is part of the number.
        if (kind == kKindFont) {
            ids[i] = serializer.FontIdOfNumber(static_cast<uint16_t>(number)).value_or(kUnsetId);
        }
    }
    // Entry 0 stays -1 when the stream has no first default font.
    if (ids[0] == kUnsetId) ids[0] = serializer.DefaultFont1().value_or(kUnsetId);
    if (ids[1] == kUnsetId) ids[1] = kFirstSlotId;
    if (ids[2] == kUnsetId) ids[2] = serializer.DefaultFont2().value_or(kFirstSlotId);
    if (ids[3] == kUnsetId) ids[3] = kThirdSlotId;
    return ids;
}

}  // namespace vlk::settings_records
