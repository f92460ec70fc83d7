/*
 * Maps text between half-width and full-width forms and shifts the case of Latin letters. The
 * table kFullKana serves both directions: ToFullWidth indexes it by the offset from U+FF61, while
 * HalfKanaOf searches it for the value and returns the offset. Sound marks rely on the order of
 * the Unicode katakana block, where a voiced kana directly follows its plain one and a semi-voiced
 * kana comes two after it.
 */
#include "platform/text/char_map.h"

#include <iterator>

namespace plat {
namespace {

constexpr char16_t kHalfKanaFirst = 0xFF61;
constexpr char16_t kHalfKanaLast = 0xFF9F;
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;

// Full-width forms of U+FF61..U+FF9F.
constexpr char16_t kFullKana[kHalfKanaLast - kHalfKanaFirst + 1] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};

// Voiced kana between U+30AB and U+30C8 pass too, so callers must rule them out: ToFullWidth
// passes only table values, and HalfWidthOf tests c - 1 only once c itself is not in the table.
// From U+30CF the kana come in threes (plain, voiced, semi-voiced), hence the remainder test.
bool TakesVoicedMark(char16_t kana) {
    return (kana >= 0x30AB && kana <= 0x30C8 && kana != 0x30C3) || kana == 0x30A6 ||
           (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0);
}

bool TakesSemiVoicedMark(char16_t kana) { return kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0; }

std::u16string ToFullWidth(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ') {
            out += char16_t{0x3000};
        } else if (c >= 0x21 && c <= 0x7E) {
            out += static_cast<char16_t>(c + 0xFEE0);
        } else if (c >= kHalfKanaFirst && c <= kHalfKanaLast) {
            char16_t kana = kFullKana[c - kHalfKanaFirst];
            // At the end of the text 0 stands in, which equals neither mark. A mark that does not
            // join stays unread here and becomes U+309B or U+309C on the next pass.
            const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
            if (next == kHalfVoicedMark && TakesVoicedMark(kana)) {
                // U+30F4 does not follow its plain kana U+30A6, so adding 1 would give the wrong
                // character.
                kana = kana == 0x30A6 ? char16_t{0x30F4} : static_cast<char16_t>(kana + 1);
                ++i;
            } else if (next == kHalfSemiVoicedMark && TakesSemiVoicedMark(kana)) {
                kana = static_cast<char16_t>(kana + 2);
                ++i;
            }
            out += kana;
        } else {
            out += c;
        }
    }
    return out;
}

// The half-width katakana whose full-width form is kana, or 0.
char16_t HalfKanaOf(char16_t kana) {
    for (size_t i = 0; i < std::size(kFullKana); ++i) {
        if (kFullKana[i] == kana) return static_cast<char16_t>(kHalfKanaFirst + i);
    }
    return 0;
}

char16_t ShiftCase(char16_t c, bool toUpper) {
    const char16_t from = toUpper ? u'a' : u'A';
    const char16_t fullFrom = toUpper ? 0xFF41 : 0xFF21;
    if (c >= from && c < from + 26) return static_cast<char16_t>(toUpper ? c - 32 : c + 32);
    if (c >= fullFrom && c < fullFrom + 26) return static_cast<char16_t>(toUpper ? c - 32 : c + 32);
    return c;
}

}  // namespace

size_t HalfWidthOf(char16_t c, char16_t (&out)[2]) {
    out[0] = c;
    if (c == 0x3000) {
        out[0] = u' ';
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
        out[0] = static_cast<char16_t>(c - 0xFEE0);
    } else if (const char16_t kana = HalfKanaOf(c)) {
        out[0] = kana;
    } else if (c == 0x30F4) {
        out[0] = HalfKanaOf(0x30A6);
        out[1] = kHalfVoicedMark;
        return 2;
    } else if (TakesVoicedMark(static_cast<char16_t>(c - 1))) {
        // The table search must come first: the plain U+30AD would pass this test too, because
        // U+30AC before it lies in the range. For U+30AC the result is U+FF76 and U+FF9E.
        out[0] = HalfKanaOf(static_cast<char16_t>(c - 1));
        out[1] = kHalfVoicedMark;
        return 2;
    } else if (TakesSemiVoicedMark(static_cast<char16_t>(c - 2))) {
        out[0] = HalfKanaOf(static_cast<char16_t>(c - 2));
        out[1] = kHalfSemiVoicedMark;
        return 2;
    }
    return 1;
}

std::u16string MapChars(std::u16string_view text, uint32_t flags) {
    std::u16string out = (flags & char_map::kFullWidth) ? ToFullWidth(text) : std::u16string(text);
    for (char16_t& c : out) {
        // With both case flags set, letters end in lower case, since the second shift undoes the
        // first.
        if (flags & char_map::kUpper) c = ShiftCase(c, true);
        if (flags & char_map::kLower) c = ShiftCase(c, false);
    }
    return out;
}

}  // namespace plat
