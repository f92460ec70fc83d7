/*
 * Turns a macro value into the UTF-8 text the host prints, choosing the form by the value's type
 * tag. Strings and reals go through the two helpers, whole numbers share one branch, and kinds
 * that have no literal form get a description in angle brackets. A type without a case of its own
 * still prints, with its number.
 */
#include "host/script/value_text.h"

#include <charconv>

#include "common/macro_string.h"
#include "common/runtime/macro_object.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

// The text a"b comes out as "a""b". Testing single UTF-8 bytes is enough, since the byte of a
// double quote never occurs inside a multi-byte sequence.
std::string Quoted(std::u16string_view text) {
    std::string out = "\"";
    for (char c : plat::Utf16ToUtf8(text)) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

std::string RealText(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

std::string ValueText(const kelto::CMacroValue& value) {
    namespace type = kelto::macro_type;
    switch (value.GetType()) {
        case type::kEmpty:
            return "Empty";
        case type::kBool:
            return value.ToBool() ? "True" : "False";
        case type::kByte:
        case type::kShort:
        case type::kLong:
            return std::to_string(value.ToLong());
        case type::kSingle:
        case type::kDouble:
            return RealText(value.ToDouble());
        case type::kString:
            return Quoted(value.GetStringBuffer()->View());
        case type::kObject:
            return kelto::runtime::IsNotNothing(value.GetObject()) ? "<object>" : "Nothing";
        case type::kUnknown:
            return "<interface>";
        case type::kArray:
        case type::kFixedArray:
            return "<array of " + std::to_string(kelto::ArrayCount(value)) + ">";
        default:
            return "<value of type " + std::to_string(value.GetType()) + ">";
    }
}

}  // namespace khost
