// Automation values to memo-field bytes.

#include "control/fieldhandlers/memo_value.h"

#include <string>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "platform/util/byte_order.h"

namespace vlk::memo_value {

// Turns an automation value into a type byte followed by its contents, and turns such bytes back
// into a value of the same type. The two functions mirror each other, so a type added to one
// switch needs its case in the other. Integers and booleans always take five bytes: a short of -2
// becomes its type byte and then FE FF FF FF. Strings take one byte plus two for each unit, and
// the empty value is stored as no bytes at all.
bool Serialize(const kelto::CMacroValue& value, std::vector<uint8_t>& bytes) {
    namespace type = kelto::macro_type;
    bytes.clear();
    // References are followed; an object is not asked for its default value.
    kelto::CMacroValue resolved;
    resolved.CopyShallowResolved(value, kelto::macro_tag::kResolveRefs);
    const uint32_t kind = resolved.GetType();
    switch (kind) {
        // The type byte is left out here on purpose of the format: an empty byte list is what
        // reads back as the empty value.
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
        // Nothing has been appended before the switch, so a refused kind leaves the list empty.
        default: return false;
    }
}

// The value is cleared first and set only after the length checks, so each refusal leaves it
// empty.
bool Deserialize(std::span<const uint8_t> bytes, kelto::CMacroValue& value) {
    namespace type = kelto::macro_type;
    constexpr size_t kIntegerBytes = 1 + sizeof(uint32_t);
    value.Clear();
    if (bytes.empty()) return true;
    const uint32_t kind = bytes[0];
    plat::LittleEndianReader reader(bytes.subspan(1));
    switch (kind) {
        case type::kBool:
        case type::kByte:
        case type::kShort:
        case type::kLong: {
            // The length must be exactly five, so both a cut-off number and one with bytes behind
            // it are refused.
            if (bytes.size() != kIntegerBytes) return false;
            const int32_t number = reader.I32();
            if (kind == type::kBool) value.SetBool(number != 0 ? 1 : 0);
            if (kind == type::kByte) value.SetByte(number);
            if (kind == type::kShort) value.SetShort(number);
            if (kind == type::kLong) value.SetLong(number);
            return true;
        }
        case type::kString: {
            // A string's bytes must pair up into units: 4 bytes after the type byte give 2 units,
            // 5 are refused. A lone type byte is a valid empty string.
            if ((bytes.size() - 1) % 2 != 0) return false;
            std::u16string text((bytes.size() - 1) / 2, u'\0');
            if (!reader.ReadInts(std::span<char16_t>(text))) return false;
            value.SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
            return true;
        }
        default: return false;
    }
}

}  // namespace vlk::memo_value
