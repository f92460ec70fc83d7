/*
 * Drives the text search library through its DAVA_ entries, the way a caller with nothing but
 * words and pointers would. An engine holds the rules, a parser opened on it holds one compiled
 * expression, and text is fed to the parser in chunks until a hit appears in its term table.
 * Parsers are closed before their engine is destroyed, and the engine before the module is freed.
 * The last test leaves the library aside and uses the expression compiler and matcher directly.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/modules/module_table.h"
#include "platform/modules/search_expression.h"
#include "platform/modules/search_expression_library.h"

namespace plat {
namespace {

namespace expr = search_expression;

// The library in a table of its own, called entry by entry.
class SearchLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureSearchExpressionLibraryRegistered(table_));
        module_ = table_.Load(kSearchExpressionLibraryName);
        ASSERT_NE(module_, nullptr);
        engine_ = Call("DAVA_Create", {});
        ASSERT_NE(engine_, 0);
    }
    // The engine goes first, since Call can bind DAVA_Destroy only while the module is loaded.
    void TearDown() override {
        EXPECT_EQ(Call("DAVA_Destroy", {engine_}), 1);
        EXPECT_TRUE(table_.Free(module_));
    }

    // A missing entry or a wrong number of arguments also yields 0, the value several entries use
    // for failure. Tests that expect 0 are therefore guarded by the EXPECT on the entry, but not
    // against a wrong argument count.
    ModuleWord Call(std::string_view name, std::initializer_list<ModuleWord> arguments) {
        const ModuleEntry* entry = table_.GetEntry(module_, name);
        EXPECT_NE(entry, nullptr) << name;
        if (entry == nullptr) return 0;
        const std::vector<ModuleWord> words(arguments);
        return entry->Call(words).value_or(0);
    }
    static ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

    // Replaces the engine's rules rather than adding to them, so a test can switch from one rule
    // to the next. Call it before Search, which opens a new parser each time.
    void SetRules(uint32_t bits) {
        SearchRuleRecord record{kSearchLibraryVersion, bits};
        ASSERT_EQ(Call("DAVA_SetRule", {engine_, Word(&record)}), 1);
    }

    // Feeds the chunks one after the other; the first hit as {offset, length, term}, or {-1}.
    std::vector<int32_t> Search(const std::u16string& expression, const std::vector<std::u16string>& chunks) {
        const ModuleWord parser = Call("DAVA_ParserOpen", {engine_, Word(expression.c_str())});
        EXPECT_NE(parser, 0);
        std::vector<int32_t> found{-1};
        // Position of the current chunk in the whole text. Hits are reported in whole-text units
        // because of it, even when they began in an earlier chunk.
        int32_t offset = 0;
        for (size_t at = 0; at < chunks.size(); ++at) {
            SearchMatchRequest request;
            request.units = chunks[at].data();
            request.count = static_cast<int32_t>(chunks[at].size());
            request.feedOffset = offset;
            request.lastChunk = at + 1 == chunks.size() ? 1 : 0;
            const ModuleWord result = Call("DAVA_PaternMatching", {engine_, parser, Word(&request)});
            if ((result & kSearchMatchHit) != 0) {
                const auto* table = reinterpret_cast<const SearchTermTable*>(Call("DAVA_TableGet", {engine_, parser}));
                // hitTerm counts from 1, so the first alternative sits at index 0. The table is
                // read before DAVA_ParserClose, while the parser it belongs to is still open.
                const SearchTerm& term = table->terms[request.hitTerm - 1];
                found = {term.offset, term.length, request.hitTerm};
                break;
            }
            offset += request.count;
        }
        EXPECT_EQ(Call("DAVA_ParserClose", {engine_, parser}), 1);
        return found;
    }

    ModuleTable table_;
    ModuleTable::Handle module_ = nullptr;
    ModuleWord engine_ = 0;
};

TEST_F(SearchLibrary, FindsTheFirstHitAlsoAcrossChunks) {
    EXPECT_EQ(Search(u"検索", {u"この文書を検索する"}), (std::vector<int32_t>{5, 2, 1}));
    // The first chunk holds units 0 to 5 and ends in the middle of the word. The hit still starts
    // at 5 with length 2, so the partial match outlives the call that began it.
    EXPECT_EQ(Search(u"検索", {u"この文書を検", u"索する"}), (std::vector<int32_t>{5, 2, 1}));
    EXPECT_EQ(Search(u"無い", {u"この文書"}), (std::vector<int32_t>{-1}));
    // Alternatives: the hit that ends first.
    EXPECT_EQ(Search(u"文書|この", {u"この文書"}), (std::vector<int32_t>{0, 2, 2}));
}

TEST_F(SearchLibrary, WildcardsTakeTheShortestRunAndNoBreak) {
    EXPECT_EQ(Search(u"東?都", {u"東京都"}), (std::vector<int32_t>{0, 3, 1}));
    // The hit starts at the second a, not the first: units 1 to 4, "abxc", are the shortest run
    // that ends at this c.
    EXPECT_EQ(Search(u"a*c", {u"aabxc"}), (std::vector<int32_t>{1, 4, 1}));
    // A wildcard does not cross the line break, so the a before it and the c after it never join.
    EXPECT_EQ(Search(u"a*c", {u"ab\nc"}), (std::vector<int32_t>{-1}));
    // The expression is a backslash and a question mark, which makes the mark an ordinary
    // character; it is found at unit 1.
    EXPECT_EQ(Search(u"\\?", {u"何?"}), (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(SearchLibrary, UnitsThatStartNoHitAreSkippedOnlyWhileNoPartialMatchIsAlive) {
    // Matching can pass quickly over units that cannot begin a hit, but not while a partial match
    // is waiting for them. In "xaaab" the match begun at unit 1 fails on the third a, yet the one
    // begun at unit 2 must survive to give offset 2, length 3.
    const struct {
        std::u16string expression;
        std::u16string text;
        std::vector<int32_t> found;
    } cases[] = {
        {u"aab", u"xaaab", {2, 3, 1}},      // a partial match restarts on its own first unit
        {u"a*c", u"abxxc", {0, 5, 1}},      // units inside a live partial match
        {u"ab|?c", u"xxbc", {2, 2, 2}},     // an alternative that starts with a wildcard
        {u"東?都", u"京東京都", {1, 3, 1}},  // the first unit again inside a partial match
        {u"ab", u"xyz", {-1}},
    };
    for (size_t at = 0; at < std::size(cases); ++at) {
        EXPECT_EQ(Search(cases[at].expression, {cases[at].text}), cases[at].found) << "case " << at;
    }
}

TEST_F(SearchLibrary, WildcardMapGivesEachUnitItsGroup) {
    const std::u16string expression = u"x?y*z";
    const ModuleWord parser = Call("DAVA_ParserOpen", {engine_, Word(expression.c_str())});
    const std::u16string text = u"x1yabz";
    // One slot more than the text has units, for the closing -1. The fill value 99 would show up
    // in any slot the entry left unwritten.
    std::vector<int16_t> map(text.size() + 1, 99);
    EXPECT_EQ(Call("DAVA_GetWildCardMap", {engine_, parser, Word(text.c_str()), Word(map.data()), 0}), 2);
    // Literal units get 0 and wildcard units the number of their wildcard: the 1 belongs to ?,
    // "ab" to *. The return value 2 above is the number of wildcards.
    EXPECT_EQ(map, (std::vector<int16_t>{0, 1, 0, 2, 2, 0, -1}));
    const std::u16string other = u"x1q";
    // "x1q" has no y where the expression needs one, so there is no map and the answer is -1.
    EXPECT_EQ(Call("DAVA_GetWildCardMap", {engine_, parser, Word(other.c_str()), Word(map.data()), 0}), -1);
    EXPECT_EQ(Call("DAVA_ParserClose", {engine_, parser}), 1);
}

TEST_F(SearchLibrary, RulesFoldCaseWidthKanaAndSpaces) {
    EXPECT_EQ(Search(u"abc", {u"ABC"}), (std::vector<int32_t>{-1}));
    SetRules(expr::kRuleCase);
    EXPECT_EQ(Search(u"abc", {u"xABC"}), (std::vector<int32_t>{1, 3, 1}));
    SetRules(expr::kRuleWidth);
    EXPECT_EQ(Search(u"ABC", {u"ＡＢＣ"}), (std::vector<int32_t>{0, 3, 1}));
    EXPECT_EQ(Search(u"カナ", {u"ｶﾅ"}), (std::vector<int32_t>{0, 2, 1}));
    SetRules(expr::kRuleHiraKata);
    EXPECT_EQ(Search(u"かな", {u"カナ"}), (std::vector<int32_t>{0, 2, 1}));
    SetRules(expr::kRuleIgnoreSpace);
    // The length is 3, not 2: a space that is passed over still counts as part of the hit's
    // extent.
    EXPECT_EQ(Search(u"検索", {u"検 索"}), (std::vector<int32_t>{0, 3, 1}));
    // Only the whole rule of two bits counts.
    SetRules(0x20);
    // This also shows that the hiragana and katakana rule set earlier is gone, since this pair
    // matched under it.
    EXPECT_EQ(Search(u"かな", {u"カナ"}), (std::vector<int32_t>{-1}));
}

TEST_F(SearchLibrary, BadExpressionsReportTheirOffset) {
    struct Case {
        std::u16string expression;
        int32_t offset;
    };
    // The offset names the place where the expression goes wrong: 3 for "ab|" is the end, where an
    // alternative is missing; 2 for the trailing backslash is the backslash itself; 3 for "<a>b"
    // is the text that may not follow an item.
    for (const Case& c : {Case{u"", 0}, Case{u"ab|", 3}, Case{u"*", 0}, Case{u"ab\\", 2}, Case{u"<索引", 0},
                          Case{u"x|<>", 2}, Case{u"<a>b", 3}}) {
        int32_t offset = -1;
        // Here 1 means a bad expression and 0 a good one, the reverse of the entries that answer 1
        // for success.
        EXPECT_EQ(Call("DAVA_CheckSearchExp", {engine_, Word(c.expression.c_str()), Word(&offset)}), 1);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(Call("DAVA_ParserOpen", {engine_, Word(c.expression.c_str())}), 0);
    }
    // An escaped star is plain text, and an item is accepted when it makes up a whole alternative.
    const std::u16string good = u"a\\*b|<索引項目>";
    int32_t offset = -1;
    EXPECT_EQ(Call("DAVA_CheckSearchExp", {engine_, Word(good.c_str()), Word(&offset)}), 0);
}

TEST_F(SearchLibrary, ItemTermsAreMatchedByTheirCode) {
    const std::u16string expression = u"<索引項目>";
    const ModuleWord parser = Call("DAVA_ParserOpen", {engine_, Word(expression.c_str())});
    const std::u16string name = u"索引項目";
    const ModuleWord code = Call("DAVA_GetCodeAttrib", {engine_, Word(name.c_str())});
    EXPECT_NE(code, 0);
    const std::u16string other = u"脚注";
    EXPECT_EQ(Call("DAVA_GetCodeAttrib", {engine_, Word(other.c_str())}), 0);
    int32_t count = 0;
    const auto* pairs =
        reinterpret_cast<const SearchCodePair*>(Call("DAVA_GetCodeList", {engine_, parser, Word(&count)}));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(pairs[0].code, code);
    // An item term is not searched for in text: its value is unknown, -1, until the caller reports
    // a find under the id from the code list. After that the expression evaluates to 1.
    EXPECT_EQ(Call("DAVA_RonriHyouka", {engine_, parser}), -1);
    EXPECT_EQ(Call("DAVA_IdSet", {engine_, parser, pairs[0].id, 0, 1, 42, 0}), 1);
    EXPECT_EQ(Call("DAVA_NotKakutei", {engine_, parser}), 1);
    EXPECT_EQ(Call("DAVA_RonriHyouka", {engine_, parser}), 1);
    // The term's text comes back without its angle brackets.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(Call("DAVA_TextGet", {engine_, parser, 0}))), name);
    EXPECT_EQ(Call("DAVA_ParserClose", {engine_, parser}), 1);
}

TEST_F(SearchLibrary, UnknownHandlesAndBadRequestsAreRefused) {
    SearchMatchRequest request;
    // A negative unit count makes the request invalid, so even the valid parser below refuses it.
    request.count = -1;
    const std::u16string expression = u"a";
    const ModuleWord parser = Call("DAVA_ParserOpen", {engine_, Word(expression.c_str())});
    EXPECT_EQ(Call("DAVA_PaternMatching", {engine_, parser, Word(&request)}), kSearchMatchRefused);
    EXPECT_EQ(Call("DAVA_PaternMatching", {engine_, parser + 8, Word(&request)}), kSearchMatchRefused);
    EXPECT_EQ(Call("DAVA_TableGet", {engine_ + 8, parser}), 0);
    EXPECT_EQ(Call("DAVA_ParserClose", {engine_, parser}), 1);
    // Closing made the handle unknown, so a second close is refused instead of touching the parser
    // again.
    EXPECT_EQ(Call("DAVA_ParserClose", {engine_, parser}), 0);
}

TEST(SearchExpression, PartialMatchesReportWhereTheyBegin) {
    int32_t offset = 0;
    const auto expression = expr::Compile(u"abc", 0, offset);
    ASSERT_TRUE(expression);
    expr::StreamMatcher matcher(*expression, 0);
    EXPECT_FALSE(matcher.Feed(u'x', 0));
    EXPECT_FALSE(matcher.Feed(u'a', 1));
    EXPECT_FALSE(matcher.Feed(u'b', 2));
    // The a at position 1 began the match that is still waiting for its c. Clear drops it, and -1
    // then says that no match is under way.
    EXPECT_EQ(matcher.EarliestPartialStart(), 1);
    matcher.Clear();
    EXPECT_EQ(matcher.EarliestPartialStart(), -1);
}

}  // namespace
}  // namespace plat
