/*
 * Decides which spellings count as equal under a set of rule bits. Folding maps a unit to the one
 * that stands for its group, so two texts can be compared unit by unit; the context fold also
 * looks at the unit before, for repeat marks and ヤ. Differences a single unit cannot express, such
 * as バ and ヴァ, come out as classes of whole spellings, folded by the same rules. Units to be
 * skipped are told by a separate test. The functions keep no state apart from lookup tables built
 * on first use.
 */
#include "platform/modules/search_rules.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace plat::search_expression {

namespace {

// A rule made of several bits counts as on only when all of them are set.
bool HasRule(uint32_t rules, uint32_t rule) { return (rules & rule) == rule; }

// Half-width katakana U+FF66..U+FF9D as full-width katakana.
constexpr char16_t kHalfKatakana[] =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
// The table is indexed by unit - 0xFF66, so it needs 56 entries and the closing NUL. A missing
// character would shift all those behind it.
static_assert(sizeof(kHalfKatakana) / sizeof(char16_t) == 0xFF9D - 0xFF66 + 2);

// Pairs of units, the first folded to the second, one table a rule.
constexpr std::u16string_view kSmallKanaPairs =
    u"ぁあぃいぅうぇえぉおっつゃやゅゆょよゎわゕかゖけァアィイゥウェエォオッツャヤュユョヨヮワヵカヶケ";
constexpr std::u16string_view kDiZiPairs = u"ぢじづずヂジヅズ";
constexpr std::u16string_view kOldNewKanaPairs = u"ゐいゑえヰイヱエ";
constexpr std::u16string_view kOldNewKanjiPairs =
    u"國国學学體体會会舊旧櫻桜廣広澤沢邊辺邉辺齋斎齊斉濱浜圓円實実藝芸驛駅龍竜鐵鉄聲声賣売壽寿萬万與与來来"
    u"發発當当對対圖図團団廳庁縣県區区醫医鹽塩應応戀恋戰戦兒児惠恵榮栄晝昼燈灯佛仏樂楽氣気眞真黑黒靜静觀観"
    u"讀読擔担關関顯顕變変價価數数樣様亞亜惡悪壓圧髙高﨑崎瀧滝嶋島籠篭廰庁穗穂";
// Lists both the ASCII hyphen and its full-width form, because the width rule may or may not have
// folded the unit before.
constexpr std::u16string_view kMinusPairs = u"−ー-ー‐ー‑ー－ー";
constexpr std::u16string_view kDelimiters = u"、。，．・：；？！「」『』（）［］【】〔〕〈〉《》｛｝“”‘’…‥〜～／｡｢｣､･,.:;!?'\"()[]{}/";

// An odd length would mean a unit without its partner, and PairFold would pair up wrongly from
// there or drop the last unit.
static_assert(kSmallKanaPairs.size() % 2 == 0 && kDiZiPairs.size() % 2 == 0 && kOldNewKanaPairs.size() % 2 == 0 &&
              kOldNewKanjiPairs.size() % 2 == 0 && kMinusPairs.size() % 2 == 0);

// A pair table as a sorted lookup, made once.
class PairFold {
public:
    explicit PairFold(std::u16string_view pairs) {
        for (size_t at = 0; at + 1 < pairs.size(); at += 2) pairs_.emplace_back(pairs[at], pairs[at + 1]);
        // The binary search in operator() needs this order.
        std::sort(pairs_.begin(), pairs_.end());
    }
    char16_t operator()(char16_t unit) const {
        // Zero sorts before any second unit, so the search lands on the first pair of `unit` if
        // there is one. A unit without a pair comes back unchanged.
        const auto found = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(unit, char16_t{0}));
        return found != pairs_.end() && found->first == unit ? found->second : unit;
    }

private:
    std::vector<std::pair<char16_t, char16_t>> pairs_;
};

// The tables' lookups, made on first use.
const PairFold& SmallKanaFold() {
    // A local static is initialised once even when threads race for it, and the lookup is const,
    // so the table can be shared.
    static const PairFold fold(kSmallKanaPairs);
    return fold;
}
const PairFold& DiZiFold() {
    static const PairFold fold(kDiZiPairs);
    return fold;
}
const PairFold& OldNewKanaFold() {
    static const PairFold fold(kOldNewKanaPairs);
    return fold;
}
const PairFold& OldNewKanjiFold() {
    static const PairFold fold(kOldNewKanjiPairs);
    return fold;
}
const PairFold& MinusFold() {
    static const PairFold fold(kMinusPairs);
    return fold;
}

// From ァ to ヶ, the range where subtracting 0x60 gives the hiragana: ア U+30A2 becomes あ U+3042. The
// long vowel mark U+30FC lies outside and is never shifted.
bool IsKatakana(char16_t unit) { return unit >= 0x30A1 && unit <= 0x30F6; }

// A kana whose next code point is its voiced form (か → が).
bool IsVoiceable(char16_t unit) {
    // Shifted to hiragana so that one list serves both scripts. Kana already voiced are not
    // listed, so が gives false.
    const char16_t hiragana = IsKatakana(unit) ? static_cast<char16_t>(unit - 0x60) : unit;
    constexpr std::u16string_view kVoiceable = u"かきくけこさしすせそたちつてとはひふへほ";
    return kVoiceable.find(hiragana) != std::u16string_view::npos;
}

// A kana of the i or e column, behind which ヤ is heard as ア.
bool EndsInIOrE(char16_t unit) {
    const char16_t hiragana = IsKatakana(unit) ? static_cast<char16_t>(unit - 0x60) : unit;
    constexpr std::u16string_view kIE = u"いきぎしじちぢにひびぴみりゐぃえけげせぜてでねへべぺめれゑぇ";
    return kIE.find(hiragana) != std::u16string_view::npos;
}

bool IsRepeatMark(char16_t unit) { return unit == u'々' || unit == u'ゝ' || unit == u'ヽ'; }
bool IsVoicedRepeatMark(char16_t unit) { return unit == u'ゞ' || unit == u'ヾ'; }
bool IsYa(char16_t unit) { return unit == u'ヤ' || unit == u'や'; }

struct SpellingRule {
    uint32_t rule;
    std::u16string_view spellings;  // the class's spellings, separated by '|'
};

// Each row is one class, written unfolded. Japanese rows are in katakana only, since
// SpellingClasses derives the hiragana forms and does so just for spellings that are katakana
// throughout.
constexpr SpellingRule kSpellingRules[] = {
    {kRuleVaBa, u"バ|ヴァ"},
    {kRuleVaBa, u"ビ|ヴィ"},
    {kRuleVaBa, u"ブ|ヴ"},
    {kRuleVaBa, u"ベ|ヴェ"},
    {kRuleVaBa, u"ボ|ヴォ"},
    {kRuleTiChi, u"チ|ティ"},
    {kRuleDiJi, u"ジ|ディ"},
    {kRuleFyuHyu, u"ヒュ|フュ"},
    {kRuleSheSe, u"セ|シェ"},
    {kRuleSheSe, u"ゼ|ジェ"},
    {kRuleKusaKisa, u"クサ|キサ"},
    {kRuleKusaKisa, u"クシ|キシ"},
    {kRuleKusaKisa, u"クス|キス"},
    {kRuleKusaKisa, u"クセ|キセ"},
    {kRuleKusaKisa, u"クソ|キソ"},
    {kRuleFoHo, u"ホ|フォ"},
    {kRuleBritishAmerican, u"colour|color"},
    {kRuleBritishAmerican, u"favour|favor"},
    {kRuleBritishAmerican, u"honour|honor"},
    {kRuleBritishAmerican, u"labour|labor"},
    {kRuleBritishAmerican, u"neighbour|neighbor"},
    {kRuleBritishAmerican, u"behaviour|behavior"},
    {kRuleBritishAmerican, u"centre|center"},
    {kRuleBritishAmerican, u"theatre|theater"},
    {kRuleBritishAmerican, u"metre|meter"},
    {kRuleBritishAmerican, u"litre|liter"},
    {kRuleBritishAmerican, u"fibre|fiber"},
    {kRuleBritishAmerican, u"grey|gray"},
    {kRuleBritishAmerican, u"analyse|analyze"},
    {kRuleBritishAmerican, u"organise|organize"},
    {kRuleBritishAmerican, u"realise|realize"},
    {kRuleBritishAmerican, u"recognise|recognize"},
    {kRuleBritishAmerican, u"catalogue|catalog"},
    {kRuleBritishAmerican, u"dialogue|dialog"},
    {kRuleBritishAmerican, u"programme|program"},
    {kRuleBritishAmerican, u"defence|defense"},
    {kRuleBritishAmerican, u"licence|license"},
    {kRuleBritishAmerican, u"cheque|check"},
    {kRuleBritishAmerican, u"tyre|tire"},
    {kRuleBritishAmerican, u"aluminium|aluminum"},
    {kRuleInflection, u"go|goes|went|gone|going"},
    {kRuleInflection, u"be|is|am|are|was|were|been|being"},
    {kRuleInflection, u"have|has|had|having"},
    {kRuleInflection, u"do|does|did|done|doing"},
    {kRuleInflection, u"make|makes|made|making"},
    {kRuleInflection, u"take|takes|took|taken|taking"},
    {kRuleInflection, u"come|comes|came|coming"},
    {kRuleInflection, u"see|sees|saw|seen|seeing"},
    {kRuleInflection, u"get|gets|got|gotten|getting"},
    {kRuleInflection, u"give|gives|gave|given|giving"},
    {kRuleInflection, u"write|writes|wrote|written|writing"},
    {kRuleInflection, u"run|runs|ran|running"},
    {kRuleInflection, u"buy|buys|bought|buying"},
    {kRuleInflection, u"think|thinks|thought|thinking"},
    {kRuleInflection, u"try|tries|tried|trying"},
    {kRuleInflection, u"study|studies|studied|studying"},
    {kRuleInflection, u"child|children"},
    {kRuleInflection, u"man|men"},
    {kRuleInflection, u"woman|women"},
    {kRuleInflection, u"mouse|mice"},
    {kRuleInflection, u"foot|feet"},
    {kRuleInflection, u"tooth|teeth"},
};

// Folds without context, one unit for one, so the length stays the same.
std::u16string FoldSpelling(std::u16string_view spelling, uint32_t rules) {
    std::u16string folded;
    for (const char16_t unit : spelling) folded.push_back(FoldUnit(unit, rules));
    return folded;
}

// Keeps the first of equal spellings, so a class's size counts distinct ones, which
// SpellingClasses relies on.
void AddSpelling(std::vector<std::u16string>& spellings, std::u16string spelling) {
    if (!spelling.empty() && std::find(spellings.begin(), spellings.end(), spelling) == spellings.end()) {
        spellings.push_back(std::move(spelling));
    }
}

}  // namespace

// Applies the rules in a fixed order, each to the result of the one before. Width comes first
// because the later steps know kana only in full width: half-width ｶ becomes カ and then か when the
// hiragana-katakana rule is on too.
char16_t FoldUnit(char16_t unit, uint32_t rules) {
    if (HasRule(rules, kRuleWidth)) {
        if (unit >= 0xFF01 && unit <= 0xFF5E) {
            // The full-width block mirrors ASCII at a fixed distance: U+FF21 becomes U+0041, 'A'.
            // The full-width space lies outside the block and needs its own case.
            unit = static_cast<char16_t>(unit - 0xFEE0);
        } else if (unit == 0x3000) {
            unit = u' ';
        } else if (unit >= 0xFF66 && unit <= 0xFF9D) {
            // For example ｱ, U+FF71, is entry 11, which is ア.
            unit = kHalfKatakana[unit - 0xFF66];
        } else if (unit == 0xFF9E) {
            // The voiced mark stays a unit of its own: ｶﾞ folds to two units, カ and U+309B, not to
            // ガ.
            unit = 0x309B;
        } else if (unit == 0xFF9F) {
            unit = 0x309C;
        }
    }
    if (HasRule(rules, kRuleCase)) {
        // Full-width capitals get here only when the width rule is off, and then become full-width
        // small letters. Both alphabets have the same distance of 0x20.
        if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xFF21 && unit <= 0xFF3A)) unit = static_cast<char16_t>(unit + 0x20);
    }
    if (HasRule(rules, kRuleSmallKana)) unit = SmallKanaFold()(unit);
    if (HasRule(rules, kRuleDiZi)) unit = DiZiFold()(unit);
    if (HasRule(rules, kRuleOldNewKana)) unit = OldNewKanaFold()(unit);
    if (HasRule(rules, kRuleOldNewKanji)) unit = OldNewKanjiFold()(unit);
    if (HasRule(rules, kRuleMinusLongVowel)) unit = MinusFold()(unit);
    if (HasRule(rules, kRuleHiraKata) && IsKatakana(unit)) unit = static_cast<char16_t>(unit - 0x60);
    return unit;
}

bool DependsOnContext(char16_t unit, uint32_t rules) {
    return (HasRule(rules, kRuleRepeatMark) && (IsRepeatMark(unit) || IsVoicedRepeatMark(unit))) ||
           (HasRule(rules, kRuleIyaIa) && IsYa(unit));
}

// Here `behind` is the unit before `unit` in the text. Without one, or with the rule off, the unit
// is folded on its own. With the rules on, ゝ after か gives か, ゞ after か gives が, and ヤ after イ
// gives ア, each then folded by the other rules.
char16_t ContextFoldUnit(char16_t unit, char16_t behind, uint32_t rules) {
    if (behind != kNoContext && behind != kBreakUnit && DependsOnContext(unit, rules)) {
        if (IsRepeatMark(unit)) return FoldUnit(behind, rules);
        if (IsVoicedRepeatMark(unit)) {
            // The voiced kana is the next code point, か U+304B to が U+304C. A unit with no such
            // form, or one already voiced, is repeated as it is.
            return FoldUnit(IsVoiceable(behind) ? static_cast<char16_t>(behind + 1) : behind, rules);
        }
        // Only ヤ and や get this far, as both kinds of repeat mark have returned. After other kana
        // they fall through to the plain fold.
        if (EndsInIOrE(behind)) return FoldUnit(unit == u'ヤ' ? u'ア' : u'あ', rules);
    }
    return FoldUnit(unit, rules);
}

// Both widths of the space, the long vowel mark and marks such as ！ are listed, so they are passed
// whether or not the width fold has run.
bool IsPassedUnit(char16_t unit, uint32_t rules) {
    if (HasRule(rules, kRuleIgnoreSpace) && (unit == u' ' || unit == u'\u3000')) return true;
    if (HasRule(rules, kRuleIgnoreLongVowel) && (unit == u'ー' || unit == u'ｰ')) return true;
    return HasRule(rules, kRuleIgnoreDelimiter) && kDelimiters.find(unit) != std::u16string_view::npos;
}

// Builds the classes for the rules that are on. With only the バ and ヴァ rule, its first row gives
// {バ, ヴァ} and {ば, ゔぁ}; an English row gives a single class, as its hiragana list stays empty.
std::vector<std::vector<std::u16string>> SpellingClasses(uint32_t rules) {
    std::vector<std::vector<std::u16string>> classes;
    for (const SpellingRule& rule : kSpellingRules) {
        if (!HasRule(rules, rule.rule)) continue;
        // The katakana spellings and their hiragana forms make two classes, which the
        // hiragana-katakana rule folds into one.
        std::vector<std::u16string> spellings;
        std::vector<std::u16string> hiraganaSpellings;
        size_t begin = 0;
        // The last spelling ends at the text's end, which puts begin one past the size and stops
        // the loop: for "バ|ヴァ", of size 4, begin runs 0, 2, 5.
        while (begin <= rule.spellings.size()) {
            size_t end = rule.spellings.find(u'|', begin);
            if (end == std::u16string_view::npos) end = rule.spellings.size();
            const std::u16string_view spelling = rule.spellings.substr(begin, end - begin);
            AddSpelling(spellings, FoldSpelling(spelling, rules));
            // Tests the spelling as written, because the folded one may already be hiragana and
            // would fail the test.
            if (std::all_of(spelling.begin(), spelling.end(), IsKatakana)) {
                std::u16string hiragana;
                for (const char16_t unit : spelling) hiragana.push_back(static_cast<char16_t>(unit - 0x60));
                AddSpelling(hiraganaSpellings, FoldSpelling(hiragana, rules));
            }
            begin = end + 1;
        }
        for (std::vector<std::u16string>* made : {&spellings, &hiraganaSpellings}) {
            // A class of fewer than two spellings makes nothing equal and is left out. When both
            // scripts fold to the same class, the second is found here and dropped.
            if (made->size() >= 2 && std::find(classes.begin(), classes.end(), *made) == classes.end()) {
                classes.push_back(std::move(*made));
            }
        }
    }
    return classes;
}

}  // namespace plat::search_expression
