/*
 * Decides from the first few characters whether text begins as a heading, in one pass from left to
 * right. After spaces, a bullet settles it at once. Otherwise an optional opening mark and then a
 * run of numerals must come, and the characters after the numerals decide, by a test that depends
 * on whether there was an opening mark.
 */
#include "control/textstore/heading_line.h"

namespace vlk {

namespace {

bool IsOneOf(char16_t c, std::u16string_view set) {
    return set.find(c) != std::u16string_view::npos;
}

bool IsHeadingSpace(char16_t c) {
    return c == u' ' || c == u'\u3000' || c == u'\t';
}

bool IsBullet(char16_t c) {
    return IsOneOf(c, u"・○●◎◇◆□■△▲▽▼※☆★");
}

// The opening marks that are not bullets as well (the bullets among them head on their own).
bool IsOpeningMark(char16_t c) {
    return IsOneOf(c, u"第§（(【［[");
}

bool IsClosingMark(char16_t c) {
    return IsOneOf(c, u".:．：）)】］]");
}

bool IsSectionMark(char16_t c) {
    return IsOneOf(c, u"部章節");
}

// ASCII and full-width digits, kanji numerals, circled numbers 1-20 and roman numerals 1-10.
bool IsNumeral(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９') || (c >= u'\u2460' && c <= u'\u2473') ||
           (c >= u'\u2160' && c <= u'\u2169') || IsOneOf(c, u"一二三四五六七八九〇壱弐参伍拾十百千万億兆");
}

size_t SkipSpaces(std::u16string_view text, size_t at) {
    while (at < text.size() && IsHeadingSpace(text[at])) ++at;
    return at;
}

}  // namespace

bool IsHeadingLine(std::u16string_view text, size_t start) {
    size_t at = SkipSpaces(text, start);
    if (at >= text.size()) return false;
    if (IsBullet(text[at])) return true;
    const bool opened = IsOpeningMark(text[at]);
    if (opened) at = SkipSpaces(text, at + 1);
    const size_t numeral = at;
    while (at < text.size() && IsNumeral(text[at])) ++at;
    // At least one numeral is needed, so "（注）" is no heading.
    if (at == numeral) return false;
    // With no opening mark, "3." and "3 " pass, but "3章 " and a bare "3" ending the text do not.
    if (!opened) return at < text.size() && (IsHeadingSpace(text[at]) || IsClosingMark(text[at]));
    at = SkipSpaces(text, at);
    if (at >= text.size()) return false;
    if (IsClosingMark(text[at])) return true;
    // The space keeps running text out: "第1章 " passes, "第1章は" does not.
    return IsSectionMark(text[at]) && at + 1 < text.size() && IsHeadingSpace(text[at + 1]);
}

}  // namespace vlk
