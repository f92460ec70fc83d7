/*
 * Picks the font slot from a unit's character flags; digit wins over roman, and roman over kana.
 */
#include "control/textstore/font_slot.h"

#include <cstdint>

#include "platform/text/char_flags.h"

namespace vlk {

size_t FontSlotOf(char16_t unit) {
    const uint8_t flags = plat::CharFlags(unit);
    if ((flags & plat::char_flag::kDigit) != 0) return 3;
    if ((flags & plat::char_flag::kRoman) != 0) return 2;
    return (flags & plat::char_flag::kKana) != 0 ? 1 : 0;
}

}  // namespace vlk
