/*
 * Classifies UTF-16 code units by searching small constant tables and comparing ranges. Nothing
 * here keeps state, so the functions may be called in any order. A caller gets from a code to its
 * squeezable blank in two steps: PunctuationClassOfCode gives the class and SqueezeSideOfClass
 * turns that class into a side.
 */
#include "control/layout/line_break_chars.h"

#include <algorithm>
#include <array>

namespace vlk {

namespace {

constexpr std::array<char16_t, 4> kIdeographicCommaStop = {u'\u3001', u'\u3002', u'\uFF0C', u'\uFF0E'};
// Kept apart from the ideographic table because these four codes may hang but get punctuation
// class 0, so they have no squeeze side.
constexpr std::array<char16_t, 4> kOtherCommaStop = {u',', u'.', u'\uFF61', u'\uFF64'};
constexpr std::array<char16_t, 11> kOpeningBrackets = {u'\u2018', u'\u201C', u'\u3008', u'\u300A',
                                                       u'\u300C', u'\u300E', u'\u3010', u'\u3014',
                                                       u'\uFF08', u'\uFF3B', u'\uFF5B'};
constexpr std::array<char16_t, 11> kClosingBrackets = {u'\u2019', u'\u201D', u'\u3009', u'\u300B',
                                                       u'\u300D', u'\u300F', u'\u3011', u'\u3015',
                                                       u'\uFF09', u'\uFF3D', u'\uFF5D'};
constexpr std::array<char16_t, 3> kMiddleDots = {u'\u30FB', u'\uFF1A', u'\uFF1B'};

template <std::size_t N>
bool Holds(const std::array<char16_t, N>& set, char16_t code) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

}  // namespace

bool IsIdeographicCommaOrStop(char16_t code) { return Holds(kIdeographicCommaStop, code); }

bool IsHangingCommaOrStop(char16_t code) {
    return Holds(kIdeographicCommaStop, code) || Holds(kOtherCommaStop, code);
}

bool IsOpeningBracket(char16_t code) { return Holds(kOpeningBrackets, code); }

bool IsClosingBracket(char16_t code) { return Holds(kClosingBrackets, code); }

bool IsMiddleDotPunctuation(char16_t code) { return Holds(kMiddleDots, code); }

bool IsWideHangingStyleKind(int32_t styleKind) { return styleKind >= 11 && styleKind <= 16; }

bool MayHangAtLineEnd(char16_t code, bool wideList) {
    return IsHangingCommaOrStop(code) || (wideList && IsClosingBracket(code));
}

// Mode 1 is tested first, so digits and commas never reach classes 3 and 4 there. In mode 2 the
// text 3.14 gives 3, 4, 3, 3; in mode 0 its stop gives 0 and ends the number.
int32_t WordClassOfCode(char16_t code, int32_t wordWrapMode) {
    if (wordWrapMode == 1) {
        return 2;
    }
    if ((code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || code == u'\'') {
        return 2;
    }
    if (code >= u'0' && code <= u'9') {
        return 3;
    }
    if (code == u',' || code == u'.') {
        return wordWrapMode == 2 ? 4 : 0;
    }
    return 0;
}

int32_t PunctuationClassOfCode(char16_t code, bool middleDotSwitch) {
    if (IsIdeographicCommaOrStop(code)) {
        return 1;
    }
    if (IsOpeningBracket(code)) {
        return 2;
    }
    if (IsClosingBracket(code)) {
        return 3;
    }
    if (middleDotSwitch && IsMiddleDotPunctuation(code)) {
        return 4;
    }
    return 0;
}

// Classes 1 and 3 share side 2, so a full stop and a closing bracket both give up the blank behind
// them.
int32_t SqueezeSideOfClass(int32_t punctuationClass) {
    switch (punctuationClass) {
        case 1:
        case 3:
            return 2;
        case 2:
            return 1;
        case 4:
            return 3;
        default:
            return 0;
    }
}

}  // namespace vlk
