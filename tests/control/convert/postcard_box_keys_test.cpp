/*
 * Checks how the digit boxes of a postcard's postal codes are numbered and named. A card kind
 * selects a section, while an area and a code length select one of four box sets; section, set and
 * digit position then combine into one index into a flat table with 24 keys per section. The tests
 * check each step alone and then follow one seven-digit code through the steps together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "control/convert/postcard_box_keys.h"

namespace vlk {
namespace {

TEST(PostcardBoxKeys, NamesTheTwentyFourKeysOfASectionInReadingOrder) {
    struct Case {
        size_t index;
        std::u16string_view key;
    };
    // The sets follow each other with 5, 7, 5 and 7 boxes, which makes 24. Index 24 is the first
    // one past the end and gives an empty name.
    const Case cases[] = {
        {0, u"宛先５桁１"},  {4, u"宛先５桁５"},  {5, u"宛先７桁１"}, {11, u"宛先７桁７"},
        {12, u"差出５桁１"}, {16, u"差出５桁５"}, {17, u"差出７桁１"}, {23, u"差出７桁７"},
        {24, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(PostcardBoxKeyName(c.index), c.key) << c.index;
    // A set drops duplicates, so its size equals the key count only if all the names differ.
    std::set<std::u16string> keys;
    for (size_t i = 0; i < kPostcardKeysPerCard; ++i) keys.insert(PostcardBoxKeyName(i));
    EXPECT_EQ(keys.size(), kPostcardKeysPerCard);
    EXPECT_EQ(PostcardBoxSetStart(0), 0u);
    EXPECT_EQ(PostcardBoxSetStart(1), 5u);
    EXPECT_EQ(PostcardBoxSetStart(2), 12u);
    EXPECT_EQ(PostcardBoxSetStart(3), 17u);
    // The start after the last set is the end of the section, 17 + 7 = 24.
    EXPECT_EQ(PostcardBoxSetStart(kPostcardBoxSetCount), kPostcardKeysPerCard);
}

TEST(PostcardBoxKeys, CardKindsChooseTheirSectionAndOthersTheFirst) {
    struct Case {
        int32_t cardKind;
        size_t index;
        std::u16string_view section;
    };
    // The order of sections is not the order of kinds: 302 comes first and 301 second. Unlisted
    // kinds such as 300 and -1 fall back to section 0.
    const Case cases[] = {
        {302, 0, u"普通"},   {301, 1, u"年賀"}, {303, 2, u"エコー"}, {304, 3, u"かもめーる"},
        {305, 4, u"白"},     {306, 5, u"１／２"}, {307, 6, u"２／３"}, {300, 0, u"普通"},
        {-1, 0, u"普通"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PostcardCardIndex(c.cardKind), c.index) << c.cardKind;
        EXPECT_EQ(PostcardSectionName(PostcardCardIndex(c.cardKind)), c.section) << c.cardKind;
    }
    EXPECT_TRUE(PostcardSectionName(kPostcardCardCount).empty());
}

TEST(PostcardBoxKeys, CodeLengthChoosesTheBoxSet) {
    using namespace postcard_box_set;
    struct Case {
        uint16_t area;
        size_t length;
        std::optional<size_t> set;
    };
    // Area 205 puts codes of three or five digits in the five-box set and seven digits in the
    // seven-box set, while area 206 uses the seven-box set for all three lengths. Other lengths,
    // and areas without boxes such as 211, give no set.
    const Case cases[] = {
        {205, 3, kRecipient5}, {205, 5, kRecipient5}, {205, 7, kRecipient7}, {205, 4, std::nullopt},
        {206, 3, kRecipient7}, {206, 5, kRecipient7}, {206, 7, kRecipient7}, {206, 6, std::nullopt},
        {213, 5, kSender5},    {213, 7, kSender7},    {214, 3, kSender7},    {214, 0, std::nullopt},
        {211, 7, std::nullopt}, {207, 5, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PostcardBoxSetFor(c.area, c.length), c.set) << c.area << " " << c.length;
}

TEST(PostcardBoxKeys, SevenDigitCodeInArea205ReadsTheRecipientSevenDigitKeys) {
    const std::optional<size_t> set = PostcardBoxSetFor(205, 7);
    // Must stop the test here, because the set is dereferenced below.
    ASSERT_TRUE(set.has_value());
    ASSERT_EQ(PostcardBoxSetSize(*set), 7u);
    const std::u16string_view keys[] = {u"宛先７桁１", u"宛先７桁２", u"宛先７桁３", u"宛先７桁４",
                                        u"宛先７桁５", u"宛先７桁６", u"宛先７桁７"};
    for (size_t n = 0; n < 7; ++n) {
        // The box table holds the keys of each section in reading order.
        const size_t element = PostcardBoxIndex(1, *set, n);
        // Section 1 starts at 24 and the set at 5 within it, so the elements run from 29 to 35.
        // The remainder by 24 leads back to the key, as 29 % 24 = 5 does to 宛先７桁１.
        EXPECT_EQ(element, kPostcardKeysPerCard + 5 + n);
        EXPECT_EQ(PostcardBoxKeyName(element % kPostcardKeysPerCard), keys[n]);
    }
}

TEST(PostcardBoxKeys, BoxDigitsAreFullWidth) {
    EXPECT_EQ(PostcardBoxDigits(u"1234567"), u"１２３４５６７");
    // A digit that is already full width stays, and a letter is widened as well.
    EXPECT_EQ(PostcardBoxDigits(u"１2a"), u"１２ａ");
    EXPECT_EQ(PostcardBoxDigits(u""), u"");
}

}  // namespace
}  // namespace vlk
