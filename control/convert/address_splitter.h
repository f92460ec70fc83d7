#pragma once
// A Japanese address cut into five consecutive parts by the suffix characters of its
// administrative units (都道府県 for the prefecture, 市郡区町村 below it), with the place names
// in which such a character stands inside the name and must not end a part.

#include <cstddef>
#include <string>
#include <string_view>

namespace vlk {

// The parts of an address; their concatenation is the address. A part that is not found is
// empty, and the parts after it start where it would have started.
struct AddressParts {
    std::u16string prefecture;
    std::u16string city;   // city or county
    std::u16string town;
    std::u16string block;
    std::u16string rest;
};

// The four steps in order, each from where the previous one ended.
[[nodiscard]] AddressParts SplitJapaneseAddress(std::u16string_view address);

// One step each: the position after its part, which is its start when the part is empty and
// never lies past the address. The prefecture always starts at 0.
[[nodiscard]] size_t SplitPrefecture(std::u16string_view address);
[[nodiscard]] size_t SplitCity(std::u16string_view address, size_t start);
[[nodiscard]] size_t SplitTown(std::u16string_view address, size_t start);
[[nodiscard]] size_t SplitBlock(std::u16string_view address, size_t start);

}  // namespace vlk
