/*
 * Searches an array for a value and answers its 1-based place in the array's iteration order, or 0
 * when nothing matches or the second argument is no array.
 */
#include <string>

#include "common/runtime/macro_array.h"
#include "host/objects/host_macros.h"
#include "common/macro_string.h"

namespace khost {
namespace {

std::u16string ElementText(const kelto::CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

bool IsTextElement(const kelto::CMacroValue& value) { return value.GetType() == kelto::macro_type::kString; }

// The range test relies on the numeric type codes lying together from kShort to kDouble.
bool IsNumberElement(const kelto::CMacroValue& value) {
    const uint32_t type = value.GetType();
    return type >= kelto::macro_type::kShort && type <= kelto::macro_type::kDouble;
}

// Text matches only text, by exact characters, and numbers compare as doubles, so 3 equals 3.0 but
// not "3".
bool IsSameElement(const kelto::CMacroValue& wanted, const kelto::CMacroValue& element) {
    if (IsTextElement(wanted) && IsTextElement(element)) return ElementText(wanted) == ElementText(element);
    if (IsNumberElement(wanted) && IsNumberElement(element)) return wanted.ToDouble() == element.ToDouble();
    return false;
}

}  // namespace

void FindElement(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& wanted = kelto::Dereferenced(*args.GetItem(0));
    const kelto::CMacroValue& list = kelto::Dereferenced(*args.GetItem(1));
    int32_t found = 0;
    if (list.GetType() == kelto::macro_type::kArray) {
        int32_t position = 0;
        list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
            ++position;
            // ForEach runs on to the end, so the zero test keeps the first match.
            if (found == 0 && IsSameElement(wanted, kelto::Dereferenced(element))) found = position;
        });
    }
    result.SetLong(found);
}

}  // namespace khost
