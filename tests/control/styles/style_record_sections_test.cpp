/*
 * Checks, byte by byte, how single sections of page, text and document layout records are encoded
 * and read back. Tests change a few fields of a reference record and compare one tag's payload
 * with hex text, decode handwritten bytes, or make a round trip. A section is a 16-bit tag, a
 * 16-bit length and a payload in which presence bytes announce the values after them. Presence
 * bits count from the lowest, and wider values put the high byte first. Fields equal to the
 * reference are normally left out, so the expected bytes depend on the reference records too.
 */
#include "control/styles/style_record_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/styles/attr_record_codec.h"
#include "control/styles/codec_references.h"
#include "control/styles/record_field_table.h"
#include "control/styles/section_codec.h"
#include "tests/control/styles/codec_test_records.h"

namespace vlk {
namespace {

using codec_test::DocLayoutKind;
using codec_test::Encode;
using codec_test::EntryStores;
using codec_test::Hex;
using codec_test::PageStyleKind;
using codec_test::SectionPayload;
using codec_test::TextStyleKind;

// The version goes only to the encoder and the variant only to the decoder. A failed decode is
// reported without stopping the test, so the caller still gets a record and its own checks may
// fail as well.
template <class Kind>
typename Kind::Record RoundTrip(const typename Kind::Record& record, uint32_t version = 6, uint32_t variant = 2) {
    typename Kind::Record decoded{};
    EntryStores stores;
    uint16_t consumed = 0;
    EXPECT_EQ(Kind::Decode(Encode<Kind>(record, stores, version), decoded, stores, variant, consumed), kCodecOk);
    return decoded;
}

// Returns a separate copy, so a test can change fields without touching the shared reference.
// Starting from the reference matters: just the changed fields then show up in the payload.
CPageLayoutStyle ReferencePage() {
    CPageLayoutStyle style{};
    CopyPageLayoutStyle(style, attr_codec::PageLayoutReference());
    return style;
}

CDocPageLayout ReferenceDoc() {
    CDocPageLayout layout{};
    CopyDocPageLayout(layout, attr_codec::DocPageLayoutReference());
    return layout;
}

TEST(StyleRecordSectionsTest, PrintBlockTravelsWholeWhenOneByteDiffers) {
    CPageLayoutStyle style = ReferencePage();
    // A single flipped bit in the last of the 256 bytes is enough to send them all: presence byte
    // 20 (bit 5), then the complete block, 257 bytes in total.
    style.PrintSetup.bytes[255] ^= 0x01;
    const std::vector<uint8_t> payload = SectionPayload(Encode<PageStyleKind>(style, EntryStores{}, 6), 0x4001);
    ASSERT_EQ(payload.size(), 1u + 256u);
    EXPECT_EQ(payload[0], 0x20);
    EXPECT_TRUE(std::equal(payload.begin() + 1, payload.end(), std::begin(style.PrintSetup.bytes)));
    EXPECT_EQ(RoundTrip<PageStyleKind>(style).PrintSetup, style.PrintSetup);
}

TEST(StyleRecordSectionsTest, PageFrameLengthsTravelInSixteenBits) {
    CPageLayoutStyle style = ReferencePage();
    style.Block2CharPitch = -20;
    // Two empty presence bytes come first, then 02 (bit 1 of the third) and -20 as FFEC.
    EXPECT_EQ(SectionPayload(Encode<PageStyleKind>(style, EntryStores{}, 6), 0x4002), Hex("00 00 02 FF EC"));

    struct Case {
        int32_t written;
        int32_t read;
    };
    // Gap (unsigned, unset as FFFF), pitch (signed, unset as FFFF), left margin (unsigned).
    const Case gaps[] = {{40000, 40000}, {0x7FFFFFFF, 0x7FFFFFFF}, {0, 0}};
    const Case pitches[] = {{-20, -20}, {0x7FFFFFFF, 0x7FFFFFFF}, {300, 300}};
    // The margin keeps just its low 16 bits: 70000 - 65536 = 4464. It has no unset value, so FFFF
    // reads back as 65535, unlike the gap and the pitch.
    const Case margins[] = {{70000, 4464}, {65535, 65535}, {0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        style.Block2CharGap = gaps[i].written;
        style.Block3CharPitch = pitches[i].written;
        style.LeftMargin = margins[i].written;
        const CPageLayoutStyle decoded = RoundTrip<PageStyleKind>(style);
        EXPECT_EQ(decoded.Block2CharGap, gaps[i].read);
        EXPECT_EQ(decoded.Block3CharPitch, pitches[i].read);
        EXPECT_EQ(decoded.LeftMargin, margins[i].read);
    }
}

TEST(StyleRecordSectionsTest, PageUnitSectionComparesSpreadPrintWithTheReference) {
    CPageLayoutStyle style = ReferencePage();
    style.SpreadPrint = 1;
    // Presence byte 01 announces the value 01, and the closing 00 is an empty second presence
    // byte.
    EXPECT_EQ(SectionPayload(Encode<PageStyleKind>(style, EntryStores{}, 6), 0x4009), Hex("01 01 00"));

    CPageLayoutStyle decoded{};
    uint16_t consumed = 0;
    // The input is one header with tag FFFF and length 0, so it carries no field. The units
    // checked below are nonzero in part although the record began zeroed: the decoder itself fills
    // in the reference values.
    ASSERT_EQ(DecodePageLayoutStyle(Hex("FF FF 00 00"), decoded, nullptr, nullptr, 2, consumed), kCodecOk);
    EXPECT_EQ(decoded.SpreadPrint, 0);
    EXPECT_EQ((std::vector<int>{decoded.DisplayUnit0, decoded.MarginUnit, decoded.CharSizeUnit, decoded.DisplayUnit3,
                                decoded.InterCharUnit}),
              (std::vector<int>{4, 0, 2, 4, 4}));
}

TEST(StyleRecordSectionsTest, StyleKindSection) {
    struct Case {
        uint8_t kind;
        uint8_t spacingType;
        const char* payload;
    };
    // Kind 2 and type FF match the reference, so the first case writes nothing, although
    // LineSpacing is 1500 in each case. One presence bit covers type and spacing together: 02 is
    // followed by 08 and 05DC, which is 1500.
    const Case cases[] = {
        {2, 0xFF, ""},
        {1, 0xFF, "00 00 01 01"},
        {2, 8, "00 00 02 08 05 DC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        CTextLayoutStyle style = attr_codec::TextLayoutReference();
        style.Kind = c.kind;
        style.LineSpacingType = c.spacingType;
        style.LineSpacing = 1500;
        EXPECT_EQ(SectionPayload(Encode<TextStyleKind>(style, EntryStores{}, 6), 0x5006), Hex(c.payload));
    }

    // Without bit 3.1 the type becomes 255 and the spacing keeps its reference value.
    CTextLayoutStyle decoded{};
    uint16_t consumed = 0;
    // Presence byte 0F announces four flags packed into the one value byte 05, then 10 announces
    // AsideDot as 03. The payload ends before a third presence byte, which the decoder accepts.
    ASSERT_EQ(DecodeTextLayoutStyle(Hex("50 06 00 04 0F 05 10 03"), decoded, nullptr, nullptr, 2, consumed), kCodecOk);
    EXPECT_EQ(decoded.LineSpacingType, 0xFF);
    EXPECT_EQ(decoded.LineSpacing, 0x7FFFFFFF);
    EXPECT_EQ(decoded.ChainedLine, 0xFF);
    EXPECT_EQ(decoded.AsideDot, 3);
    EXPECT_EQ(
        (std::vector<int>{decoded.CharAdjustment, decoded.ProhibitDivide, decoded.StyleFlag272, decoded.CommentLine}),
        (std::vector<int>{1, 0, 1, 0}));
}

TEST(StyleRecordSectionsTest, ForbiddenCharactersAgainstTheReferenceString) {
    using attr_codec::style_record_shapes::kHeadForbidden;
    // The layout starts zeroed, so the copied text is terminated without writing a terminator. The
    // text must leave room for it in the buffer.
    auto withHead = [](const std::u16string& text) {
        CDocPageLayout layout{};
        std::copy(text.begin(), text.end(), layout.HeadForbiddenChars);
        return layout;
    };
    const CDocPageLayout reference = withHead(u"abcdefg");
    struct Case {
        std::u16string text;
        const char* payload;
    };
    // Each presence byte covers eight 16-bit units, and the terminator is written even where the
    // reference has one too. For abXdefgh, 84 marks units 2 (0058) and 7 (0068), then 01 marks
    // unit 8, the terminator.
    const Case cases[] = {
        {u"abcdefg", "80 00 00 00"},  // unit 7 ends the group: an empty presence byte follows
        {u"abcd", "10 00 00"},
        {u"abXdefgh", "84 00 58 00 68 01 00 00"},  // units past the reference's end are written
        {std::u16string(128, u'z'), nullptr},      // the longest string the buffer holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const CDocPageLayout layout = withHead(c.text);
        // The longest case needs 16 groups of 17 bytes, 3 bytes for the terminator's group and the
        // 4-byte header, 279 in all.
        std::vector<uint8_t> out(512);
        attr_codec::SectionWriter writer(out);
        ASSERT_TRUE(attr_codec::AppendSection(writer, kHeadForbidden, record_fields::BytesOf(reference),
                                              record_fields::BytesOf(layout), 0x1008, {}, nullptr));
        out.resize(writer.Position());
        const std::vector<uint8_t> payload(out.begin() + 4, out.end());
        if (c.payload != nullptr) {
            EXPECT_EQ(payload, Hex(c.payload));
        }

        // Decoding must start from the same reference as encoding, because units missing from the
        // payload keep the value already in the record.
        CDocPageLayout decoded = reference;
        std::unique_ptr<CKeyedBlobStore> tails;
        ASSERT_EQ(
            attr_codec::ApplySection(payload, kHeadForbidden, record_fields::BytesOf(decoded), 0x1008, {}, &tails),
            kCodecOk);
        EXPECT_EQ(std::u16string(decoded.HeadForbiddenChars), c.text);
        EXPECT_EQ(tails == nullptr ? 0u : tails->GetLength(0x1008), 0u);  // nothing left over
    }

    // A string that does not end inside its buffer is refused.
    std::vector<uint8_t> endless;
    // 17 groups of 8 give 136 units without a terminator, more than the 128 characters and
    // terminator that the buffer takes.
    for (int group = 0; group < 17; ++group) {
        endless.push_back(0xFF);
        for (int unit = 0; unit < 8; ++unit) endless.insert(endless.end(), {0x00, 0x41});
    }
    CDocPageLayout decoded = reference;
    EXPECT_EQ(attr_codec::ApplySection(endless, kHeadForbidden, record_fields::BytesOf(decoded), 0x1008, {}, nullptr),
              kCodecBadData);
}

TEST(StyleRecordSectionsTest, SecondStopListFollowsItsCount) {
    struct Case {
        uint8_t count;
        uint32_t version;
        uint16_t tag;
        const char* payload;
    };
    // Version 5 writes 16-bit positions under tag 100A, version 6 writes 32-bit ones under 100D.
    // With a count of 0 the positions are not written, even though they are set below.
    const Case cases[] = {
        {3, 5, 0x100A, "20 03 00 01 00 02 00 03"},
        {3, 6, 0x100D, "20 03 00 00 00 01 00 00 00 02 00 00 00 03"},
        {0, 6, 0x100D, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        CDocPageLayout layout = ReferenceDoc();
        layout.Stop2Count = c.count;
        layout.Stop2Positions[0] = 1;
        layout.Stop2Positions[1] = 2;
        layout.Stop2Positions[2] = 3;
        EXPECT_EQ(SectionPayload(Encode<DocLayoutKind>(layout, EntryStores{}, c.version), c.tag), Hex(c.payload));
    }
    CDocPageLayout decoded{};
    uint16_t consumed = 0;
    // The count promises three 16-bit positions, 6 bytes, but the section's length leaves 4 after
    // the presence byte and the count.
    EXPECT_EQ(DecodeDocPageLayout(Hex("10 0A 00 06 20 03 00 01 00 02"), decoded, nullptr, nullptr, 2, consumed),
              kCodecBadData);
}

TEST(StyleRecordSectionsTest, DocumentCharacterSectionConvertsBaseShiftOfVariantOne) {
    // Presence byte 1 (BaseShiftMode, BaseShift), the flag pair, three empty presence bytes.
    struct Case {
        uint8_t mode;
        uint32_t variant;
        int16_t shift;
    };
    // The stored shift is 007B, 123. It is converted only for variant 1 with mode 0, where 12
    // comes out, as from 123 / 10 with the remainder dropped.
    const Case cases[] = {{0, 1, 12}, {0, 2, 123}, {1, 1, 123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.mode} << " variant " << c.variant);
        std::vector<uint8_t> data = Hex("10 06 00 09 60 00 00 7B 00 00 00 00 00");
        // Index 5 is the mode byte: the 4-byte header and presence byte 60 come before it.
        data[5] = c.mode;
        CDocPageLayout decoded{};
        uint16_t consumed = 0;
        ASSERT_EQ(DecodeDocPageLayout(data, decoded, nullptr, nullptr, c.variant, consumed), kCodecOk);
        EXPECT_EQ(decoded.Body.BaseShift, c.shift);
    }
}

TEST(StyleRecordSectionsTest, PackedAndSingleBitFlagsDecodeAsBits) {
    // The results match the lowest bit of what was set: 5 and 9 come back as 1, but 2 comes back
    // as 0. A nonzero value is therefore not enough to read back as set.
    CDocPageLayout layout = ReferenceDoc();
    layout.ColorPrint = 5;
    layout.LockPrint = 0;
    layout.ForbiddenMode = 9;
    layout.HangingMode = 0;
    layout.DocFlag4883 = 2;
    layout.Body.LineBreakFlag = 0;  // also read into Wordwrap
    const CDocPageLayout decoded = RoundTrip<DocLayoutKind>(layout);
    EXPECT_EQ(decoded.ColorPrint, 1);
    EXPECT_EQ(decoded.LockPrint, 0);
    EXPECT_EQ(decoded.ForbiddenMode, 1);
    EXPECT_EQ(decoded.HangingMode, 0);
    EXPECT_EQ(decoded.DocFlag4883, 0);
    EXPECT_EQ(decoded.Body.LineBreakFlag, 0);
    EXPECT_EQ(decoded.Body.Wordwrap, 0);
}

}  // namespace
}  // namespace vlk
