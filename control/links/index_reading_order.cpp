/*
 * Orders index keys by their first character's class, then by that character folded to a common
 * form, then by the remaining characters. MakeIndexSortKey does the classifying and folding once
 * and stores the result, and CompareIndexSortKeys works on such results alone. The class order
 * picks a row of ranks, so the same keys can sort with kana, Latin, symbols or digits first.
 */
#include "control/links/index_reading_order.h"

#include <algorithm>
#include <array>

namespace vlk {

namespace {

// The rank of each class (kana, Latin, symbols, digits, other) per class order 1-6.
constexpr std::array<std::array<uint8_t, 5>, 6> kClassRanks{{
    {1, 2, 3, 4, 5},
    {1, 4, 2, 3, 5},
    {2, 1, 3, 4, 5},
    {4, 1, 2, 3, 5},
    {3, 4, 1, 2, 5},
    {4, 3, 1, 2, 5},
}};

// Two entries may share an ASCII form: both ＇ and ’ fold to 0x27.
struct SymbolFold {
    char16_t fullWidth;
    char16_t ascii;
};

// The full-width symbols that count as symbols, with their ASCII forms.
constexpr std::array<SymbolFold, 31> kSymbols{{
    {u'！', 0x21}, {u'”', 0x22}, {u'＃', 0x23}, {u'＄', 0x24}, {u'％', 0x25}, {u'＆', 0x26}, {u'＇', 0x27},
    {u'（', 0x28}, {u'）', 0x29}, {u'＊', 0x2A}, {u'＋', 0x2B}, {u'，', 0x2C}, {u'－', 0x2D}, {u'．', 0x2E},
    {u'／', 0x2F}, {u'：', 0x3A}, {u'；', 0x3B}, {u'＜', 0x3C}, {u'＝', 0x3D}, {u'？', 0x3F}, {u'＠', 0x40},
    {u'［', 0x5B}, {u'￥', 0x5C}, {u'］', 0x5D}, {u'￣', 0x5E}, {u'＿', 0x5F}, {u'｀', 0x60}, {u'｛', 0x7B},
    {u'｜', 0x7C}, {u'｝', 0x7D}, {u'’', 0x27},
}};

// Half-width katakana ｱ (U+FF71) .. ﾝ (U+FF9D) in syllabary order, as hiragana.
constexpr std::u16string_view kHalfWidthKanaFold =
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん";

constexpr bool InRange(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

const SymbolFold* FindSymbol(char16_t c) {
    const auto it = std::find_if(kSymbols.begin(), kSymbols.end(), [c](const SymbolFold& s) { return s.fullWidth == c; });
    return it != kSymbols.end() ? &*it : nullptr;
}

}  // namespace

// Letters and digits must be tested before symbols, because the range 0x21 to 0x7E contains them
// too.
IndexCharClass IndexCharClassOf(char16_t c) {
    if (InRange(c, 0x3041, 0x3093) || InRange(c, 0x30A1, 0x30F3) || InRange(c, 0xFF71, 0xFF9D) || c == 0xFF66) {
        return IndexCharClass::kKana;
    }
    if (InRange(c, u'A', u'Z') || InRange(c, u'a', u'z') || InRange(c, 0xFF21, 0xFF3A) || InRange(c, 0xFF41, 0xFF5A)) {
        return IndexCharClass::kLatin;
    }
    if (InRange(c, u'0', u'9') || InRange(c, 0xFF10, 0xFF19)) return IndexCharClass::kDigit;
    if (InRange(c, 0x21, 0x7E) || FindSymbol(c) != nullptr) return IndexCharClass::kSymbol;
    return IndexCharClass::kOther;
}

// Brings width and case variants together: Ａ, ａ and A all become a, and ア and ｱ both become あ.
char16_t FoldIndexChar(char16_t c) {
    switch (IndexCharClassOf(c)) {
        case IndexCharClass::kKana:
            // Katakana lie 0x60 above the matching hiragana: ア 0x30A2 becomes あ 0x3042.
            if (InRange(c, 0x30A1, 0x30F3)) return static_cast<char16_t>(c - 0x60);
            // Half-width ｦ lies outside the run the fold string covers, so it has its own case.
            if (c == 0xFF66) return u'を';
            if (InRange(c, 0xFF71, 0xFF9D)) return kHalfWidthKanaFold[c - 0xFF71];
            return c;
        case IndexCharClass::kLatin:
            if (InRange(c, 0xFF21, 0xFF3A)) return static_cast<char16_t>(c - 0xFF21 + u'a');
            if (InRange(c, 0xFF41, 0xFF5A)) return static_cast<char16_t>(c - 0xFF41 + u'a');
            if (InRange(c, u'A', u'Z')) return static_cast<char16_t>(c - u'A' + u'a');
            return c;
        case IndexCharClass::kDigit:
            return InRange(c, 0xFF10, 0xFF19) ? static_cast<char16_t>(c - 0xFF10 + u'0') : c;
        case IndexCharClass::kSymbol: {
            // ASCII symbols are not in the table and stay as they are.
            const SymbolFold* symbol = FindSymbol(c);
            return symbol != nullptr ? symbol->ascii : c;
        }
        case IndexCharClass::kOther: break;
    }
    return c;
}

IndexSortKey MakeIndexSortKey(std::u16string_view key, int16_t classOrder) {
    // An empty key yields 0, which falls in the class for other characters and so ranks 5, last in
    // every class order.
    const char16_t first = key.empty() ? 0 : key[0];
    const IndexCharClass charClass = IndexCharClassOf(first);
    // An order outside the valid range uses the nearest row. With order 4, a key starting with Ａ
    // gets rank 1 and fold a.
    const auto& ranks = kClassRanks[static_cast<size_t>(std::clamp(classOrder, kFirstClassOrder, kLastClassOrder) - 1)];
    IndexSortKey sortKey;
    sortKey.rank = ranks[static_cast<size_t>(charClass)];
    // Characters of the other class, such as kanji, all fold to 0, so two keys starting with them
    // are ordered by what follows.
    sortKey.fold = charClass == IndexCharClass::kOther ? char16_t{0} : FoldIndexChar(first);
    sortKey.rest = key.empty() ? key : key.substr(1);
    return sortKey;
}

// The remaining characters are compared by code unit without folding: "Aa" against "aA" ties on
// rank and fold, then a (0x61) exceeds A (0x41) and the result is 1.
int32_t CompareIndexSortKeys(const IndexSortKey& a, const IndexSortKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    if (a.fold != b.fold) return a.fold < b.fold ? -1 : 1;
    const size_t n = std::min(a.rest.size(), b.rest.size());
    for (size_t i = 0; i < n; ++i) {
        if (a.rest[i] != b.rest[i]) return a.rest[i] < b.rest[i] ? -1 : 1;
    }
    return 0;
}

int32_t CompareIndexKeys(std::u16string_view a, std::u16string_view b, int16_t classOrder) {
    return CompareIndexSortKeys(MakeIndexSortKey(a, classOrder), MakeIndexSortKey(b, classOrder));
}

}  // namespace vlk
