// The English patterns over libhyphen: the break places of words, and the hyphenable words of a
// paragraph found one after another or at a place.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/modules/hyphenation/hyphenation_dictionary.h"
#include "platform/modules/hyphenation/hyphenation_scanner.h"

namespace plat {
namespace {

class HyphenationPatternsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dictionary_ = HyphenationDictionary::Open(kEnglishHyphenationName);
        ASSERT_NE(dictionary_, nullptr);
    }

    std::unique_ptr<HyphenationDictionary> dictionary_;
};

TEST_F(HyphenationPatternsTest, WordsBreakWhereThePatternsAllow) {
    struct Case {
        std::u16string word;
        std::vector<int32_t> places;
    };
    const std::vector<Case> cases = {
        {u"hyphenation", {2, 6}},
        {u"Hyphenation", {2, 6}},            // capitals hyphenate as small letters
        {u"re-enter", {3, 5}},               // after the hyphen, then inside "enter"
        {u"cat", {}},                        // too short to leave two and three letters
        {u"abc1def", {}},                    // not a word of letters
        {u"日本語", {}},
        {u"", {}},
        {std::u16string(65, u'a'), {}},      // longer than any word hyphenated
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dictionary_->BreakPlaces(c.word), c.places) << std::string(c.word.begin(), c.word.end());
    }
}

TEST_F(HyphenationPatternsTest, OnlyALanguageNameOpensPatterns) {
    for (const std::string_view name : {"../../etc/passwd", "en_US.dic", "/usr/share/hyphen/hyph_en_US", "", "xx_YY"}) {
        EXPECT_EQ(HyphenationDictionary::Open(name), nullptr) << name;
    }
    EXPECT_NE(HyphenationDictionary::Open("en"), nullptr);
}

TEST_F(HyphenationPatternsTest, TheNextWordsOfAParagraphComeInOrderSkippingWordsWithoutBreaks) {
    HyphenationScanner scanner(*dictionary_);
    scanner.SetText(u"漢字とhyphenation、the HYPHENATION computer");
    ASSERT_TRUE(scanner.FindNext());
    EXPECT_EQ(scanner.Key(), u"hyphenation");
    EXPECT_EQ(scanner.KeyPlace(), 3);
    EXPECT_EQ(scanner.Segment(0), 2);
    EXPECT_EQ(scanner.Segment(1), 4);
    EXPECT_EQ(scanner.Segment(2), 0);
    EXPECT_EQ(scanner.Segment(-1), 0);
    ASSERT_TRUE(scanner.FindNext());
    EXPECT_EQ(scanner.Key(), u"computer");  // "the" has no break, the next word is in capitals
    EXPECT_FALSE(scanner.FindNext());

    scanner.SetText(u"the HYPHENATION");
    scanner.SetCapitalsAllowed(true);
    ASSERT_TRUE(scanner.FindNext());
    EXPECT_EQ(scanner.Key(), u"HYPHENATION");
}

TEST_F(HyphenationPatternsTest, TheWordAtAPlaceIsFoundFromInsideItOrJustAfterIt) {
    HyphenationScanner scanner(*dictionary_);
    scanner.SetText(u"a computer here");
    for (const int32_t place : {2, 6, 10}) {
        scanner.SetKeyPlace(place);
        ASSERT_TRUE(scanner.FindAt()) << place;
        EXPECT_EQ(scanner.Key(), u"computer");
        EXPECT_EQ(scanner.KeyPlace(), 2);
    }
    for (const int32_t place : {0, 1, -1, 99}) {
        scanner.SetKeyPlace(place);
        EXPECT_FALSE(scanner.FindAt()) << place;
    }
    // A place inside a word: the next word is the one after it.
    scanner.SetKeyPlace(5);
    EXPECT_FALSE(scanner.FindNext());
}

}  // namespace
}  // namespace plat
