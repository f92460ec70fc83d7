/*
 * Turns the bodies of stored items into field data. A decorated run becomes a zeroed array of 74
 * units: character colour in 0-1, style in 2, decoration colour in 3-4, name in 5-68 and the nine
 * kept bytes in 69-73. A document-information body gives a name and one flag.
 */
#include "control/recordstreams/stored_item_bodies.h"

#include <algorithm>
#include <string_view>

#include "control/records/stored_attr_words.h"
#include "control/records/stored_body_text.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr size_t kDecoratedNameUnits = 64;
constexpr size_t kDecoratedNameUnit = 5;
constexpr size_t kDecoratedKeptUnit = 69;
// Bits 22-23 of an attribute word: 3 upper line, 1 or 2 strike-through.
constexpr uint32_t kLineBitsShift = 22;

constexpr size_t kDocInfoNameOffset = 2;
constexpr size_t kDocInfoNameBytes = 32;
constexpr size_t kDocInfoFlagsOffset = 34;
constexpr uint32_t kDocInfoFixedBit = 1u << 18;
// An item name that the field shows under a newer word.
constexpr std::u16string_view kOldFolderName = u"ﾃﾞｨﾚｸﾄﾘ名";
constexpr std::u16string_view kFolderName = u"ﾌｫﾙﾀﾞ名";

// A colour fills two units, low 16 bits first.
void PutColour(std::array<char16_t, kDecoratedRunDataUnits>& data, size_t unit, uint32_t index) {
    const uint32_t colour = ColorOfIndex(index);
    data[unit] = static_cast<char16_t>(colour & 0xFFFF);
    data[unit + 1] = static_cast<char16_t>(colour >> 16);
}

}  // namespace

std::optional<std::array<char16_t, kDecoratedRunDataUnits>> DecoratedRunData(uint16_t fieldKind,
                                                                              std::span<const uint8_t> body,
                                                                              uint32_t firstWord) {
    if (body.size() < kDecoratedRunKeptBytes) return std::nullopt;
    std::array<char16_t, kDecoratedRunDataUnits> data{};
    const size_t nameBytes = body.size() - kDecoratedRunKeptBytes;
    // The copy below has no bound of its own: the limit of 64 units passed here keeps the name
    // clear of the kept bytes at unit 69.
    const std::u16string name = StoredBodyText(body.first(nameBytes), kDecoratedNameUnits);
    std::copy(name.begin(), name.end(), data.begin() + kDecoratedNameUnit);
    const std::span<const uint8_t> kept = body.subspan(nameBytes);
    for (size_t i = 0; i < kDecoratedRunKeptBytes; ++i) {
        // Bytes pair up low byte first: 0x12, 0x34 become 0x3412. The ninth byte fills only the
        // low half of unit 73.
        const size_t shift = (i % 2) * 8;
        data[kDecoratedKeptUnit + i / 2] = static_cast<char16_t>(data[kDecoratedKeptUnit + i / 2] | (kept[i] << shift));
    }

    const uint32_t charColour = (firstWord >> attr_word::kCharColorShift) & 7;
    if (charColour != 0) PutColour(data, 0, charColour);
    // Field kind 65 takes its style from a four-bit value, other kinds from the two line bits. A
    // zero in either leaves unit 2 at 0.
    if (fieldKind == kUnderDecorationField) {
        if (const uint32_t style = (firstWord >> attr_word::kLineKindShift) & 15; style != 0) {
            data[2] = static_cast<char16_t>(style);
        }
    } else if (const uint32_t lines = (firstWord >> kLineBitsShift) & 3; lines != 0) {
        data[2] = lines == 3 ? 1 : 7;
    }
    const uint32_t decoColour = (firstWord >> attr_word::kDecoColorShift) & 7;
    if (decoColour != 0) PutColour(data, 3, decoColour);
    return data;
}

DocInfoItem ReadDocInfoItem(std::span<const uint8_t, kDocInfoBodySize> body) {
    DocInfoItem item;
    item.name = StoredBodyText(body.subspan(kDocInfoNameOffset, kDocInfoNameBytes), kDocInfoNameBytes);
    // Only a name equal to the old word as a whole is replaced; a longer name containing it stays.
    if (item.name == kOldFolderName) item.name = kFolderName;
    // The flags word starts at byte 34, right behind the 32 name bytes that begin at byte 2.
    item.fixed = (plat::LoadLittle<uint32_t>(body.data() + kDocInfoFlagsOffset) & kDocInfoFixedBit) != 0;
    return item;
}

}  // namespace vlk
