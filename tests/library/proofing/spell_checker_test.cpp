// The spell-check engine over the system's English dictionary: words checked, suggested and
// added, and input that is no word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/modules/spelling/spell_checker.h"

namespace plat::test {
namespace {

// The checker answers three ways, and the cases tell a word missing from the dictionary apart from
// input that is refused before any lookup.
TEST(SpellCheckerTest, EnglishWordsAreCheckedAndMisspeltOnesGetSuggestions) {
    const auto checker = SpellChecker::OpenLanguage();
    ASSERT_TRUE(checker);
    struct Case {
        std::u16string word;
        SpellResult result;
    };
    // Empty text, a space, an embedded null, a lone surrogate and 101 characters are no words. 日本語
    // is well formed, so it counts as misspelt. The null case gives its length of 3, since the
    // text would otherwise end after the a.
    const Case cases[] = {
        {u"house", SpellResult::kCorrect},       {u"Hyphenation", SpellResult::kCorrect},
        {u"housse", SpellResult::kMisspelt},     {u"houses", SpellResult::kCorrect},
        {u"", SpellResult::kNotAWord},           {u"two words", SpellResult::kNotAWord},
        {std::u16string(u"a\0b", 3), SpellResult::kNotAWord}, {std::u16string(1, char16_t(0xD800)), SpellResult::kNotAWord},
        {std::u16string(101, u'a'), SpellResult::kNotAWord},  {u"日本語", SpellResult::kMisspelt},
    };
    for (const Case& c : cases) EXPECT_EQ(checker->Check(c.word), c.result);

    // The second argument caps how many suggestions come back.
    const std::vector<std::u16string> suggestions = checker->Suggestions(u"housse", 5);
    EXPECT_LE(suggestions.size(), 5u);
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"house"), suggestions.end());
    // A correct word gets no suggestions, and neither does input that is no word.
    EXPECT_TRUE(checker->Suggestions(u"house").empty());
    EXPECT_TRUE(checker->Suggestions(std::u16string(101, u'a')).empty());

    EXPECT_TRUE(checker->AddWord(u"Keltoword"));
    EXPECT_EQ(checker->Check(u"Keltoword"), SpellResult::kCorrect);
    EXPECT_FALSE(checker->AddWord(u"two words"));
}

// Nothing opens for an unknown language, for a language name that would climb out of the folder,
// or for a directory given in place of a file.
TEST(SpellCheckerTest, MissingOrUnusableDictionariesOpenNothing) {
    EXPECT_FALSE(SpellChecker::OpenLanguage("/usr/share/hunspell", "xx_NONE"));
    EXPECT_FALSE(SpellChecker::OpenLanguage("/tmp", ".."));
    EXPECT_FALSE(SpellChecker::Open("/usr/share/hunspell", "/usr/share/hunspell/en_US.dic"));
}

}  // namespace
}  // namespace plat::test
