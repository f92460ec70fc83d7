// The function characters of search strings: the escape notation, the cut at a level, the
// control characters turned into marks, the replacement check, the insertion, the shortcut keys
// and the mark list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/commands/search_dialog_marks.h"
#include "library/commands/search_function_chars.h"

namespace klib::test {
namespace {

constexpr char16_t kAny = u'\uFA7B';
constexpr char16_t kTab = u'\uFA7A';
constexpr char16_t kOr = u'\uFA77';
constexpr char16_t kLineEnd = u'\uFA73';
constexpr char16_t kOpen = u'\uFA74';

// Takes the units one by one, so that named marks can stand between letters, which a string
// literal does not allow.
std::u16string S(std::initializer_list<char16_t> units) { return std::u16string(units); }

// A backslash in the text is doubled, which keeps it apart from the one that starts a mark's
// escape. The cases go through all the marks from FA73 to FA7F, and FA72 and FA80 pin both ends of
// the range.
TEST(SearchFunctionCharsTest, ConvertFormulaEscapesMarksAndBackslashes) {
    const struct {
        std::u16string text, expected;
    } cases[] = {
        {u"", u""},
        {u"\\", u"\\\\"},
        {u"a\\b", u"a\\\\b"},
        {S({u'a', kAny, u'b'}), u"a\\?b"},
        {S({kLineEnd, kOpen, u'\uFA75', u'\uFA76', kOr, u'\uFA78', u'\uFA79'}), u"\\n\\{\\}\\&\\|\\~\\:"},
        {S({kTab, u'\uFA7C', u'\uFA7D', u'\uFA7E', u'\uFA7F'}), u"\\t\\*\\,\\(\\)"},
        // Neighbours of the range stand for themselves.
        {S({u'\uFA72', u'\uFA80'}), S({u'\uFA72', u'\uFA80'})},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertFormula(c.text), c.expected);
}

// The cut drops everything from the first mark that is too high, including later marks of a lower
// level. In `mixed` the tab at index 1 ends the text at levels 0 and 1, leaving "x"; at level 2
// the line end at index 4 does, leaving four units. Text without marks comes back whole at any
// level tried, even -1.
TEST(SearchFunctionCharsTest, CutStopsBeforeTheFirstMarkAboveTheLevel) {
    const std::u16string mixed = S({u'x', kTab, kOr, kAny, kLineEnd, u'y'});
    const struct {
        std::u16string text;
        int32_t level;
        std::u16string expected;
    } cases[] = {
        {mixed, 0, u"x"},
        {mixed, 1, u"x"},
        {mixed, 2, S({u'x', kTab, kOr, kAny})},
        {mixed, 3, mixed},
        {S({u'a', u'\uFA7E', u'b'}), 3, u"a"},
        {S({u'a', u'\uFA7E', u'b'}), 4, S({u'a', u'\uFA7E', u'b'})},
        {u"plain", -1, u"plain"},
        {u"plain", 0, u"plain"},
        {u"plain", 9, u"plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(CutAtFunctionChar(c.text, c.level), c.expected) << c.level;
}

// Only the line feed is converted and the carriage return stays, so a CR LF pair remains two units
// and the six-unit text keeps its length.
TEST(SearchFunctionCharsTest, LineFeedsAndTabsBecomeMarks) {
    EXPECT_EQ(ControlCharsToMarks(u"a\tb\r\nc"), S({u'a', kTab, u'b', u'\r', kLineEnd, u'c'}));
    EXPECT_EQ(ControlCharsToMarks(u""), u"");
}

// Occurrences count, not mere presence: one kAny in the search string does not cover two in the
// replacement, but two do, even with a letter between them. A tab mark in the replacement passes
// although the search string has none.
TEST(SearchFunctionCharsTest, ReplacementMarksMustBeCovered) {
    const struct {
        std::u16string search, replacement;
        bool expected;
    } cases[] = {
        {u"", u"", true},
        {u"abc", u"xyz", true},
        {u"abc", S({kAny}), false},
        {S({kAny}), S({kAny, kAny}), false},
        {S({kAny, u'a', kAny}), S({kAny, kAny}), true},
        {S({kAny}), S({kTab}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplacementMarksCovered(c.search, c.replacement), c.expected);
}

// Positions outside 0 to 3 move to the nearer end of "abc": -5 inserts at 0 and 99 at 3. INT32_MIN
// is included because negating it, or subtracting from it, would overflow.
TEST(SearchFunctionCharsTest, InsertionClampsItsPosition) {
    const struct {
        int32_t position;
        std::u16string expected;
    } cases[] = {{-5, u"XYabc"}, {0, u"XYabc"}, {1, u"aXYbc"}, {3, u"abcXY"}, {99, u"abcXY"}, {INT32_MIN, u"XYabc"}};
    for (const auto& c : cases) EXPECT_EQ(InsertStringAt(u"abc", u"XY", c.position), c.expected) << c.position;
}

// The shift value has to be exactly 2: with 3 the tab key gives nothing even at level 4. Tab and
// line end are each tried just below and at the level they need, and a key without a mark gives an
// empty string, not a zero character.
TEST(SearchFunctionCharsTest, CtrlShortcutsGiveMarksOfTheDialogsLevel) {
    const struct {
        int32_t key, shift, level;
        std::u16string expected;
    } cases[] = {
        {84, 2, 1, u""},          // tab needs level 2
        {84, 2, 2, S({kTab})},
        {84, 3, 4, u""},          // Shift+Ctrl
        {82, 2, 2, u""},          // line end needs level 3
        {82, 2, 3, S({kLineEnd})},
        {222, 2, 1, S({kAny})},
        {221, 2, 2, S({kOr})},
        {79, 2, 4, S({u'\uFA7E'})},
        {80, 2, 4, S({u'\uFA7F'})},
        {65, 2, 4, u""},          // no mark on A
        {0, 2, 4, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortcutFunctionChar(c.key, c.shift, c.level), c.expected) << c.key;
}

// Raising the level appends entries and keeps the earlier ones in place: one entry at level 0,
// three at level 2, seven at level 5.
TEST(SearchFunctionCharsTest, MarkListGrowsWithTheLevel) {
    EXPECT_EQ(MarkListEntries(0), (std::vector<std::u16string>{S({kAny}) + u"  任意の1文字"}));
    EXPECT_EQ(MarkListEntries(2), (std::vector<std::u16string>{S({kAny}) + u"  任意の1文字", S({kTab}) + u"  ﾀﾌﾞ",
                                                             S({kOr}) + u"  OR"}));
    const std::vector<std::u16string> all = MarkListEntries(5);
    // Stops the test on a wrong size, since the indexing below would otherwise read past the end.
    ASSERT_EQ(all.size(), 7U);
    EXPECT_EQ(all[3], S({kLineEnd}) + u"  改行");
    EXPECT_EQ(all[6], S({u'\uFA79'}) + u"  機能区切り");
    // Types count from 1, so type 3 is the OR mark at index 2 of the list. Both 0 and 8 lie just
    // outside the seven entries and give 0, meaning no mark.
    EXPECT_EQ(MarkOfType(0), 0);
    EXPECT_EQ(MarkOfType(8), 0);
}

}  // namespace
}  // namespace klib::test
