/*
 * Tests ranges in order, the digits before the printable ASCII that also contains them, so a unit
 * gets at most one flag.
 */
#include "platform/text/char_flags.h"

namespace plat {

uint8_t CharFlags(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return char_flag::kDigit;
    if (unit >= 0x20 && unit <= 0x7E) return char_flag::kRoman;
    if (unit >= 0xA0 && unit <= 0x24F) return char_flag::kWesternLetter;
    if (unit >= 0x3041 && unit <= 0x30FF && unit != 0x30FB) return char_flag::kKana;
    if (unit >= 0xFF66 && unit <= 0xFF9F) return char_flag::kKana;
    return 0;
}

}  // namespace plat
