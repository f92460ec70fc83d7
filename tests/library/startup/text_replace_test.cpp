// Finding a text from a position and replacing every occurrence: the bounds of the search, and
// replacements that hold the searched text or are empty.

#include "library/startup/text_replace.h"

#include <gtest/gtest.h>

#include <string>

namespace klib {
namespace {

// The answer counts from the beginning of the text, not from the start: "&" from 2 in "a&b&c" is
// found at 3. A match right at the start counts, and a negative start finds nothing even though
// "a" is at 0.
TEST(TextReplaceTest, FindTextFromAnswersTheFirstOccurrenceAtOrAfterTheStart) {
    const struct {
        std::u16string_view text;
        std::u16string_view search;
        int32_t start;
        int32_t found;
    } cases[] = {
        {u"a&b&c", u"&", 0, 1},  {u"a&b&c", u"&", 2, 3}, {u"a&b&c", u"&", 4, -1},
        {u"ab", u"abc", 0, -1},  {u"abc", u"bc", 1, 1},  {u"abc", u"bc", 2, -1},
        {u"abc", u"a", -1, -1},  {u"報告書", u"告", 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindTextFrom(c.text, c.search, c.start), c.found)
            << std::string(c.search.begin(), c.search.end()) << " from " << c.start;
    }
}

// Matches are taken from left to right without overlap, so "aa" in "aaaa" is replaced twice.
// Replacing "&" by "&&" would never end if inserted text were searched again. An empty search
// leaves the subject alone.
TEST(TextReplaceTest, EveryOccurrenceIsReplacedOnceAndInsertedTextIsNotSearchedAgain) {
    const struct {
        std::u16string subject;
        std::u16string_view replacement;
        std::u16string_view search;
        std::u16string result;
    } cases[] = {
        {u"A&&B", u"&&", u"&", u"A&&&&B"},
        {u"&", u"&&", u"&", u"&&"},
        {u"aXbXc", u"", u"X", u"abc"},
        {u"aaaa", u"b", u"aa", u"bb"},
        {u"abc", u"x", u"", u"abc"},
        {u"abc", u"x", u"z", u"abc"},
    };
    // Each case is copied, because the replacement changes the subject in place and the table is
    // const.
    for (auto c : cases) {
        ReplaceAllText(c.subject, c.replacement, c.search);
        EXPECT_EQ(c.subject, c.result);
    }
}

}  // namespace
}  // namespace klib
