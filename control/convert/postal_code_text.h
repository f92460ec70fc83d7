#pragma once
// The text of a postcard's postal code: hyphens taken out for the digit boxes, or the postal
// mark and a hyphen put in for a code written on one line.

#include <cstdint>
#include <string>

namespace vlk {

// In the digit-box areas 205, 206, 213 and 214 every "-", "ー" and "－" is removed. In every other
// area a text of 3 units or more gets "〒" in front unless it begins with it, and then, when it
// is longer than 4 units and its fifth unit is no hyphen, a hyphen there: "ー" in the vertical
// sender blocks 201 and 203, "-" elsewhere.
void FormatPostalCode(std::u16string& text, uint16_t areaKind);

// Whether the unit is one of the three hyphens a postal code may hold.
[[nodiscard]] bool IsPostalCodeHyphen(char16_t unit);

}  // namespace vlk
