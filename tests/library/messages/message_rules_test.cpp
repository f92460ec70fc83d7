// The fixed answers of coded messages while a macro runs, the access keys of message buttons and
// the colour text of CONVERTCOLORREFTORGB.
#include <gtest/gtest.h>

#include <string>

#include "library/messages/fixed_answer_codes.h"
#include "library/messages/message_dialog.h"
#include "library/messages/small_procedures.h"

namespace klib::test {
namespace {

// The whole code counts, not its low half: 0x0101138A is answered while 0x0103138A is normal, and
// the neighbours 0x0101138E and 0x0101138F differ too. The zeros in rows that are not kAnswered
// are fillers, as results are compared just where a fixed answer exists.
TEST(MessageRulesTest, FixedAnswerCodes) {
    struct Case {
        uint32_t code;
        FixedCodeKind kind;
        int32_t result;
        int32_t queryResult;
    } cases[] = {
        {0x0101138A, FixedCodeKind::kAnswered, 4, 5},    {0x0101138E, FixedCodeKind::kAnswered, 4, 5},
        {0x0101138F, FixedCodeKind::kNormal, 0, 0},      {0x010113ED, FixedCodeKind::kAnswered, 4, 5},
        {0x01011420, FixedCodeKind::kAnswered, 4, 5},    {0x010113CE, FixedCodeKind::kAnswered, 1, 0},
        {0x0101141F, FixedCodeKind::kAnswered, 1, 0},    {0x01011400, FixedCodeKind::kAnswered, 5, 0},
        {0x01010A31, FixedCodeKind::kAlwaysShown, 0, 0}, {0x01031C26, FixedCodeKind::kAlwaysShown, 0, 0},
        {0x01031C28, FixedCodeKind::kNormal, 0, 0},      {0x01052794, FixedCodeKind::kAlwaysShown, 0, 0},
        {0x0103138A, FixedCodeKind::kNormal, 0, 0},      {0x01030872, FixedCodeKind::kNormal, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyMessageCode(c.code), c.kind) << std::hex << c.code;
        const auto fixed = FixedAnswerFor(c.code);
        ASSERT_EQ(fixed.has_value(), c.kind == FixedCodeKind::kAnswered) << std::hex << c.code;
        if (fixed) {
            EXPECT_EQ(fixed->result, c.result) << std::hex << c.code;
            EXPECT_EQ(fixed->queryResult, c.queryResult) << std::hex << c.code;
        }
    }
}

TEST(MessageRulesTest, AccessKeys) {
    // One counter serves the whole test by reference. The six captions checked first have a given
    // key or a known meaning and must leave it alone, or the run of unmatched captions below would
    // not begin at A.
    int32_t unmatched = 0;
    const auto key = [&](std::u16string caption, std::u16string given) {
        return MessageAccessKey({std::move(caption), std::move(given)}, unmatched);
    };
    // A given key is trimmed and put in upper case, and wins over the caption.
    EXPECT_EQ(key(u"保存", u" s "), u"S");
    EXPECT_EQ(key(u" はい ", u"DFT"), u"Y");
    // Half-width kana must match like the full-width word.
    EXPECT_EQ(key(u"ｲｲｴ", u"DFT"), u"N");
    EXPECT_EQ(key(u"キャンセル", u"DFT"), u"C");
    EXPECT_EQ(key(u"Retry", u"DFT"), u"R");
    EXPECT_EQ(key(u"再設定", u"DFT"), u"R");
    // Unmatched captions take A, B, D, E, F, G in turn, then none.
    for (const char16_t* expected : {u"A", u"B", u"D", u"E", u"F", u"G", u""}) EXPECT_EQ(key(u"閉じる", u"DFT"), expected);
}

TEST(MessageRulesTest, ColourText) {
    EXPECT_EQ(ColorRefToRgbText(0), u"R0G0B0");
    EXPECT_EQ(ColorRefToRgbText(0xFF8000), u"R0G128B255");
    EXPECT_EQ(ColorRefToRgbText(0x00FFFFFF), u"R255G255B255");
    // The top byte is ignored, so a negative number still gives a plain colour.
    EXPECT_EQ(ColorRefToRgbText(static_cast<int32_t>(0xA5FFFFFF)), u"R255G255B255");
    // Red sits in the lowest byte: 0x0C is 12, 0x0B is 11 and 0x0A is 10, which reverses the order
    // of the hexadecimal digits.
    EXPECT_EQ(ColorRefToRgbText(0x0A0B0C), u"R12G11B10");
}

}  // namespace
}  // namespace klib::test
