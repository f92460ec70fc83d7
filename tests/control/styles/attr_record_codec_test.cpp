#include "control/styles/attr_record_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "control/styles/codec_references.h"
#include "control/styles/record_kind_codec.h"
#include "control/styles/retained_sections.h"
#include "tests/control/styles/codec_test_records.h"

namespace vlk {
namespace {

using codec_test::Encode;
using codec_test::EntryStores;
using codec_test::Hex;
using codec_test::SameBytes;
using ::testing::ElementsAreArray;

template <class Kind>
class RecordCodecTest : public ::testing::Test {};

using RecordKinds = ::testing::Types<codec_test::TextStyleKind, codec_test::PageStyleKind, codec_test::DocLayoutKind,
                                     codec_test::FootnoteAreaKind>;
TYPED_TEST_SUITE(RecordCodecTest, RecordKinds);

// Every record, in either format, decodes to a record that encodes to the same bytes (or,
// holding a value its section cannot carry, settles after one decode); a record whose every
// field travels (the full record, in the current format) comes back equal.
TYPED_TEST(RecordCodecTest, RoundTripsKeepTheEncoding) {
    using Record = typename TypeParam::Record;
    struct Case {
        const char* state;
        void (*make)(Record&);
        uint32_t version;
        bool keepsEncoding;
        bool comesBackEqual;
    };
    const bool unsetKeeps = TypeParam::kUnsetKeepsEncoding;
    const Case cases[] = {
        {"defaults", &TypeParam::Defaults, 6, true, false}, {"defaults", &TypeParam::Defaults, 5, true, false},
        {"unset", &TypeParam::Unset, 6, unsetKeeps, false}, {"unset", &TypeParam::Unset, 5, unsetKeeps, false},
        {"full", &TypeParam::Full, 6, true, true},          {"full", &TypeParam::Full, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " v" + std::to_string(c.version));
        Record original{};
        c.make(original);
        EntryStores stores;
        const std::vector<uint8_t> encoded = Encode<TypeParam>(original, stores, c.version);

        Record decoded{};
        uint16_t consumed = 0;
        ASSERT_EQ(TypeParam::Decode(encoded, decoded, stores, 2, consumed), kCodecOk);
        EXPECT_EQ(consumed, encoded.size());
        const std::vector<uint8_t> again = Encode<TypeParam>(decoded, stores, c.version);
        EXPECT_EQ(again == encoded, c.keepsEncoding);
        ASSERT_EQ(TypeParam::Decode(again, decoded, stores, 2, consumed), kCodecOk);
        EXPECT_EQ(Encode<TypeParam>(decoded, stores, c.version), again);
        if (c.comesBackEqual) {
            EXPECT_TRUE(SameBytes(decoded, original));
        }
    }
}

TYPED_TEST(RecordCodecTest, EncodersStayInsideTheirBuffer) {
    typename TypeParam::Record record{};
    TypeParam::Full(record);
    const EntryStores stores;
    const size_t needed = Encode<TypeParam>(record, stores, 6).size();
    constexpr uint8_t kCanary = 0xCD;
    for (size_t capacity = 0; capacity < needed; ++capacity) {
        std::vector<uint8_t> buffer(capacity + 8, kCanary);
        uint16_t length = 77;
        ASSERT_EQ(TypeParam::Encode(std::span(buffer).first(capacity), record, stores, 6, length), kCodecFailed)
            << capacity;
        EXPECT_EQ(length, 0);
        for (size_t i = capacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kCanary) << capacity;
    }
    std::vector<uint8_t> exact(needed);
    uint16_t length = 0;
    EXPECT_EQ(TypeParam::Encode(exact, record, stores, 6, length), kCodecOk);
    EXPECT_EQ(length, needed);
}

TYPED_TEST(RecordCodecTest, EmptyDataDecodesToTheReference) {
    typename TypeParam::Record decoded{};
    TypeParam::Full(decoded);
    EntryStores stores;
    uint16_t consumed = 9;
    ASSERT_EQ(TypeParam::Decode({}, decoded, stores, 2, consumed), kCodecOk);
    EXPECT_EQ(consumed, 0);
    EXPECT_TRUE(SameBytes(decoded, TypeParam::Reference()));
    EXPECT_EQ(stores.sections, nullptr);
    EXPECT_EQ(stores.tails, nullptr);
}

template <class Kind>
std::string CharacterTag() {
    char tag[8];
    std::snprintf(tag, sizeof tag, "%02X %02X ", Kind::kCharacterTag >> 8, Kind::kCharacterTag & 0xFF);
    return tag;
}

// Framing and presence bits that the data does not hold are refused, whatever the record kind,
// and so is a section of the kind met twice.
TYPED_TEST(RecordCodecTest, BadDataIsRejected) {
    const std::string character = CharacterTag<TypeParam>();
    const std::string emptyCharacter = character + "00 06 00 00 00 00 00 00 ";
    const std::string cases[] = {
        character,                       // a header cut short
        character + "00 05 00 00",       // a length past the end of the data
        character + "00 03 00 00 01",    // the first presence bits announce more than follows
        character + "00 00",             // a section without its groups
        "FF FF 00 01",                   // an end marker with a length
        emptyCharacter + emptyCharacter  // the same section twice
    };
    typename TypeParam::Record once{};
    EntryStores onceStores;
    uint16_t onceConsumed = 0;
    ASSERT_EQ(TypeParam::Decode(Hex(emptyCharacter), once, onceStores, 2, onceConsumed), kCodecOk);
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        typename TypeParam::Record decoded{};
        EntryStores stores;
        uint16_t consumed = 0;
        EXPECT_EQ(TypeParam::Decode(Hex(bytes), decoded, stores, 2, consumed), kCodecBadData);
    }
}

TEST(AttrRecordCodecTest, ReferenceStatesEncodeToTheirFixedSections) {
    const std::string headerFooters =
        "31 06 00 03 03 00 00 32 06 00 03 03 00 00 33 06 00 03 03 00 00 34 06 00 03 03 00 00 "
        "35 06 00 03 03 00 00 36 06 00 03 03 00 00 37 06 00 03 03 00 00 38 06 00 03 03 00 00 "
        "39 06 00 03 03 00 00 ";
    const EntryStores none;

    EXPECT_EQ(Encode<codec_test::TextStyleKind>(attr_codec::TextLayoutReference(), none, 6), Hex("FF FF 00 00"));
    CTextLayoutStyle unsetStyle{};
    ResetTextLayoutStyle(unsetStyle);  // CharSizeUnit 2 against the reference's 0
    EXPECT_EQ(Encode<codec_test::TextStyleKind>(unsetStyle, none, 6), Hex("50 07 00 03 02 02 00 FF FF 00 00"));

    EXPECT_EQ(Encode<codec_test::PageStyleKind>(attr_codec::PageLayoutReference(), none, 6),
              Hex(headerFooters + "FF FF 00 00"));
    EXPECT_EQ(Encode<codec_test::FootnoteAreaKind>(attr_codec::AreaFormatReference(), none, 6), std::vector<uint8_t>{});
    // The body's two character flags are compared with 255, and the forbidden-character strings
    // are always written: presence bytes and the terminating unit.
    EXPECT_EQ(Encode<codec_test::DocLayoutKind>(attr_codec::DocPageLayoutReference(), none, 6),
              Hex("10 06 00 06 00 03 00 00 00 00 10 08 00 06 00 00 00 08 00 00 10 09 00 04 00 20 00 00 " +
                  headerFooters + "FF FF 00 00"));
}

TEST(AttrRecordCodecTest, FormatVersionChoosesNarrowOrWideSections) {
    CPageLayoutStyle style{};
    CopyPageLayoutStyle(style, attr_codec::PageLayoutReference());
    style.Body.LineSpace = 1000;
    style.FootnoteArea.TabCount = 1;
    style.FootnoteArea.TabPosMode = 0;
    style.FootnoteArea.TabPositions[0] = 0x01020304;
    for (CHeaderFooterRecord& record : style.HeaderFooter) record.Format.LineSpace = 500;
    const EntryStores none;
    struct Case {
        uint32_t version;
        const char* ownAndFootnote;
        bool headerFooterParagraph;
    };
    const Case cases[] = {
        {5, "40 03 00 05 02 03 E8 00 00 20 01 00 05 00 80 01 01 00 20 02 00 02 03 04 20 03 00 01 FF", true},
        {6, "40 0A 00 05 02 03 E8 00 00 20 06 00 05 00 80 01 01 00 20 07 00 04 01 02 03 04 20 03 00 01 FF", true},
        {4, "40 03 00 05 02 03 E8 00 00 20 01 00 05 00 80 01 01 00 20 02 00 02 03 04 20 03 00 01 FF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> encoded = Encode<codec_test::PageStyleKind>(style, none, c.version);
        const std::vector<uint8_t> expected = Hex(c.ownAndFootnote);
        ASSERT_GE(encoded.size(), expected.size());
        EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.begin() + expected.size()), expected);
        // The first header/footer record follows: its paragraph section carries LineSpace 500.
        const std::vector<uint8_t> rest(encoded.begin() + expected.size(), encoded.end());
        const std::vector<uint8_t> narrow = Hex("31 01 00 05 02 01 F4 00 00");
        const std::vector<uint8_t> wide = Hex("31 07 00 05 02 01 F4 00 00");
        const bool hasNarrow = std::search(rest.begin(), rest.end(), narrow.begin(), narrow.end()) != rest.end();
        const bool hasWide = std::search(rest.begin(), rest.end(), wide.begin(), wide.end()) != rest.end();
        EXPECT_EQ(hasNarrow, c.version == 5);
        EXPECT_EQ(hasWide, c.version == 6);
        EXPECT_EQ(hasNarrow || hasWide, c.headerFooterParagraph);
    }
}

// A section of an unknown tag ends the record with success, whatever follows: the bytes from it
// on are kept unread and written back before the end marker. The document page layout decodes
// on after it instead.
TYPED_TEST(RecordCodecTest, UnknownTagEndsTheRecordKeepingTheRest) {
    if constexpr (std::is_same_v<TypeParam, codec_test::DocLayoutKind>) GTEST_SKIP() << "decodes on";
    const std::string character = CharacterTag<TypeParam>();
    const std::string rests[] = {
        "77 77 00 09 01",                                       // running past the end
        "77 77 00 00 FF",                                       // a header cut short after it
        "77 77 00 00 FF FF 00 01",                              // a bad end marker after it
        "77 77 00 02 AB CD " + character + "00 05 00 00 FF FF",  // a bad section after it
    };
    for (const std::string& rest : rests) {
        for (const char* marker : {"", "FF FF 00 00"}) {
            SCOPED_TRACE(rest + " " + marker);
            const std::vector<uint8_t> data = Hex(rest + " " + marker);
            typename TypeParam::Record decoded{};
            EntryStores stores;
            uint16_t consumed = 0;
            ASSERT_EQ(TypeParam::Decode(data, decoded, stores, 2, consumed), kCodecOk);
            EXPECT_EQ(consumed, data.size());
            EXPECT_TRUE(SameBytes(decoded, TypeParam::Reference()));
            EXPECT_EQ(stores.sections, nullptr);

            // The reference's own sections, then the rest, then the end marker.
            const std::vector<uint8_t> encoded = Encode<TypeParam>(decoded, stores, 6);
            std::vector<uint8_t> expected = Encode<TypeParam>(TypeParam::Reference(), EntryStores{}, 6);
            const std::vector<uint8_t> kept = Hex(rest);
            expected.insert(expected.end() - (TypeParam::kEndMarker ? 4 : 0), kept.begin(), kept.end());
            EXPECT_EQ(encoded, expected);
            // What the encoder wrote decodes to the same record and the same bytes again.
            EntryStores againStores;
            ASSERT_EQ(TypeParam::Decode(encoded, decoded, againStores, 2, consumed), kCodecOk);
            EXPECT_EQ(Encode<TypeParam>(decoded, againStores, 6), encoded);
        }
    }
}

TEST(AttrRecordCodecTest, UnknownSectionStopsAStyleAndTheRestIsKept) {
    // Style-kind section with Kind 1, an unknown section, then a tab-kind section.
    const std::vector<uint8_t> data = Hex("50 06 00 04 00 00 01 01 77 77 00 02 AB CD 50 03 00 01 09 FF FF 00 00");
    CTextLayoutStyle style{};
    EntryStores stores;
    uint16_t consumed = 0;
    ASSERT_EQ(DecodeTextLayoutStyle(data, style, &stores.sections, &stores.tails, 2, consumed), kCodecOk);
    EXPECT_EQ(consumed, data.size());
    EXPECT_EQ(style.Kind, 1);
    EXPECT_EQ(style.TabKinds[0], 0xFF);  // after the unknown tag nothing is applied
    ASSERT_NE(stores.tails, nullptr);
    EXPECT_EQ(stores.tails->GetLength(attr_codec::kRecordTailKey), 11u);
    EXPECT_EQ(Encode<codec_test::TextStyleKind>(style, stores, 5), data);

    // A later decode without an unknown section forgets the rest.
    ASSERT_EQ(DecodeTextLayoutStyle(Hex("FF FF 00 00"), style, &stores.sections, &stores.tails, 2, consumed),
              kCodecOk);
    EXPECT_EQ(stores.tails->GetLength(attr_codec::kRecordTailKey), 0u);

    // Without a section store the rest is skipped.
    uint16_t skipped = 0;
    ASSERT_EQ(DecodeTextLayoutStyle(data, style, nullptr, nullptr, 2, skipped), kCodecOk);
    EXPECT_EQ(Encode<codec_test::TextStyleKind>(style, EntryStores{}, 5), Hex("50 06 00 04 00 00 01 01 FF FF 00 00"));
}

TEST(AttrRecordCodecTest, DocumentLayoutRefusesUnknownSectionsItCannotFrame) {
    for (const char* bytes : {"77 77 00 09 01", "77 77 00 00 FF"}) {
        SCOPED_TRACE(bytes);
        CDocPageLayout layout{};
        EntryStores stores;
        uint16_t consumed = 0;
        EXPECT_EQ(DecodeDocPageLayout(Hex(bytes), layout, &stores.sections, &stores.tails, 2, consumed), kCodecBadData);
    }
}

TEST(AttrRecordCodecTest, DocumentLayoutKeepsUnknownSectionsAndGoesOn) {
    const std::vector<uint8_t> data = Hex("77 77 00 02 AB CD 10 0A 00 02 10 01 FF FF 00 00");
    CDocPageLayout layout{};
    EntryStores stores;
    uint16_t consumed = 0;
    ASSERT_EQ(DecodeDocPageLayout(data, layout, &stores.sections, &stores.tails, 2, consumed), kCodecOk);
    EXPECT_EQ(consumed, data.size());
    EXPECT_EQ(layout.Stop2PosMode, 1);  // the section after the unknown one is applied
    EXPECT_EQ(layout.Stop2Count, 0);

    // Decoding the same data again into the same stores keeps the section once.
    ASSERT_EQ(DecodeDocPageLayout(data, layout, &stores.sections, &stores.tails, 2, consumed), kCodecOk);
    const std::vector<uint8_t> encoded = Encode<codec_test::DocLayoutKind>(layout, stores, 5);
    const std::vector<uint8_t> kept = Hex("77 77 00 02 AB CD FF FF 00 00");
    ASSERT_GE(encoded.size(), kept.size());
    EXPECT_EQ(std::vector<uint8_t>(encoded.end() - static_cast<std::ptrdiff_t>(kept.size()), encoded.end()), kept);
    EXPECT_EQ(std::count(encoded.begin(), encoded.end(), 0xAB), 1);
}

TEST(AttrRecordCodecTest, SectionTailIsKeptAndWrittenBack) {
    // Page-unit section: SpreadPrint 1, DisplayUnit0 9, then three bytes of a later version.
    const std::vector<uint8_t> data = Hex("40 09 00 07 01 01 01 09 A1 A2 A3 FF FF 00 00");
    CPageLayoutStyle style{};
    EntryStores stores;
    uint16_t consumed = 0;
    ASSERT_EQ(DecodePageLayoutStyle(data, style, &stores.sections, &stores.tails, 2, consumed), kCodecOk);
    EXPECT_EQ(style.SpreadPrint, 1);
    EXPECT_EQ(style.DisplayUnit0, 9);
    ASSERT_NE(stores.tails, nullptr);
    EXPECT_EQ(stores.tails->GetLength(0x4009), 3u);

    const std::vector<uint8_t> encoded = Encode<codec_test::PageStyleKind>(style, stores, 6);
    EXPECT_THAT(std::vector<uint8_t>(encoded.begin(), encoded.begin() + 11),
                ElementsAreArray(Hex("40 09 00 07 01 01 01 09 A1 A2 A3")));

    // A later decode of the style without that tail forgets it.
    ASSERT_EQ(DecodePageLayoutStyle(Hex("FF FF 00 00"), style, &stores.sections, &stores.tails, 2, consumed), kCodecOk);
    EXPECT_EQ(stores.tails->GetLength(0x4009), 0u);
}

TEST(AttrRecordCodecTest, SectionWhosePayloadOutgrowsItsLengthFails) {
    EntryStores stores;
    uint16_t kept = 0;
    ASSERT_TRUE(RetainTail(std::vector<uint8_t>(0xFFFF, 1), stores.tails, 0x5006, kept));
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    style.Kind = 1;
    std::vector<uint8_t> out(0x20000);
    uint16_t length = 0;
    EXPECT_EQ(EncodeTextLayoutStyle(out, style, nullptr, stores.tails.get(), length, 6), kCodecFailed);
}

TEST(AttrRecordCodecTest, DocumentLayoutLeavesTheSharedFootnoteTailsAlone) {
    // The footnote-area record and the document page layout share one keyed store.
    EntryStores shared;
    CAreaFormat footnote{};
    uint16_t consumed = 0;
    ASSERT_EQ(DecodeFootnoteAreaFormat(Hex("20 03 00 02 05 06"), footnote, &shared.tails, consumed), kCodecOk);
    ASSERT_EQ(
        DecodeFootnoteAreaFormat(Hex("20 05 00 0A 00 00 00 00 00 00 00 00 5A 5B"), footnote, &shared.tails, consumed),
        kCodecOk);
    ASSERT_EQ(shared.tails->GetLength(0x2005), 2u);
    CDocPageLayout layout{};
    ASSERT_EQ(DecodeDocPageLayout(Hex("FF FF 00 00"), layout, &shared.sections, &shared.tails, 2, consumed), kCodecOk);
    EXPECT_EQ(shared.tails->GetLength(0x2005), 2u);
}

}  // namespace
}  // namespace vlk
