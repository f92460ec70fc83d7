#include "host/objects/macro_name_rule.h"

#include "platform/util/ascii_case.h"

namespace khost {
namespace {

bool IsAsciiLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
bool IsAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

MacroNameFault CheckMacroNameText(std::u16string_view name) {
    if (name.empty()) return MacroNameFault::kEmpty;
    if (name.size() > kMaxMacroNameUnits) return MacroNameFault::kTooLong;
    if (IsAsciiDigit(name.front())) return MacroNameFault::kBadCharacter;
    for (const char16_t unit : name) {
        // Beyond ASCII only the C1 controls and the no-break and ideographic spaces are refused.
        const bool accepted = unit >= 0x80 ? unit > 0xA0 && unit != 0x3000
                                           : IsAsciiLetter(unit) || IsAsciiDigit(unit) || unit == u'_';
        if (!accepted) return MacroNameFault::kBadCharacter;
    }
    return MacroNameFault::kNone;
}

bool SameMacroName(std::u16string_view a, std::u16string_view b) { return plat::EqualsNoCaseAscii(a, b); }

}  // namespace khost
