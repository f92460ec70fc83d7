#pragma once
// The script classifier of the text library: which script a code unit belongs to, as the font
// slots of a character see it (numeric, Roman, kana, Japanese), and which of up to four font
// descriptions can draw it.

#include <cstdint>
#include <span>

#include "platform/text/font_description.h"

namespace plat {

namespace char_script {
inline constexpr uint32_t kJapanese = 0x1;
inline constexpr uint32_t kKana = 0x2;     // also Japanese
inline constexpr uint32_t kRoman = 0x4;    // Latin letters and the other printable ASCII
inline constexpr uint32_t kNumeric = 0x8;  // the ASCII digits, also Roman
}  // namespace char_script

// The script bits of the unit (char_script) in the high half; in the low half bit i for each
// description i (at most four; a null one draws nothing) whose class word says it can draw the
// unit: a Japanese face draws every script, a Roman face the Roman and numeric ones. A control
// unit is Japanese.
[[nodiscard]] uint32_t ClassifyCharScript(char16_t unit, std::span<const FontDescription* const> fonts);

}  // namespace plat
