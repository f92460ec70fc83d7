// Automation values to memo-field bytes.

#include "control/fieldhandlers/memo_value.h"

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "platform/util/byte_order.h"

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
        case type::kLong:
            bytes.push_back(static_cast<uint8_t>(kind));
            plat::LittleEndianAppender(bytes).Append(static_cast<uint32_t>(resolved.ToLong()));
            return true;
        case type::kString: {
            kelto::CMacroString text;
            resolved.ToString(text);
            bytes.reserve(1 + text.View().size() * 2);
            bytes.push_back(static_cast<uint8_t>(kind));
            plat::LittleEndianAppender(bytes).AppendInts(std::span<const char16_t>(text.View()));
            return true;
        }
        default: return false;
    }
}

}  // namespace vlk::memo_value
