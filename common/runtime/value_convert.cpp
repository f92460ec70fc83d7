/*
 * Converts runtime values to integers, reals, booleans, text, word pairs and object pointers.
 * Apart from the object conversion, each goes through OnResolved, which first replaces an object
 * or reference by the value it stands for, so the helpers only see plain values. NumberOf is the
 * common numeric step, and TextOf the one for text. Whatever has no conversion raises a type
 * mismatch.
 */
#include "common/runtime/value_convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "common/runtime/macro_buffer.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_kinds.h"
#include "platform/util/ascii_case.h"

namespace kelto::runtime {
namespace {

constexpr uint32_t kStandsForOther = macro_tag::kObjectOrUnknownKinds | macro_tag::kRuntimeKind20 | macro_tag::kValueRefKind;

// Calls `convert` on the value itself, or on a resolved copy when it stands for another value.
template <class Convert>
auto OnResolved(const CMacroValue& value, Convert convert) {
    // Plain values are converted in place, without a copy.
    if ((value.GetTag() & kStandsForOther) == 0) return convert(value);
    CMacroValue resolved;
    resolved.CopyShallow(value);
    // One step may lead to another object or reference, so the tag is tested again each time. The
    // limit ends chains that lead back to themselves.
    for (int depth = 0; resolved.GetTag() & kStandsForOther; ++depth) {
        if (depth == kMaxResolveDepth) RaiseMacroError(MacroErrorCode::kNoDefaultValue);
        ResolveDefault(resolved);
    }
    return convert(resolved);
}

std::u16string_view StringPayload(const CMacroValue& value) { return value.GetStringBuffer()->View(); }

std::u16string_view TrimBlanks(std::u16string_view text) {
    // U+3000 is the ideographic space.
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A decimal number with optional sign, fraction and exponent; type mismatch for anything else.
double ParseNumber(std::u16string_view text) {
    text = TrimBlanks(text);
    std::string ascii;
    for (char16_t c : text) {
        // Only ASCII passes, so the narrowing loses nothing; full-width digits are a type
        // mismatch.
        if (c > 0x7F) RaiseMacroError(MacroErrorCode::kTypeMismatch);
        ascii += static_cast<char>(c);
    }
    std::string_view digits = ascii;
    bool negative = false;
    // Taken off by hand because from_chars does not accept a leading plus sign.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, std::chars_format::general);
    // The whole text has to be used up: "12abc" stops at the "a" and is a type mismatch. "1e999"
    // is read to its end but does not fit a double, so it falls through to the overflow error
    // below.
    if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size()) {
        RaiseMacroError(MacroErrorCode::kTypeMismatch);
    }
    if (error == std::errc::result_out_of_range) RaiseMacroError(MacroErrorCode::kOverflow);
    if (!std::isfinite(number)) RaiseMacroError(MacroErrorCode::kTypeMismatch);  // "inf", "nan"
    return negative ? -number : number;
}

double NumberOf(const CMacroValue& value) {
    switch (value.GetType()) {
        case macro_type::kEmpty:
            return 0;
        case macro_type::kBool:
            // True counts as 1, not -1.
            return value.ReadPayload<uint8_t>(macro_payload::kData) != 0 ? 1 : 0;
        case macro_type::kByte:
            // Bytes are signed, so a stored 0xFF reads as -1.
            return value.ReadPayload<int8_t>(macro_payload::kData);
        case macro_type::kShort:
            return value.ReadPayload<int16_t>(macro_payload::kData);
        case macro_type::kLong:
            return value.ReadPayload<int32_t>(macro_payload::kData);
        case macro_type::kSingle:
            return value.ReadPayload<float>(macro_payload::kData);
        case macro_type::kDouble:
            return value.ReadPayload<double>(macro_payload::kData);
        case macro_type::kDate:
        case macro_type::kTime:
            // Dates and times count as their raw 32-bit word, not as a number of days or seconds.
            // With the year in the upper half on a little-endian machine, 2024/03/05 gives
            // 0x07E80305, so later dates give larger numbers.
            return value.ReadPayload<uint32_t>(macro_payload::kData);
        case macro_type::kString:
            return ParseNumber(StringPayload(value));
        default:
            RaiseMacroError(MacroErrorCode::kTypeMismatch);
    }
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string FormatReal(double number, int digits) {
    char text[40];
    // %G drops trailing zeros and changes to an exponent once the number has more integer digits
    // than asked for: with 15 digits, 1e15 becomes "1E+15". Seven digits for a single hide the
    // error of its binary form, so 0.1 prints as "0.1".
    std::snprintf(text, sizeof text, "%.*G", digits, number);
    return Widen(text);
}

// Packed date: day at byte 8, month at byte 9, year in the 16 bits at 10.
std::u16string FormatDate(const CMacroValue& value) {
    // The longest result, "65535/255/255", takes 13 characters and the NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", unsigned{value.ReadPayload<uint16_t>(macro_payload::kData + 2)},
                  unsigned{value.ReadPayload<uint8_t>(macro_payload::kData + 1)},
                  unsigned{value.ReadPayload<uint8_t>(macro_payload::kData)});
    return Widen(text);
}

std::u16string TextOf(const CMacroValue& value) {
    switch (value.GetType()) {
        case macro_type::kEmpty:
            return {};
        case macro_type::kBool:
            return value.ReadPayload<uint8_t>(macro_payload::kData) != 0 ? u"True" : u"False";
        case macro_type::kByte:
        case macro_type::kShort:
        case macro_type::kLong:
        case macro_type::kTime:
            // A double holds every 32-bit integer exactly, so the detour through NumberOf loses
            // nothing. A time prints as its raw number, unlike a date, which has a format of its
            // own.
            return Widen(std::to_string(static_cast<int64_t>(NumberOf(value))));
        case macro_type::kSingle:
            return FormatReal(value.ReadPayload<float>(macro_payload::kData), 7);
        case macro_type::kDouble:
            return FormatReal(value.ReadPayload<double>(macro_payload::kData), 15);
        case macro_type::kDate:
            return FormatDate(value);
        case macro_type::kString:
            return std::u16string(StringPayload(value));
        default:
            RaiseMacroError(MacroErrorCode::kTypeMismatch);
    }
}

}  // namespace

int32_t ConvertToLong(const CMacroValue& value) {
    return OnResolved(value, [](const CMacroValue& v) {
        const double rounded = std::nearbyint(NumberOf(v));  // halves to even
        // Tested after rounding: 2147483647.4 becomes 2147483647 and passes, while 2147483647.5
        // rounds up and overflows. The negated form also catches NaN, and the cast below is only
        // defined inside this range.
        if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max())) {
            RaiseMacroError(MacroErrorCode::kOverflow);
        }
        return static_cast<int32_t>(rounded);
    });
}

double ConvertToDouble(const CMacroValue& value) {
    return OnResolved(value, NumberOf);
}

bool ConvertToBool(const CMacroValue& value) {
    return OnResolved(value, [](const CMacroValue& v) {
        // The words are tried before the number, so " TRUE " is true and "0.0" is false, while
        // "yes" is neither and raises a type mismatch.
        if (v.GetType() == macro_type::kString) {
            const std::u16string_view text = TrimBlanks(StringPayload(v));
            if (plat::EqualsNoCaseAscii(text, std::u16string_view(u"true"))) return true;
            if (plat::EqualsNoCaseAscii(text, std::u16string_view(u"false"))) return false;
        }
        return NumberOf(v) != 0;
    });
}

std::u16string ConvertToText(const CMacroValue& value) {
    return OnResolved(value, TextOf);
}

// Does not convert between types: the resolved value must have exactly the type asked for, except
// that an empty value gives two zero words.
MacroWordPair ConvertToWordPair(const CMacroValue& value, uint32_t typeCode) {
    return OnResolved(value, [typeCode](const CMacroValue& v) {
        if (v.GetType() == macro_type::kEmpty) return MacroWordPair{};
        if (v.GetType() != typeCode) RaiseMacroError(MacroErrorCode::kTypeMismatch);
        return MacroWordPair{v.ReadPayload<uint32_t>(macro_payload::kData), v.ReadPayload<uint32_t>(macro_payload::kSecondWord)};
    });
}

// Does not use OnResolved, which would replace an object by its default value; only value
// references are followed here. `kinds` is a mask of the tags to accept. A chain that is too long,
// a null reference or any other value ends in a type mismatch.
plat::IUnknown* ConvertToObject(const CMacroValue& value, uint32_t kinds) {
    const CMacroValue* current = &value;
    for (int depth = 0; depth < kMaxResolveDepth; ++depth) {
        if (current->GetTag() & kinds) {
            plat::IUnknown* object = current->GetObject();
            // The caller receives a reference of its own and has to release it. A null object of
            // an accepted kind is returned as null, not as an error.
            if (object) object->AddRef();
            return object;
        }
        if (current->GetType() != macro_type::kValueRef || !current->GetValueRef()) break;
        current = current->GetValueRef();
    }
    RaiseMacroError(MacroErrorCode::kTypeMismatch);
}

}  // namespace kelto::runtime
