// Automation values to memo-field bytes.

#include "control/fieldhandlers/memo_value.h"

#include "common/macro_string.h"
#include "common/macro_value.h"

namespace vlk::memo_value {

bool Serialize(const kelto::CMacroValue& value, std::vector<uint8_t>& bytes) {
    namespace type = kelto::macro_type;
    bytes.clear();
    // References are followed; an object is not asked for its default value.
    kelto::CMacroValue resolved;
    resolved.CopyShallowResolved(value, kelto::macro_tag::kResolveRefs);
    const uint32_t kind = resolved.GetType();
    switch (kind) {
        case type::kEmpty: return true;
        case type::kBool:
        case type::kByte:
        case type::kShort:
        case type::kLong: {
            const auto word = static_cast<uint32_t>(resolved.ToLong());
            bytes = {static_cast<uint8_t>(kind), static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                     static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
            return true;
        }
        case type::kString: {
            kelto::CMacroString text;
            resolved.ToString(text);
            bytes.reserve(1 + text.View().size() * 2);
            bytes.push_back(static_cast<uint8_t>(kind));
            for (const char16_t unit : text.View()) {
                bytes.push_back(static_cast<uint8_t>(unit));
                bytes.push_back(static_cast<uint8_t>(unit >> 8));
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace vlk::memo_value
