/*
 * Checks the conversion of digits and character widths in UTF-16 text, steered by a flag word. The
 * low bits pick the digit form, 0x10 and 0x20 the half or full width, and the high bits the
 * character groups whose width may change. Tables of flags, input and expected text run through
 * ConvertNumerals; further tests cover refused flags, long text, a source that is its own result,
 * and failed allocations. ConvertCharWidth, which takes a single unit and a mode, has its own
 * table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "control/convert/numeral_conversion.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

using namespace std::string_view_literals;

std::u16string Converted(std::u16string_view text, uint32_t flags) {
    std::u16string result;
    EXPECT_EQ(ConvertNumerals(text, result, flags), kNumeralsDone) << std::hex << flags;
    return result;
}

TEST(ConvertNumerals, ContradictoryFlagsAreRefusedWithAnEmptyResult) {
    // Each value asks for two outcomes at once: 0x5 joins 0x1 with 0x4, 0xA joins 0x2 with 0x8,
    // and 0x30 asks for both widths. Group bits do not resolve the conflict, as 0x1D0030 shows.
    for (const uint32_t flags : {0x5u, 0x30u, 0xCu, 0x9u, 0x6u, 0xAu, 0x1D0030u, 0x10016u}) {
        // Starts filled, so that a refusal which merely left the result untouched would be
        // noticed.
        std::u16string result = u"kept";
        EXPECT_EQ(ConvertNumerals(u"123", result, flags), kNumeralsContradictory) << std::hex << flags;
        EXPECT_TRUE(result.empty());
    }
    // 0x1 and 0x2 may stand together as 0x3, and a digit form may be joined with one width, as in
    // 0x21.
    for (const uint32_t flags : {0x0u, 0x3u, 0x4u, 0x8u, 0x21u, 0x1D0012u, 0x1F0018u}) {
        std::u16string result;
        EXPECT_EQ(ConvertNumerals(u"123", result, flags), kNumeralsDone) << std::hex << flags;
    }
}

TEST(ConvertNumerals, ConvertsDigitsAndWidthsByFlagsAndGroups) {
    struct Case {
        uint32_t flags;
        std::u16string_view text;
        std::u16string_view expected;
    };
    // A sound mark that has no voiced kana to form, as after ｱ, becomes the separate full-width
    // mark. With 0x10021 the digit is already 一 when the widths are changed, so only the letter is
    // widened.
    const Case cases[] = {
        // Digits: one by one, no place values; under 0x10002 only full-width digits change.
        {0x10002, u"2023年２０２３", u"2023年二〇二三"},
        {0x1, u"2023年２０２３", u"二〇二三年２０２３"},
        {0x4, u"一〇九十", u"109十"},
        {0x8, u"一〇九", u"１０９"},
        // Every half-width group to full width; a kana and its sound mark become one kana.
        {0x1D0020, u"ABC z 1-2!", u"ＡＢＣ　ｚ　１－２！"},
        {0x1D0020, u"ｶﾞｷﾞﾊﾟｳﾞ", u"ガギパヴ"},
        {0x1D0020, u"ｱﾞｰ｡｢ｰ｣", u"ア゛ー。「ー」"},
        {0x1D0020, u"漢字かな", u"漢字かな"},
        // Only the chosen groups.
        {0x10020, u"A 1-ｶﾞ", u"Ａ １-ｶﾞ"},
        {0x40020, u"ｶﾞA ", u"ガA "},
        {0x100020, u"A ｡", u"A　。"},
        {0x80020, u"A-(", u"A－（"},
        // Digits first, then widths.
        {0x10021, u"1a", u"一ａ"},
        {0x21, u"1a", u"一a"},  // no group chosen
        // Back to half width; a voiced kana splits only with group 0x20000.
        {0x1D0010, u"ＡＢ　ガア－。", u"AB ガｱ-｡"},
        {0x1F0010, u"ガパ", u"ｶﾞﾊﾟ"},
        {0x10010, u"Ａア", u"Aア"},
        {0x0, u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converted(c.text, c.flags), c.expected) << std::hex << c.flags;
    }
}

TEST(ConvertNumerals, LongTextConvertsInChunksAsInPieces) {
    // A kana with its mark and digits repeated so that every chunk border falls at each unit of
    // the pattern once: the whole converts as its pieces do.
    const std::u16string_view piece = u"ｶﾞ1a ";
    for (const uint32_t flags : {0x1D0020u, 0x10002u, 0x1u, 0x1F0010u}) {
        // The piece has five units, so leads of 0 to 4 shift it through each of its positions
        // against a fixed chunk length.
        for (size_t lead = 0; lead < piece.size(); ++lead) {
            std::u16string text(lead, u'x');
            // The lead is converted too, because some of these flags also widen the letter x.
            std::u16string expected = Converted(text, flags);
            const std::u16string convertedPiece = Converted(piece, flags);
            for (int i = 0; i < 130; ++i) {
                text += piece;
                expected += convertedPiece;
            }
            EXPECT_EQ(Converted(text, flags), expected) << std::hex << flags << " lead " << lead;
        }
    }
}

TEST(ConvertNumerals, ResultMayBeTheSourceItself) {
    std::u16string text = u"ﾃｽﾄ123";
    // The source view points into the string being written, so the input must be read before it is
    // overwritten. The second call then meets full-width digits and still has to turn them into
    // 一二三.
    ASSERT_EQ(ConvertNumerals(text, text, numeral_flags::kVerticalFullWidth), kNumeralsDone);
    ASSERT_EQ(ConvertNumerals(text, text, numeral_flags::kVerticalNumerals), kNumeralsDone);
    EXPECT_EQ(text, u"テスト一二三");
}

TEST(ConvertNumerals, MemoryShortageGivesCode255AndAnEmptyResult) {
    const std::u16string text(600, u'1');
    std::u16string result;
    int32_t code = kNumeralsDone;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            // Set anew in each run, so that an empty result after a failure comes from the call
            // and not from an earlier run.
            result = u"old";
            code = ConvertNumerals(text, result, numeral_flags::kVerticalFullWidth);
        },
        [&](bool failed) {
            if (failed) {
                EXPECT_EQ(code, kNumeralsNoMemory);
                EXPECT_TRUE(result.empty());
            } else {
                EXPECT_EQ(code, kNumeralsDone);
                EXPECT_EQ(result, std::u16string(600, u'１'));
            }
        });
    // Without at least one failing run the shortage branch above would never have been checked.
    EXPECT_GT(failures, 0u);
}

TEST(ConvertCharWidth, GivesOneUnitOrZero) {
    struct Case {
        char16_t unit;
        uint32_t mode;
        char16_t expected;
    };
    // Zero means that no single unit can be given: ガ needs two units in half width, and mode 2
    // yields no conversion here. A unit with no wide form, such as 漢, comes back unchanged
    // instead.
    const Case cases[] = {
        {u'A', 4, u'Ａ'}, {u'ｱ', 4, u'ア'}, {u' ', 4, u'\u3000'}, {u'漢', 4, u'漢'},
        {u'Ａ', 8, u'A'}, {u'ア', 16, u'ｱ'}, {u'ガ', 8, 0},        {u'A', 2, 0},
    };
    for (const Case& c : cases) {
        // The cast prints the unit as a number, since C++20 deletes the output of char16_t to a
        // narrow stream.
        EXPECT_EQ(ConvertCharWidth(c.unit, c.mode), c.expected) << static_cast<int>(c.unit) << " mode " << c.mode;
    }
}

}  // namespace
}  // namespace vlk
