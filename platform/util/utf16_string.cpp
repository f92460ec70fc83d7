/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and measures, compares and cuts
 * UTF-16 text. Each conversion loop decodes a code point, puts U+FFFD in place of what is
 * ill-formed, and hands it to the append function of the other encoding. The append functions
 * check nothing, so validity rests on the decoding side. Bounded copying goes through Utf16Prefix,
 * which keeps the rule about surrogate pairs in one place.
 */
#include "platform/util/utf16_string.h"

#include <cstdint>

namespace plat {

namespace detail {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Expects a code of at most 0x10FFFF. U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D,
// give 0xD83D and the lower ten, 0x200, give 0xDE00.
void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Decodes one well-formed UTF-8 sequence at text[at]; on a bad sequence gives U+FFFD and
// consumes one byte.
char32_t DecodeUtf8(std::string_view text, size_t& at) {
    // Needs at < text.size(). The lead is consumed here and the trailing bytes only on success, so
    // after a failure they are decoded again on their own: E2 41 gives U+FFFD and then "A".
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) return lead;
    size_t trailing = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // C0 and C1 could only start overlong forms, F5 and up would pass 0x10FFFF, and 80 to BF
    // cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacementCharacter;
    }
    if (text.size() - at < trailing) return kReplacementCharacter;
    for (size_t i = 0; i < trailing; ++i) {
        const auto next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) return kReplacementCharacter;
        code = (code << 6) | (next & 0x3F);
    }
    // Catches what the lead byte lets through: E0 80 80 is an overlong 0, F4 90 80 80 is 0x110000
    // and ED A0 80 is the surrogate 0xD800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacementCharacter;
    at += trailing;
    return code;
}

}  // namespace detail

size_t Utf16Length(const char16_t* text, size_t maxUnits) {
    if (!text) return 0;
    size_t length = 0;
    while (length < maxUnits && text[length] != 0) ++length;
    return length;
}

// Surrogates sort below U+E000 to U+FFFF, so U+1F600 (D83D DE00) comes before U+FF5E, unlike in
// code point order.
int Utf16Compare(std::u16string_view a, std::u16string_view b) {
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

size_t Utf16CopyBounded(char16_t* dst, size_t capacity, std::u16string_view src) {
    if (!dst || capacity == 0) return 0;
    // One unit is set aside for the terminator, so a capacity of 1 writes just the 0.
    const std::u16string_view kept = Utf16Prefix(src, capacity - 1);
    kept.copy(dst, kept.size());
    dst[kept.size()] = 0;
    return kept.size();
}

std::u16string_view Utf16Prefix(std::u16string_view text, size_t maxUnits) {
    size_t count = text.size() < maxUnits ? text.size() : maxUnits;
    // For 0041 D83D DE00 cut at 2 units, the last kept unit is a high surrogate and the count
    // falls to 1. Text that fits whole is left as it is, even with an unpaired surrogate at its
    // end.
    if (count > 0 && count < text.size() && IsHighSurrogate(text[count - 1])) --count;
    return text.substr(0, count);
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: a sequence of one to three bytes gives one unit, four bytes
    // give two, and a bad byte gives one.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) detail::AppendUtf16(out, detail::DecodeUtf8(text, at));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            code = CombineSurrogates(code, text[++i]);
        } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
            code = detail::kReplacementCharacter;
        }
        detail::AppendUtf8(out, code);
    }
    return out;
}

// Uses the same pairing test as Utf16ToUtf8, so true means that conversion replaces nothing. Empty
// text is well formed.
bool Utf16IsWellFormed(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace plat
