/*
 * Checks the tagged sections that layout styles are stored in, byte by byte where the layout
 * matters. A test usually starts from a reference record, changes a few fields, encodes it for one
 * format version and then looks at single sections or decodes the bytes again. Each section is a
 * two-byte tag, a two-byte payload length and the payload, all big-endian. The version chooses
 * between narrow and wide forms when encoding, and a record variant does so when decoding. Bytes
 * beyond what a record can hold go into the tails of EntryStores, which the next encode needs to
 * write them back.
 */
#include "control/styles/text_format_sections.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/styles/attr_record_codec.h"
#include "control/styles/codec_references.h"
#include "control/styles/record_field_table.h"
#include "control/styles/section_codec.h"
#include "platform/util/byte_order.h"
#include "tests/control/styles/codec_test_records.h"

namespace vlk {
namespace {

using codec_test::Encode;
using codec_test::EntryStores;
using codec_test::HasSection;
using codec_test::Hex;
using codec_test::SectionPayload;
using codec_test::TextStyleKind;

// Gives the unset values that PrepareReadTextLayoutStyle sets, so that a test changes just the
// fields it is about.
CTextLayoutStyle ReferenceStyle() {
    CTextLayoutStyle style{};
    PrepareReadTextLayoutStyle(style);
    return style;
}

TEST(TextFormatSectionsTest, TabListsFollowTheTabModeAndCount) {
    struct Case {
        uint8_t mode;
        uint8_t count;
        uint32_t version;
        const char* positions;  // payload of the tab-position section; null when absent
        const char* kinds;
    };
    // An unset mode (0xFF) leaves both lists out even with a count of 3, and so does a count of 0
    // with a mode set. Version 5 stores a position in two bytes and version 6 in four: stop 3 is
    // 300, written as 01 2C or 00 00 01 2C.
    const Case cases[] = {
        {0xFF, 3, 6, nullptr, nullptr},
        {1, 0, 6, nullptr, nullptr},
        {1, 3, 5, "00 64 00 C8 01 2C", "01 02 03"},
        {1, 3, 6, "00 00 00 64 00 00 00 C8 00 00 01 2C", "01 02 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.mode} << "/" << int{c.count} << " v" << c.version);
        CTextLayoutStyle style = ReferenceStyle();
        style.TabPosMode = c.mode;
        style.TabCount = c.count;
        // All 32 stops are filled, so a payload of three shows that the count did the cutting.
        for (int i = 0; i < 32; ++i) {
            style.TabPositions[i] = 100 * (i + 1);
            style.TabKinds[i] = static_cast<uint8_t>(i + 1);
        }
        const std::vector<uint8_t> encoded = Encode<TextStyleKind>(style, EntryStores{}, c.version);
        // The wide positions have a tag of their own, while the kinds are one byte each and keep
        // 0x5003 in both versions.
        const uint16_t positionTag = c.version == 6 ? 0x500A : 0x5002;
        EXPECT_EQ(HasSection(encoded, positionTag), c.positions != nullptr);
        EXPECT_EQ(HasSection(encoded, 0x5003), c.kinds != nullptr);
        if (c.positions != nullptr) {
            EXPECT_EQ(SectionPayload(encoded, positionTag), Hex(c.positions));
        }
        if (c.kinds != nullptr) {
            EXPECT_EQ(SectionPayload(encoded, 0x5003), Hex(c.kinds));
        }
    }
}

TEST(TextFormatSectionsTest, TabCountBeyondTheListWritesTheWholeList) {
    CTextLayoutStyle style = ReferenceStyle();
    style.TabPosMode = 0;
    style.TabCount = 0xFF;  // unset, with a mode: no more than the 32 stops are written
    const std::vector<uint8_t> encoded = Encode<TextStyleKind>(style, EntryStores{}, 5);
    // 32 stops of two bytes make 64, and 32 kinds of one byte make 32; a count of 255 taken at its
    // word would read past both arrays.
    EXPECT_EQ(SectionPayload(encoded, 0x5002).size(), 64u);
    EXPECT_EQ(SectionPayload(encoded, 0x5003).size(), 32u);
}

TEST(TextFormatSectionsTest, DecodedTabListsStopAtTheirSize) {
    // Two sections: 0x5003 with 5 kinds, then the head of 0x5002 with length 0x50, which is 80
    // bytes or 40 positions. The loop adds those positions, eight more than the record holds. The
    // payload starts at 4 + 5 + 4 = 13, the offset used further down.
    std::vector<uint8_t> data = Hex("50 03 00 05 01 02 03 04 05 50 02 00 50");
    for (int i = 0; i < 40; ++i) {
        data.push_back(0);
        data.push_back(static_cast<uint8_t>(i + 1));
    }
    CTextLayoutStyle style{};
    EntryStores stores;
    uint16_t consumed = 0;
    ASSERT_EQ(DecodeTextLayoutStyle(data, style, &stores.sections, &stores.tails, 2, consumed), kCodecOk);
    for (int i = 0; i < 32; ++i) {
        // The style was zeroed before the call, so 0xFF from kind 5 on shows that decoding itself
        // puts the unset value where the section ends early.
        EXPECT_EQ(style.TabKinds[i], i < 5 ? i + 1 : 0xFF) << i;
        EXPECT_EQ(style.TabPositions[i], i + 1) << i;
    }
    ASSERT_NE(stores.tails, nullptr);
    EXPECT_EQ(stores.tails->GetLength(0x5003), 0u);
    // 40 - 32 = 8 positions did not fit, 16 bytes in all. The five kinds did fit, so they leave no
    // tail.
    EXPECT_EQ(stores.tails->GetLength(0x5002), 16u);

    // The kept bytes follow the whole list again, so that they are not read as stops.
    style.TabCount = 3;
    style.TabPosMode = 0;
    // A count of 3 would normally write 6 bytes. With a tail present, 64 bytes of stops and 16
    // kept bytes give the 80 that were read.
    const std::vector<uint8_t> encoded = Encode<TextStyleKind>(style, stores, 5);
    EXPECT_EQ(SectionPayload(encoded, 0x5002), std::vector<uint8_t>(data.begin() + 13, data.end()));

    // Three bytes are one and a half narrow positions, so the section is refused.
    EXPECT_EQ(DecodeTextLayoutStyle(Hex("50 02 00 03 00 01 02"), style, nullptr, nullptr, 2, consumed), kCodecBadData);
}

TEST(TextFormatSectionsTest, IndentsKeepTheirHighBitsOnlyInTheWideForm) {
    CTextLayoutStyle style = ReferenceStyle();
    style.IndentHead = 0x12345;
    style.IndentEnd = -70000;
    style.TabWidth = 0x10005;
    struct Case {
        uint32_t version;
        int32_t head;
        int32_t end;
        int32_t tabWidth;
    };
    // The narrow form keeps the low 16 bits and reads them back with their sign: 0x12345 becomes
    // 0x2345, -70000 becomes -70000 + 65536 = -4464, and 0x10005 becomes 5.
    for (const Case& c : {Case{6, 0x12345, -70000, 0x10005}, Case{5, 0x2345, -4464, 5}}) {
        SCOPED_TRACE(c.version);
        EntryStores stores;
        CTextLayoutStyle decoded{};
        uint16_t consumed = 0;
        ASSERT_EQ(DecodeTextLayoutStyle(Encode<TextStyleKind>(style, stores, c.version), decoded, nullptr, nullptr, 2,
                                        consumed),
                  kCodecOk);
        EXPECT_EQ(decoded.IndentHead, c.head);
        EXPECT_EQ(decoded.IndentEnd, c.end);
        EXPECT_EQ(decoded.TabWidth, c.tabWidth);
    }
}

TEST(TextFormatSectionsTest, PatternWidthFollowsTheRecordVariant) {
    // Both payloads have the same six bytes in front; the pattern follows in two bytes here and in
    // four in the wide one.
    const std::vector<uint8_t> narrow = Hex("00 00 00 00 00 20 01 02");
    const std::vector<uint8_t> wide = Hex("00 00 00 00 00 20 00 00 01 02");
    // The length counts the payload alone, without the four bytes of tag and length.
    auto section = [](uint16_t tag, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> bytes;
        plat::BigEndianAppender out(bytes);
        out.Append(tag);
        out.Append(static_cast<uint16_t>(payload.size()));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    };
    struct Case {
        uint16_t tag;
        const std::vector<uint8_t>* payload;
        uint32_t variant;
        int32_t result;
        uint16_t pattern;
    };
    // For 0x5004, variant 2 reads two bytes, and variants 0 and 1 read four. So the narrow payload
    // is too short for variant 1, while variant 2 on the wide one takes the upper half, 0x0000,
    // and accepts the two bytes left over. The footnote and header tags read two bytes in variants
    // where 0x5004 reads four.
    const Case cases[] = {
        {0x5004, &narrow, 2, kCodecOk, 0x0102}, {0x5004, &narrow, 1, kCodecBadData, 0},
        {0x5004, &wide, 0, kCodecOk, 0x0102},   {0x5004, &wide, 2, kCodecOk, 0x0000},
        {0x4006, &wide, 1, kCodecOk, 0x0102},   {0x2004, &narrow, 1, kCodecOk, 0x0102},
        {0x3104, &narrow, 0, kCodecOk, 0x0102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.tag << " variant " << c.variant);
        const std::vector<uint8_t> data = section(c.tag, *c.payload);
        uint16_t consumed = 0;
        uint16_t pattern = 0;
        int32_t result = 0;
        if (c.tag == 0x5004) {
            CTextLayoutStyle style{};
            result = DecodeTextLayoutStyle(data, style, nullptr, nullptr, c.variant, consumed);
            pattern = style.Pattern;
        } else {
            CPageLayoutStyle style{};
            result = DecodePageLayoutStyle(data, style, nullptr, nullptr, c.variant, consumed);
            pattern = c.tag == 0x4006   ? style.Body.Pattern
                      : c.tag == 0x2004 ? style.FootnoteArea.Pattern
                                        : style.HeaderFooter[0].Format.Pattern;
        }
        EXPECT_EQ(result, c.result);
        // A refused record's pattern is not compared; the 0 in that case is a filler.
        if (c.result == kCodecOk) {
            EXPECT_EQ(pattern, c.pattern);
        }
    }
}

TEST(TextFormatSectionsTest, CharacterModeFiveWritesSmallPatternsAsZero) {
    using attr_codec::AppendSection;
    struct Case {
        uint32_t mode;
        uint16_t reference;
        uint16_t pattern;
        const char* section;  // empty when the section is left out
    };
    // In mode 5, 100 is written as 0 and 101 stays 0x65; mode 6 keeps 100 as 0x64. The last case
    // shows that the comparison uses the value to be written: 40 becomes 0, equals the reference
    // and needs no section.
    const Case cases[] = {
        {5, 0xFFFF, 100, "60 04 00 08 00 00 00 00 00 20 00 00"},
        {5, 0xFFFF, 101, "60 04 00 08 00 00 00 00 00 20 00 65"},
        {6, 0xFFFF, 100, "60 04 00 08 00 00 00 00 00 20 00 64"},
        {5, 0x0000, 40, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.pattern);
        CAreaFormat reference = attr_codec::AreaFormatReference();
        reference.Pattern = c.reference;
        // A copy of the reference, so the pattern is the one field that can cause a section.
        CAreaFormat format = reference;
        format.Pattern = c.pattern;
        std::vector<uint8_t> out(64);
        attr_codec::SectionWriter writer(out);
        ASSERT_TRUE(AppendSection(writer, attr_codec::kCharacterShape<CAreaFormat>, record_fields::BytesOf(reference),
                                  record_fields::BytesOf(format), 0x6004, attr_codec::EncodeOptions{c.mode}, nullptr));
        // The buffer is larger than needed, and the writer's position tells how much was used; for
        // a section left out that is 0.
        out.resize(writer.Position());
        EXPECT_EQ(out, Hex(c.section));
    }
}

TEST(TextFormatSectionsTest, LayoutRuleFlagsAndTheirMirrors) {
    // A text-layout style: the line-end byte follows LineJustify.
    CTextLayoutStyle style = ReferenceStyle();
    style.LineJustify = 1;
    style.LineEndType = 0xFF;
    style.ParenOverlap = 1;  // while Wordwrap is unset
    CTextLayoutStyle decodedStyle{};
    uint16_t consumed = 0;
    ASSERT_EQ(DecodeTextLayoutStyle(Encode<TextStyleKind>(style, EntryStores{}, 6), decodedStyle, nullptr, nullptr, 2,
                                    consumed),
              kCodecOk);
    // LineEndType went in as 0xFF and comes back as 1, the value of LineJustify, so what a caller
    // puts in it does not survive a round trip.
    EXPECT_EQ(decodedStyle.LineEndType, 1);
    EXPECT_EQ(decodedStyle.ParenOverlap, 1);
    EXPECT_EQ(decodedStyle.Wordwrap, 0xFF);

    // An area format: Wordwrap travels with its flag and its own bit, which sets LineBreakFlag.
    CAreaFormat format = attr_codec::AreaFormatReference();
    format.LineJustify = 1;
    format.Wordwrap = 0;
    const std::vector<uint8_t> encoded = Encode<codec_test::FootnoteAreaKind>(format, EntryStores{}, 6);
    EXPECT_EQ(SectionPayload(encoded, 0x2005), Hex("03 01 00 00 00 00 08 00 00"));
    CAreaFormat decodedFormat{};
    ASSERT_EQ(DecodeFootnoteAreaFormat(encoded, decodedFormat, nullptr, consumed), kCodecOk);
    // The test assigns neither AreaFlag45 nor LineBreakFlag; decoding fills them in, here with the
    // same values as LineJustify and Wordwrap.
    EXPECT_EQ(decodedFormat.AreaFlag45, 1);
    EXPECT_EQ(decodedFormat.Wordwrap, 0);
    EXPECT_EQ(decodedFormat.LineBreakFlag, 0);
}

}  // namespace
}  // namespace vlk
