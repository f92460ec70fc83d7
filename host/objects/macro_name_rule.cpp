/*
 * Checks macro names and turns a bad one into an engine error that is also kept as the last error.
 * CheckMacroNameText only classifies the name, and RequireAcceptableMacroName maps the class to an
 * error name and code. Whether a name is taken is for the collection to find out.
 */
#include "host/objects/macro_name_rule.h"

#include <string>

#include "common/runtime/engine_error.h"
#include "host/objects/macro_engine_state.h"
#include "platform/util/ascii_case.h"

namespace khost {
namespace {

bool IsAsciiLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
bool IsAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

MacroNameFault CheckMacroNameText(std::u16string_view name) {
    if (name.empty()) return MacroNameFault::kEmpty;
    if (name.size() > kMaxMacroNameUnits) return MacroNameFault::kTooLong;
    // Checked apart because the loop below accepts digits: "1st" fails here, "a1" passes. `front`
    // needs the empty check above.
    if (IsAsciiDigit(name.front())) return MacroNameFault::kBadCharacter;
    // Works on single UTF-16 units, so the two halves of a surrogate pair each pass as units above
    // 0xA0. A space (0x20) and 0xA0 are refused, 0xA1 is accepted.
    for (const char16_t unit : name) {
        // Beyond ASCII only the C1 controls and the no-break and ideographic spaces are refused.
        const bool accepted = unit >= 0x80 ? unit > 0xA0 && unit != 0x3000
                                           : IsAsciiLetter(unit) || IsAsciiDigit(unit) || unit == u'_';
        if (!accepted) return MacroNameFault::kBadCharacter;
    }
    return MacroNameFault::kNone;
}

bool SameMacroName(std::u16string_view a, std::u16string_view b) { return plat::EqualsNoCaseAscii(a, b); }

void RequireAcceptableMacroName(std::u16string_view name) {
    MacroEngineState& engine = TheMacroEngineState();
    // The cases need no `break`: Raise is noreturn, so control never falls into the next one.
    switch (CheckMacroNameText(name)) {
        case MacroNameFault::kEmpty:
            engine.Raise(kelto::kConstraintErrorName, engine_code::kEmptyName, u"a macro needs a name");
        case MacroNameFault::kTooLong:
            engine.Raise(kelto::kSyntaxErrorName, engine_code::kNameTooLong, u"the macro name is too long");
        case MacroNameFault::kBadCharacter:
            engine.Raise(kelto::kSyntaxErrorName, engine_code::kBadNameCharacter,
                         u"the macro name " + std::u16string(name) + u" holds a character a name may not hold");
        case MacroNameFault::kNone:
            return;
    }
}

void RaiseMacroNameTaken(std::u16string_view name) {
    TheMacroEngineState().Raise(kelto::kConstraintErrorName, engine_code::kNameTaken,
                                u"there is a macro " + std::u16string(name) + u" already");
}

}  // namespace khost
