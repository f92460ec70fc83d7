#pragma once
// The fuzzy rules of the search expressions: which differences between characters a search
// passes over. Each rule is a set of bits of the engine's rule word; a rule is on when all its
// bits are set. Three kinds of rule exist:
//   unit rules pair single characters (case, width, kana forms, old and new kanji, ...): both
//     sides are folded to one form (FoldUnit); two rules look one character back (repeat marks,
//     ヤ after an i- or e-column kana), ContextFoldUnit;
//   passing rules skip characters of the text and the expression (spaces, delimiters, the long
//     vowel mark), IsPassedUnit;
//   spelling rules pair short sequences (ヴァ and バ, ティ and チ, colour and color, ...): the
//     classes of equivalent spellings, SpellingClasses.

#include <cstdint>
#include <string>
#include <vector>

namespace plat::search_expression {

inline constexpr uint32_t kRuleWidth = 0x4 | 0x10;              // full-width and half-width forms
inline constexpr uint32_t kRuleCase = 0x8;                      // upper and lower case letters
inline constexpr uint32_t kRuleHiraKata = 0x20 | 0x800;         // hiragana and katakana
inline constexpr uint32_t kRuleSmallKana = 0x40;                // small and large kana (ァ, ア)
inline constexpr uint32_t kRuleDiZi = 0x80;                     // ヂ and ジ, ヅ and ズ
inline constexpr uint32_t kRuleVaBa = 0x100;                    // ヴァ and バ
inline constexpr uint32_t kRuleTiChi = 0x200;                   // ティ and チ
inline constexpr uint32_t kRuleDiJi = 0x400;                    // ディ and ジ
inline constexpr uint32_t kRuleIgnoreLongVowel = 0x1000;        // the long vowel mark is passed over
inline constexpr uint32_t kRuleMinusLongVowel = 0x2000;         // minus signs and the long vowel mark
inline constexpr uint32_t kRuleOldNewKanji = 0x4000;            // old and new kanji forms (國, 国)
inline constexpr uint32_t kRuleIgnoreSpace = 0x8000;            // spaces are passed over
inline constexpr uint32_t kRuleIgnoreDelimiter = 0x10000;       // punctuation is passed over
inline constexpr uint32_t kRuleRepeatMark = 0x20000;            // 々 and the character it repeats
inline constexpr uint32_t kRuleOldNewKana = 0x40000;            // ヰ and イ, ヱ and エ
inline constexpr uint32_t kRuleFyuHyu = 0x80000 | 0x100000;     // フュ and ヒュ
inline constexpr uint32_t kRuleSheSe = 0x200000;                // シェ and セ
inline constexpr uint32_t kRuleIyaIa = 0x400000;                // ヤ and ア behind an i or e sound
inline constexpr uint32_t kRuleKusaKisa = 0x800000;             // クサ and キサ
inline constexpr uint32_t kRuleFoHo = 0x1000000;                // フォ and ホ
inline constexpr uint32_t kRuleInflection = 0x40000000;         // English word forms (go, went)
inline constexpr uint32_t kRuleBritishAmerican = 0x80000000u;   // British and American spellings

inline constexpr char16_t kBreakUnit = 10;
// The "no character behind" of ContextFoldUnit.
inline constexpr char16_t kNoContext = 0;

// The unit under the unit rules: the form that every unit it pairs with maps to.
char16_t FoldUnit(char16_t unit, uint32_t rules);
// FoldUnit with the rules that look at the raw unit behind (kNoContext when there is none).
char16_t ContextFoldUnit(char16_t unit, char16_t behind, uint32_t rules);
// Whether the unit's fold depends on the unit behind it under the rules.
bool DependsOnContext(char16_t unit, uint32_t rules);
// Whether the rules pass over the unit in the text and in the expression.
bool IsPassedUnit(char16_t unit, uint32_t rules);

// The classes of equivalent spellings of the rules that are on, each spelling folded by
// FoldUnit; a class holds at least two distinct spellings.
std::vector<std::vector<std::u16string>> SpellingClasses(uint32_t rules);

}  // namespace plat::search_expression
