#pragma once
// The abbreviated company forms of a postcard's company line written out: "㈱" and "㈲", and a
// parenthesised first character such as "（株）".

#include <string>

namespace vlk {

// Expands the first abbreviation of the text, scanning from its start; later ones stay.
void ExpandCompanyAbbreviation(std::u16string& text);

}  // namespace vlk
