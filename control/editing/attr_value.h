#pragma once
// The conversion of a character-attribute value, as the attribute readers give it, into the
// property result of the current-character objects: by the attribute's kind a real, a long or a
// string; the four measured kinds carry a "value" and a "unit" member and give their value only
// in the unit that kind is reported in.

#include <cstdint>

namespace kelto {
class CMacroValue;
}

namespace vlk {

enum class AttrValueResult {
    kGiven,        // result holds the converted value
    kOtherUnit,    // a measured kind in another unit: result is empty
    kUnknownKind,  // a kind no attribute has: result is empty
    kRefused,      // the value (or a member it must have) cannot be converted: result is empty
};

// Kinds 0 → double; 1-13, 18-23, 25-27 → long; 24 → string; 14 and 16 → "value" as a double
// when "unit" is 1; 15 and 17 → "value" as a long when "unit" is 0. result is released first.
[[nodiscard]] AttrValueResult ConvertAttrValue(int32_t kind, const kelto::CMacroValue& value,
                                               kelto::CMacroValue& result);

}  // namespace vlk
