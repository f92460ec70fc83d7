#pragma once
// The names and indexes of a postcard's postal-code boxes in the postcard settings file: one
// section per card kind, 24 keys per section (the recipient's and the sender's 5- and 7-digit
// box sets), and the box set a code of a given length uses in a digit-box area.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

inline constexpr size_t kPostcardCardCount = 7;
inline constexpr size_t kPostcardBoxSetCount = 4;
inline constexpr size_t kPostcardKeysPerCard = 24;

// The box sets: the recipient's 5- and 7-digit boxes (areas 205, 206), the sender's (213, 214).
namespace postcard_box_set {
inline constexpr size_t kRecipient5 = 0;
inline constexpr size_t kRecipient7 = 1;
inline constexpr size_t kSender5 = 2;
inline constexpr size_t kSender7 = 3;
}  // namespace postcard_box_set

// The section of card index 0-6 ("普通", "年賀", "エコー", "かもめーる", "白", "１／２", "２／３");
// empty past them.
[[nodiscard]] std::u16string_view PostcardSectionName(size_t cardIndex);

// The card index of a card kind code (301-307); 0 ("普通") for a code outside the table.
[[nodiscard]] size_t PostcardCardIndex(int32_t cardKind);

// The key at position 0-23 of a section, in reading order: "宛先５桁１" to "宛先５桁５",
// "宛先７桁１" to "宛先７桁７", "差出５桁１" to "差出５桁５", "差出７桁１" to "差出７桁７"; empty past them.
[[nodiscard]] std::u16string PostcardBoxKeyName(size_t keyIndex);

// The boxes of a set and the position of its first key in a section (0, 5, 12, 17).
[[nodiscard]] size_t PostcardBoxSetSize(size_t boxSet);
[[nodiscard]] size_t PostcardBoxSetStart(size_t boxSet);

// The box set that a code of `length` digits uses in a digit-box area: in 205 and 213 a code of
// 3 or 5 digits its own set and one of 7 the 7-digit set of the same side; in 206 and 214 a code
// of 3, 5 or 7 digits its own set. Nothing for any other length or area.
[[nodiscard]] std::optional<size_t> PostcardBoxSetFor(uint16_t areaKind, size_t length);

// The element of the box table (read section by section, key by key) that holds the box of
// card index, box set and 0-based digit.
[[nodiscard]] size_t PostcardBoxIndex(size_t cardIndex, size_t boxSet, size_t digit);

// The code's characters as the boxes show them: each in its full-width form.
[[nodiscard]] std::u16string PostcardBoxDigits(std::u16string_view code);

}  // namespace vlk
