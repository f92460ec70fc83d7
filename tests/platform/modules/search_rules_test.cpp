#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/modules/search_expression.h"
#include "platform/modules/search_rules.h"

namespace plat {
namespace {

namespace expr = search_expression;

struct Hit {
    int64_t start = -1;
    int64_t length = 0;
    bool operator==(const Hit&) const = default;
};

// The first hit of the expression in the text under the rules; the wildcard map of every hit
// must be found again from its matched text alone.
Hit FirstHit(const std::u16string& expression, const std::u16string& text, uint32_t rules) {
    int32_t errorOffset = -1;
    const std::optional<expr::Expression> compiled = expr::Compile(expression, rules, errorOffset);
    EXPECT_TRUE(compiled) << "error at " << errorOffset;
    if (!compiled) return {};
    expr::StreamMatcher matcher(*compiled, rules);
    for (size_t at = 0; at < text.size(); ++at) {
        const std::optional<expr::TextHit> hit = matcher.Feed(text[at], static_cast<int64_t>(at));
        if (!hit) continue;
        const std::u16string matched = text.substr(static_cast<size_t>(hit->start),
                                                   static_cast<size_t>(hit->end - hit->start));
        EXPECT_TRUE(expr::WildcardMap(compiled->alternatives[static_cast<size_t>(hit->alternative)], matched, rules))
            << "no wildcard map of the hit";
        return {hit->start, hit->end - hit->start};
    }
    return {};
}

TEST(SearchRules, EachRulePairsItsCharactersAndOnlyWhenOn) {
    struct Case {
        uint32_t rule;
        std::u16string expression;
        std::u16string text;
        Hit hit;  // under the rule; without it nothing is found
    };
    const Case cases[] = {
        {expr::kRuleSmallKana, u"キヤノン", u"社名キャノン", {2, 4}},
        {expr::kRuleSmallKana, u"ばっく", u"ばつく", {0, 3}},
        {expr::kRuleDiZi, u"ちぢみ", u"ちじみ", {0, 3}},
        {expr::kRuleDiZi, u"ツヅク", u"ツズク", {0, 3}},
        {expr::kRuleVaBa, u"バイオリン", u"のヴァイオリン", {1, 6}},
        {expr::kRuleVaBa, u"ヴェール", u"ベール", {0, 3}},
        {expr::kRuleTiChi, u"チーム", u"ティーム", {0, 4}},
        {expr::kRuleDiJi, u"ディスク", u"ジスク", {0, 3}},
        {expr::kRuleIgnoreLongVowel, u"コンピュータ", u"コンピュタ", {0, 5}},
        {expr::kRuleMinusLongVowel, u"データ", u"デ−タ", {0, 3}},
        {expr::kRuleOldNewKanji, u"国学", u"國學院", {0, 2}},
        {expr::kRuleOldNewKanji, u"櫻", u"桜木町", {0, 1}},
        {expr::kRuleIgnoreDelimiter, u"東京都", u"東京・都", {0, 4}},
        {expr::kRuleIgnoreDelimiter, u"ABC", u"A.B.C", {0, 5}},
        {expr::kRuleRepeatMark, u"時時", u"時々刻々", {0, 2}},
        {expr::kRuleRepeatMark, u"人々", u"人人", {0, 2}},
        {expr::kRuleRepeatMark, u"いすゞ", u"いすず", {0, 3}},
        {expr::kRuleOldNewKana, u"ウイスキー", u"ウヰスキー", {0, 5}},
        {expr::kRuleFyuHyu, u"ヒューズ", u"フューズ", {0, 4}},
        {expr::kRuleSheSe, u"シェーカー", u"セーカー", {0, 4}},
        {expr::kRuleSheSe, u"ゼリー", u"ジェリー", {0, 4}},
        {expr::kRuleIyaIa, u"ピアノ", u"ピヤノ", {0, 3}},
        {expr::kRuleIyaIa, u"ダイヤル", u"ダイアル", {0, 4}},
        {expr::kRuleKusaKisa, u"ミキサー", u"ミクサー", {0, 4}},
        {expr::kRuleFoHo, u"ホーム", u"フォーム", {0, 4}},
        {expr::kRuleBritishAmerican, u"colour", u"the color red", {4, 5}},
        {expr::kRuleBritishAmerican, u"center", u"centre", {0, 6}},
        {expr::kRuleInflection, u"go", u"we went", {3, 4}},
        {expr::kRuleInflection, u"children", u"a child", {2, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstHit(c.expression, c.text, c.rule), c.hit) << "rule " << std::hex << c.rule;
        EXPECT_EQ(FirstHit(c.expression, c.text, 0), Hit{}) << "rule " << std::hex << c.rule << " off";
    }
}

TEST(SearchRules, RulesKeepTheirBounds) {
    // Katakana and hiragana spellings stay apart unless that rule is on too.
    EXPECT_EQ(FirstHit(u"バ", u"ゔぁ", expr::kRuleVaBa), Hit{});
    EXPECT_EQ(FirstHit(u"バ", u"ゔぁ", expr::kRuleVaBa | expr::kRuleHiraKata), (Hit{0, 2}));
    // A spelling is never split: half of ヴァ is no バ, and キャ (a small ャ) is no キア.
    EXPECT_EQ(FirstHit(u"ァ", u"バ", expr::kRuleVaBa), Hit{});
    EXPECT_EQ(FirstHit(u"キア", u"キャ", expr::kRuleIyaIa), Hit{});
    // A repeat mark at the start of the text repeats nothing.
    EXPECT_EQ(FirstHit(u"時", u"々", expr::kRuleRepeatMark), Hit{});
    // Wildcards take whole characters around a spelling and give their groups.
    int32_t errorOffset = -1;
    const auto compiled = expr::Compile(u"?バ*ン", expr::kRuleVaBa, errorOffset);
    ASSERT_TRUE(compiled);
    const auto map = expr::WildcardMap(compiled->alternatives[0], u"アヴァイオリン", expr::kRuleVaBa);
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (std::vector<uint16_t>{1, 0, 0, 2, 2, 2, 0}));
    // A delimiter passed over is not a wildcard's character, and a spelling never spans one.
    EXPECT_EQ(FirstHit(u"ヴァ", u"ヴ・ァ", expr::kRuleVaBa | expr::kRuleIgnoreDelimiter), Hit{});
}

}  // namespace
}  // namespace plat
