/*
 * Checks the preparation of postcard texts, first each formatter alone and then the two passes
 * over a list of typed slots. FormatTexts chooses a formatter by slot type, spreads the address
 * over the first-line and second-line slots, and returns flags on the names and honorifics.
 * ConvertVerticalTexts rewrites the slots in place for vertical writing and stops at the first
 * failed allocation. Widths are counted in places, a half-width character being half a place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/convert/address_lines.h"
#include "control/convert/company_forms.h"
#include "control/convert/person_name.h"
#include "control/convert/postal_code_text.h"
#include "control/convert/postcard_text_width.h"
#include "control/convert/postcard_texts.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

std::u16string Spaces(size_t n) { return std::u16string(n, u' '); }

TEST(FormatPostalCode, MarksAndHyphensByArea) {
    struct Case {
        uint16_t area;
        std::u16string_view text;
        std::u16string_view expected;
    };
    // Areas 201 and 203 join the parts with ー and area 211 with a hyphen, while 205 and 213 want
    // bare digits and lose all three hyphen forms. Two digits are too few for a mark; three get
    // the mark but no hyphen, as nothing follows.
    const Case cases[] = {
        {211, u"1234567", u"〒123-4567"},
        {211, u"〒1234567", u"〒123-4567"},  // the mark is not doubled
        {211, u"〒123-4567", u"〒123-4567"},
        {212, u"〒123ー4567", u"〒123ー4567"},
        {211, u"12", u"12"},
        {211, u"123", u"〒123"},
        {211, u"1234", u"〒123-4"},
        {201, u"一二三四五六七", u"〒一二三ー四五六七"},
        {203, u"〒一二三ー四五六七", u"〒一二三ー四五六七"},
        {205, u"123-4567", u"1234567"},
        {213, u"123ー45－67", u"1234567"},
        {206, u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string text(c.text);
        FormatPostalCode(text, c.area);
        EXPECT_EQ(text, c.expected) << c.area;
    }
}

TEST(FormatPersonName, SpacesNamesToFivePlaces) {
    struct Case {
        int mode;
        std::u16string_view name;
        std::u16string_view expected;
    };
    // A half-width space counts as half a place. A part of one character gets such a space on both
    // sides, so 山 太 becomes 0.5 + 1 + 2 + 1 + 0.5 = 5 places. Mode 1 also pads a name without a
    // separator at the front, while mode 0 leaves it as it is. With 長谷川 太郎 the characters alone
    // fill five places, so the separator goes.
    const Case cases[] = {
        {0, u"", u""},
        {0, u"花子", u"花子"},
        {1, u"花子", u"　　　花子"},
        {1, u"一", u"　　　 一 "},
        {1, u"山田太郎", u"　山田太郎"},
        {1, u"山田花子子", u"山田花子子"},
        {0, u"山 太", u" 山　　太 "},
        {0, u"山　太郎", u" 山 　太郎"},
        {1, u"山 太郎次", u" 山 太郎次"},
        {0, u"山田 太", u"山田　 太 "},
        {0, u"山田川 太", u"山田川 太 "},
        {0, u"山田 太郎", u"山田　太郎"},
        {0, u" 山田太郎", u"　山田太郎"},
        {0, u"山田太郎 ", u"山田太郎　"},
        {0, u"長谷川 太郎", u"長谷川太郎"},
        {0, u"山 ", u"山 "},
        // The ideographic space is the separator even after a space.
        {0, u"山 田　郎", u"山 田 郎 "},
    };
    for (const Case& c : cases) {
        std::u16string name(c.name);
        FormatPersonName(name, c.mode);
        EXPECT_EQ(name, c.expected) << "mode " << c.mode << " length " << c.name.size();
    }
}

TEST(ExpandCompanyAbbreviation, WritesOutTheFirstForm) {
    struct Case {
        std::u16string_view text;
        std::u16string_view expected;
    };
    // At most one form is written out, the first that is known: 学 is passed over and 宗 is taken,
    // even with brackets of mixed width. An unclosed bracket leaves the text unchanged.
    const Case cases[] = {
        {u"（株）山田商事", u"株式会社山田商事"},
        {u"山田（有）", u"山田有限会社"},
        {u"㈱山田㈲", u"株式会社山田㈲"},
        {u"(株)山田(有)", u"株式会社山田(有)"},
        {u"（財）（株）", u"財団法人（株）"},
        {u"（学）（宗)", u"（学）宗教法人"},
        {u"（学）山田", u"（学）山田"},
        {u"山田（株", u"山田（株"},
        {u"（", u"（"},
    };
    for (const Case& c : cases) {
        std::u16string text(c.text);
        ExpandCompanyAbbreviation(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(FindNumeralBreaks, FindsUnboundChangesBetweenNumeralsAndWords) {
    struct Case {
        std::u16string_view text;
        uint16_t area;
        size_t limit;
        std::vector<size_t> expected;
    };
    // A position is the index of the unit after the change. Some neighbours are bound together and
    // give no break: 第 with the numeral after it, a numeral with 番 or 階, and 丁目 with the next
    // number. In a1b2c3d the change before the final unit, position 6, is not reported even with a
    // limit of 9.
    const Case cases[] = {
        {u"山下町1番地", 208, 5, {3}},
        {u"第1区画", 208, 5, {2}},
        {u"3階建て", 208, 5, {}},
        {u"一丁目2番", 208, 5, {}},
        {u"a1b2c3d", 208, 2, {1, 2}},
        {u"a1b2c3d", 208, 9, {1, 2, 3, 4, 5}},
        // The vertical address areas look at the full-width text, where kana and mark are one.
        {u"ｶﾞ1b", 207, 5, {1}},
        {u"ｶﾞ1b", 208, 5, {2}},
        {u"1", 208, 5, {}},
        {u"", 201, 5, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindNumeralBreaks(c.text, c.area, c.limit), c.expected) << c.text.size() << " " << c.area;
    }
}

TEST(SplitAddressLines, BreaksLongFirstLinesAndIndentsTheSecond) {
    struct Case {
        std::u16string_view line1;
        std::u16string_view line2;
        bool hasSecondLine;
        std::u16string_view expected1;
        std::u16string expected2;
    };
    // Indents are half-width spaces, so their number is twice the places. 1番地 is 2.5 places wide
    // and さし is 2, hence 28 - 5 = 23 and 28 - 4 = 24. For 東京都 six spaces equal its three places,
    // so the second line begins where the first one ends. Twenty wide characters would need 28 -
    // 40, which leaves no room for an indent.
    const Case cases[] = {
        // After the leading parts that fit in 13 units; 2 x 12 is not below 28 - 1.4 x 2.5, so
        // the indent is 28 - 2 x 2.5.
        {u"神奈川県横浜市中区山下町1番地", u"", true, u"神奈川県横浜市中区山下町", Spaces(23) + u"1番地"},
        // Leading parts under half of the line: the farther of the first two numeral breaks.
        {u"北海道札幌市あいうえおかきくけこ12さし", u"", true, u"北海道札幌市あいうえおかきくけこ12", Spaces(24) + u"さし"},
        // A given second line is only indented.
        {u"東京都千代田区丸の内一丁目一番一号ビル", u"二丁目", true, u"東京都千代田区丸の内一丁目一番一号ビル", Spaces(22) + u"二丁目"},
        {u"東京都", u"丸の内", true, u"東京都", Spaces(6) + u"丸の内"},
        // 14 units stay on one line.
        {u"神奈川県横浜市中区山下町一二", u"", true, u"神奈川県横浜市中区山下町一二", u""},
        // Nowhere to put a second line, or nothing that fits before a break: the line stays.
        {u"神奈川県横浜市中区山下町1番地", u"", false, u"神奈川県横浜市中区山下町1番地", u""},
        {u"あいうえおかきくけこさしすせ市", u"", true, u"あいうえおかきくけこさしすせ市", u""},
        // A second line too wide for any indent.
        {u"東京都", u"あいうえおかきくけこさしすせそたちつてと", true, u"東京都", u"あいうえおかきくけこさしすせそたちつてと"},
    };
    for (const Case& c : cases) {
        std::u16string line1(c.line1);
        std::u16string line2(c.line2);
        // The address is passed apart from line1, which the call overwrites with the first part.
        SplitAddressLines(line1, line2, c.line1, 208, c.hasSecondLine);
        EXPECT_EQ(line1, c.expected1) << c.line1.size();
        EXPECT_EQ(line2, c.expected2) << c.line1.size();
    }
}

TEST(TextWidthHalfPlaces, CountsHalfWidthCharactersAsHalfPlaces) {
    EXPECT_EQ(TextWidthHalfPlaces(u"a1ｱ"), 3u);
    EXPECT_EQ(TextWidthHalfPlaces(u"山ア　"), 6u);
    // The surrogate pair counts once as a wide character, 2 + 1 = 3; counting units would double
    // it.
    EXPECT_EQ(TextWidthHalfPlaces(u"\U00020BB7a"), 3u);  // one character of two units
    EXPECT_EQ(TextWidthHalfPlaces(u""), 0u);
}

// Gives the braced list its element type, which auto alone could not deduce from nested braces.
std::vector<PostcardSlotText> Slots(std::initializer_list<PostcardSlotText> slots) { return slots; }

TEST(FormatTexts, FormatsEachSlotByItsType) {
    // In 118 only the first run of two spaces is removed and the later one stays, while the
    // trailing spaces of 105 are kept. Slot 103 starts empty and receives the second address line.
    auto slots = Slots({
        {101, u"1234567"},
        {102, u"神奈川県横浜市中区山下町1番地"},
        {103, u""},
        {104, u"（株）山田商事"},
        {105, u"営業部  "},
        {106, u"部長"},
        {107, u"山田 太郎"},
        {108, u"様"},
        {117, u"03  1234"},
        {118, u"03　 1234  5"},
        {122, u"a 　b"},
    });
    const PostcardTextFlags flags = FormatTexts(slots, 202, u"神奈川県横浜市中区山下町1番地");
    const std::u16string expected[] = {
        u"〒123-4567", u"神奈川県横浜市中区山下町", Spaces(23) + u"1番地", u"株式会社山田商事", u"営業部  ",
        u"部長",       u"山田　太郎",               u"様",                 u"031234",           u"031234  5",
        u"ab",
    };
    ASSERT_EQ(slots.size(), std::size(expected));
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i].text, expected[i]) << slots[i].type;
    EXPECT_TRUE(flags.single);
    EXPECT_TRUE(flags.shortHonorifics);
}

TEST(FormatTexts, SetsTheSingleAndShortHonorificFlags) {
    struct Case {
        std::vector<PostcardSlotText> slots;
        bool single;
        bool shortHonorifics;
    };
    // The single flag needs exactly one name that is not empty and a title that is present and not
    // too long: five characters pass and seven do not. The name may stand in 109 instead of 107.
    // Short honorifics means that none is longer than one character, so さま clears the flag and a
    // missing honorific does not.
    const Case cases[] = {
        {Slots({{106, u"社長"}, {107, u"太郎"}, {108, u"様"}}), true, true},
        {Slots({{106, u"代表取締役"}, {107, u"太郎"}}), true, true},
        {Slots({{106, u"代表取締役社長"}, {107, u"太郎"}}), false, true},
        {Slots({{106, u""}, {107, u"太郎"}}), false, true},
        {Slots({{106, u"社長"}, {107, u""}, {109, u"花子"}, {110, u"さま"}}), true, false},
        {Slots({{106, u"社長"}, {107, u"太郎"}, {108, u"様"}, {109, u"花子"}, {110, u"様"}}), false, true},
        {Slots({}), false, true},
    };
    for (const Case& c : cases) {
        std::vector<PostcardSlotText> slots = c.slots;
        const PostcardTextFlags flags = FormatTexts(slots, 210, u"");
        EXPECT_EQ(flags.single, c.single) << slots.size();
        EXPECT_EQ(flags.shortHonorifics, c.shortHonorifics) << slots.size();
    }
    // Joint names are spaced, the main name kept.
    auto slots = Slots({{107, u"太郎"}, {109, u"花子"}});
    static_cast<void>(FormatTexts(slots, 210, u""));
    EXPECT_EQ(slots[0].text, u"太郎");
    EXPECT_EQ(slots[1].text, u"　　　花子");
}

TEST(FormatTexts, WritesTheAddressLinesIntoEverySlotOfTheirType) {
    // The texts other and x show that the slots' earlier contents are replaced by the split
    // address.
    auto slots = Slots({{102, u"神奈川県横浜市中区山下町1番地"}, {103, u""}, {102, u"other"}, {103, u"x"}});
    static_cast<void>(FormatTexts(slots, 208, u"神奈川県横浜市中区山下町1番地"));
    EXPECT_EQ(slots[0].text, u"神奈川県横浜市中区山下町");
    EXPECT_EQ(slots[2].text, u"神奈川県横浜市中区山下町");
    EXPECT_EQ(slots[1].text, Spaces(23) + u"1番地");
    EXPECT_EQ(slots[3].text, Spaces(23) + u"1番地");
    // Without a second-line slot the address stays on one line.
    auto single = Slots({{102, u"神奈川県横浜市中区山下町1番地"}});
    static_cast<void>(FormatTexts(single, 208, u"神奈川県横浜市中区山下町1番地"));
    EXPECT_EQ(single[0].text, u"神奈川県横浜市中区山下町1番地");
}

TEST(ConvertVerticalTexts, MakesTextsUprightButMailAndHomePage) {
    auto slots = Slots({
        {101, u"123-4567"},
        {102, u"横浜市1-2"},
        {107, u"ﾔﾏﾀﾞ ﾀﾛｳ"},
        {117, u"045-123"},
        {122, u"a@b.jp"},
        {124, u"http://x"},
    });
    // The hyphen becomes ー, which suits vertical writing, and half-width kana are joined with
    // their sound marks. Types 122 and 124 are left out, since their characters must stay as
    // typed.
    ASSERT_TRUE(ConvertVerticalTexts(slots));
    const std::u16string_view expected[] = {
        u"一二三ー四五六七", u"横浜市一ー二", u"ヤマダ　タロウ", u"〇四五ー一二三", u"a@b.jp", u"http://x",
    };
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i].text, expected[i]) << slots[i].type;
}

TEST(ConvertVerticalTexts, FailureLeavesThatSlotAndTheRestAsTheyWere) {
    const auto original = Slots({{101, u"1234567890"}, {102, u"横浜市中区山下町1-2-3"}, {103, u"ABCDEFGHIJ"}});
    // A complete run gives the converted form of each slot, against which the partly converted
    // lists are compared.
    auto converted = original;
    ASSERT_TRUE(ConvertVerticalTexts(converted));
    size_t failures = 0;
    // Fails the first allocation, then the second, and so on, until a run finishes without
    // reaching the chosen one.
    for (uint64_t n = 1;; ++n) {
        // Copied before the failure is armed, so that the copy's own allocations are not counted.
        auto slots = original;
        alloc_test::FailAllocationNumber(n);
        const bool done = ConvertVerticalTexts(slots);
        const bool failed = alloc_test::AllocationFailureHappened();
        // Disarmed before the checks, which may allocate memory themselves.
        alloc_test::FailAllocationNumber(0);
        if (!failed) break;
        ++failures;
        ASSERT_FALSE(done);
        // The slots before the failing one converted, it and those after it as given.
        size_t at = 0;
        while (at < slots.size() && slots[at].text == converted[at].text) ++at;
        for (size_t i = at; i < slots.size(); ++i) EXPECT_EQ(slots[i].text, original[i].text) << n << " " << i;
    }
    EXPECT_GT(failures, 0u);
}

}  // namespace
}  // namespace vlk
