#pragma once
// The texts of a postcard area's frame slots rewritten into what the card shows: the upright
// full-width forms of vertical areas, and per slot type the postal code, spaced names, written
// out company forms, contact lines without doubled spaces and the address in two lines.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vlk {

// One frame slot of an auto-layout area as the preparation sees it: its type code (101-124) and
// its text, rewritten in place.
struct PostcardSlotText {
    uint16_t type = 0;
    std::u16string text;
};

// What the placement of the slots needs to know of their texts.
struct PostcardTextFlags {
    bool single = false;          // exactly one non-empty name and a title of 1 to 5 units
    bool shortHonorifics = true;  // no honorific longer than one unit
};

// Every slot but the mail and home-page ones (types 122-124), in order, made full-width with
// kanji digits, "－" turned into "ー". False when a conversion fails: that slot and those after it
// keep their texts.
[[nodiscard]] bool ConvertVerticalTexts(std::span<PostcardSlotText> slots);

// Formats each slot by its type (in order) and then breaks the address over the first slots of
// types 102 and 103, writing the two lines into every slot of those types. savedAddress is the
// area's first address line before any conversion (empty when the area keeps none).
PostcardTextFlags FormatTexts(std::span<PostcardSlotText> slots, uint16_t areaKind, std::u16string_view savedAddress);

}  // namespace vlk
