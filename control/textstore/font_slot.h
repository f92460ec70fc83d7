#pragma once
// The slot of a character's four fonts (Japanese, kana, roman, numeric) that draws a unit.

#include <cstddef>

namespace vlk {

// 3 numeric, 2 roman, 1 kana, else 0 (Japanese), by the unit's character flags.
size_t FontSlotOf(char16_t unit);

}  // namespace vlk
