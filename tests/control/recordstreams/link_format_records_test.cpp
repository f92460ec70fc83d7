// The number format records: short stored texts, level references, the cut of long formats,
// and the footnote size code in both directions.
#include "control/recordstreams/link_format_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/recordstreams/short_stored_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "tests/control/recordstreams/record_body_stream.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using record_test::RecordBodyStream;
using Kind = ShortTextPiece::Kind;

// Each UTF-16 unit becomes a literal piece of its own, so a piece count here equals the length of
// the string, not its size in stored bytes.
std::vector<ShortTextPiece> Literals(std::u16string_view text) {
    std::vector<ShortTextPiece> pieces;
    for (const char16_t unit : text) pieces.push_back({Kind::kLiteral, unit, {}});
    return pieces;
}

// The text field is zero-padded, so the string ends before its first 0 byte; with no 0 in the
// field, the whole field is returned.
std::string TextOf(const ShortTextFields& fields) {
    return std::string(fields.text.begin(), std::ranges::find(fields.text, 0));
}

TEST(ShortStoredText, PlaceholdersTakeTheirSamplesAndUnknownStylesASpace) {
    const std::vector<ShortTextPiece> pieces{{Kind::kPlaceholder, 2, {}}, {Kind::kPlaceholder, 13, {}}};
    const ShortTextFields fields = EncodeShortText(pieces, 11);
    // Placeholder 2 is stored as the two-byte character 0x82 0x50 and 13 as one space, three bytes
    // in all.
    EXPECT_EQ(TextOf(fields), "\x82\x50 ");  // U+FF11, then a space
    // The kinds run parallel to the text bytes: each byte a placeholder wrote is marked 16, both
    // halves of the two-byte character included, and the entry after the text is 0.
    EXPECT_EQ(std::vector<uint8_t>(fields.kinds.begin(), fields.kinds.begin() + 4),
              (std::vector<uint8_t>{16, 16, 16, 0}));
    // Three marked bytes come back as two pieces, since the bytes of a two-byte character fold
    // into one. Style 2 is recovered from its sample character.
    const std::vector<ShortTextPiece> back = DecodeShortText(fields.text, fields.kinds);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].kind, Kind::kPlaceholder);
    EXPECT_EQ(back[0].unit, 2);
    EXPECT_EQ(ShortTextFormText(back), u"%１% ");
}

TEST(ShortStoredText, ALongTextKeepsWhatFitsOrTheCharactersUpToItsLastPlaceholder) {
    // A limit of 11 leaves room for ten bytes and the closing 0, so the last two of twelve letters
    // are cut.
    EXPECT_EQ(TextOf(EncodeShortText(Literals(u"abcdefghijkl"), 11)), "abcdefghij");
    std::vector<ShortTextPiece> placeholderLast = Literals(u"abcdefghijk");
    placeholderLast.push_back({Kind::kPlaceholder, 1, {}});
    // With a placeholder at the end the cut moves to the front: eleven letters and the sample "1"
    // make twelve bytes, "a" and "b" are dropped, and the last ten remain.
    EXPECT_EQ(TextOf(EncodeShortText(placeholderLast, 11)), "cdefghijk1");
    // Two-byte characters are not split.
    EXPECT_EQ(TextOf(EncodeShortText(Literals(u"ああああああ"), 11)),
              std::string("\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0"));
}

class NumberingFormatRecordTest : public ::testing::Test {
protected:
    CNumberingSettings& Numbering(test::TestDocument& doc) { return *doc.Model().GetNumberingSettings(0); }
    // Writes into the fixture's stream, which the caller can then read the same record back from.
    // The 742 bytes follow from the offsets checked below: seven texts and seven kinds fields of
    // 51 bytes (714), then two runs of seven two-byte values (14 each).
    std::vector<uint8_t> WriteFormat(test::TestDocument& doc) {
        CLinkFormatRecords records(pass);
        uint32_t length = 0;
        EXPECT_EQ(stream.Write([&](plat::IStream* s,
                                   uint32_t* n) { return records.WriteNumberingFormat(s, &Numbering(doc), n); },
                               length),
                  1);
        EXPECT_EQ(length, 742u);
        return stream.Bytes();
    }

    RecordPass pass{record_pass_kind::kMain};
    RecordBodyStream stream;
};

TEST_F(NumberingFormatRecordTest, LevelReferencesAreStoredAsPercentAndDigitAndReadBack) {
    test::TestDocument source;
    ASSERT_EQ(Numbering(source).SetFormatText(2, u"%{1}.%{2}"), 1);
    ASSERT_EQ(Numbering(source).SetParent(2, 1), 1);
    const std::vector<uint8_t> record = WriteFormat(source);
    // Level 2 counts from 0, so its text starts at 2 * 51. The explicit length of 6 brings the
    // closing 0 into the comparison.
    EXPECT_EQ(std::string(record.begin() + 2 * 51, record.begin() + 2 * 51 + 6), std::string("%1.%2\0", 6));
    // The kinds fields follow the seven texts, so level 2 has the field at (7 + 2) * 51. Both
    // bytes of "%1" and "%2" carry 16, while the literal "." between them carries 0.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 9 * 51, record.begin() + 9 * 51 + 5),
              (std::vector<uint8_t>{16, 16, 0, 16, 16}));
    EXPECT_EQ(record[714 + 4], 1);  // the parent of level 2
    EXPECT_EQ(record[728 + 4], 1);  // level 2 holds a level reference

    test::TestDocument target;
    CLinkFormatRecords reader(pass);
    ASSERT_EQ(reader.ReadNumberingFormat(stream.Get(), 742, &Numbering(target)), 1);
    std::u16string text;
    ASSERT_EQ(Numbering(target).GetFormatText(2, text), 1);
    // The braces are not stored; the kinds are what tell a level reference from a literal percent
    // sign and digit, and so let the reader restore them.
    EXPECT_EQ(text, u"%{1}.%{2}");
    EXPECT_EQ(Numbering(target).GetParent(2), 1);
}

TEST_F(NumberingFormatRecordTest, AReferenceToLevelNineIsLostOnWriting) {
    test::TestDocument source;
    ASSERT_EQ(Numbering(source).SetFormatText(0, u"%{9}-%1"), 1);
    const std::vector<uint8_t> record = WriteFormat(source);
    // The reference to level 9 leaves no bytes behind. The plain %1 is a number placeholder,
    // stored as its sample "1" without a percent sign, and so the level reference flag at 728
    // stays 0.
    EXPECT_EQ(std::string(record.begin(), record.begin() + 3), std::string("-1\0", 3));
    EXPECT_EQ(record[728], 0);
}

TEST(PageReferFormatRecord, TheFormatTravelsWithItsPlaceholderAndAShortRecordFails) {
    test::TestDocument source;
    CPageRefManager& pages = *source.Model().GetPageReferSettings(0);
    ASSERT_EQ(pages.SetFormat(u"P.%１参照"), 1);
    const RecordPass pass{record_pass_kind::kMain};
    CLinkFormatRecords records(pass);
    RecordBodyStream stream;
    uint32_t length = 0;
    ASSERT_EQ(
        stream.Write([&](plat::IStream* s, uint32_t* n) { return records.WritePageReferFormat(s, &pages, n); }, length),
        1);
    ASSERT_EQ(length, 36u);
    // Writing leaves the stream at its end, so it has to go back to the start before the record is
    // read.
    stream.Rewind();
    test::TestDocument target;
    CPageRefManager& loaded = *target.Model().GetPageReferSettings(0);
    ASSERT_EQ(records.ReadPageReferFormat(stream.Get(), 36, &loaded), 1);
    EXPECT_EQ(loaded.GetFormat(), u"P.%１参照");
    stream.SetBytes(std::vector<uint8_t>(20, 0));
    // A record of 20 bytes instead of 36 is refused with -2, and the format loaded before stays as
    // it was.
    EXPECT_EQ(records.ReadPageReferFormat(stream.Get(), 20, &loaded), -2);
    EXPECT_EQ(loaded.GetFormat(), u"P.%１参照");
}

TEST(FootnoteSizeCode, CodesGiveTheFootnoteStylesAndTheMarkStyleGivesTheCode) {
    struct Case {
        uint16_t code;
        FootnoteStyleValues values;
    };
    // The values are horizontal ratio, vertical ratio and base shift, in percent for the ratios.
    // Codes 0 and 0xFFFF both mean full size without a shift.
    for (const Case& c : {Case{0x0011, {50, 50, 0}}, Case{0x0111, {50, 50, -50}}, Case{0x0200, {66, 66, 0}},
                          Case{0, {100, 100, 0}}, Case{0xFFFF, {100, 100, 0}}}) {
        EXPECT_EQ(FootnoteStyleValuesOf(c.code), c.values) << c.code;
    }
    // The way back is not an exact inverse. A ratio of 60 gives 0x0200, which reads as 66, and
    // full size gives 0xFFFF, not 0. With 0xFF as the third argument the shift of -50 is left out
    // of the code, giving 0x0011 instead of 0x0111.
    EXPECT_EQ(FootnoteSizeCodeOf(50, 50, 0, -50), 0x0111);
    EXPECT_EQ(FootnoteSizeCodeOf(50, 50, 0xFF, -50), 0x0011);
    EXPECT_EQ(FootnoteSizeCodeOf(60, 60, 0, -50), 0x0200);
    EXPECT_EQ(FootnoteSizeCodeOf(100, 100, 0, 0), 0xFFFF);
}

TEST(FootnoteSettingsRecord, TheDefaultMarkStyleTravelsAsCode0111AndComesBackAtHalfSizeShifted) {
    test::TestDocument source;
    CFootnoteManager& footnotes = *source.Model().GetFootnoteSettings(0);
    ASSERT_EQ(footnotes.SetFormatString(u"注%1"), 1);
    const RecordPass pass{record_pass_kind::kMain};
    CLinkFormatRecords writer(pass);
    RecordBodyStream stream;
    uint32_t length = 0;
    ASSERT_EQ(stream.Write(
                  [&](plat::IStream* s, uint32_t* n) {
                      return writer.WriteFootnoteSettings(s, &footnotes, source.Model().GetStyleSheet(), n);
                  },
                  length),
              1);
    const std::vector<uint8_t> record = stream.Bytes();
    ASSERT_EQ(record.size(), 40u);
    // The size code is stored low byte first: 0x0111 becomes 0x11, 0x01.
    EXPECT_EQ(record[34], 0x11);
    EXPECT_EQ(record[35], 0x01);
    EXPECT_EQ(record[36], 0x11);

    test::TestDocument target;
    CLayoutStyleSheet& sheet = *target.Model().GetStyleSheet();
    // The target's footnote styles start at full size without a shift, so the 50, 50 and -50 found
    // at the end must come from the record.
    ASSERT_EQ(sheet.AddFootnoteStyles(100, 100, 0, false), 1);
    CLinkFormatRecords reader(pass);
    ASSERT_EQ(reader.ReadFootnoteSettings(stream.Get(), 40, target.Model().GetFootnoteSettings(0), &sheet), 1);
    EXPECT_TRUE(reader.FootnoteSettingsRead());
    EXPECT_EQ(target.Model().GetFootnoteSettings(0)->GetFormatString(), u"注%1");
    CTextLayoutStyle style{};
    uint16_t id = 0;
    ASSERT_NE(sheet.GetTextStyleByName(CLayoutStyleSheet::kFootnoteStyleNames[0], &id, &style), 0);
    EXPECT_EQ(style.CharHRatio, 50);
    EXPECT_EQ(style.CharVRatio, 50);
    EXPECT_EQ(style.BaseShift, -50);
}

// A 36-byte record, four short of the full 40, still returns 1. The return value alone therefore
// does not tell whether settings were taken over; FootnoteSettingsRead() does.
TEST(FootnoteSettingsRecord, AShortRecordLeavesTheReadFlagClear) {
    test::TestDocument target;
    RecordBodyStream stream;
    stream.SetBytes(std::vector<uint8_t>(36, 0));
    CLinkFormatRecords reader(RecordPass{record_pass_kind::kMain});
    EXPECT_EQ(reader.ReadFootnoteSettings(stream.Get(), 36, target.Model().GetFootnoteSettings(0),
                                          target.Model().GetStyleSheet()),
              1);
    EXPECT_FALSE(reader.FootnoteSettingsRead());
}

}  // namespace
}  // namespace vlk
