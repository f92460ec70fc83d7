#pragma once
// Expansion of a replacement template with the wildcard groups of a hit:
//   \?  the next group's text (groups are used in order; invalid when none is left)
//   \\  one backslash        \n  code 10        \t  code 9
//   \*  invalid              a backslash at the end: one backslash
//   a backslash and any other character: nothing
// Other characters are copied. Templates and results of any length.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

// The expanded text; nullopt for an invalid template.
std::optional<std::u16string> ExpandReplacementTemplate(const std::vector<std::u16string>& groups,
                                                        std::u16string_view replacementTemplate);

}  // namespace vlk
