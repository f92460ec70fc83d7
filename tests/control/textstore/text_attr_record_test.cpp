/*
 * Checks the 40-byte text attribute record in its fixed byte image, its neutral form and its
 * tagged list of changed fields. The tagged form rests on DiffAndAdopt, which compares the next
 * record with a running one, takes it over and returns the mask that WriteTaggedChanges turns into
 * bytes; ReadTaggedChanges applies such bytes to a record. The setters, the blank test and the
 * looser comparison used for runs are tried on records that start out blank. Small in-memory
 * streams carry the tagged bytes, and no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "control/textstore/text_attr_record.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// A big-endian byte sink and source for the tagged field encoding.
struct ByteSink {
    std::vector<uint8_t> bytes;
    void WriteByte(uint8_t v) { plat::BigEndianAppender(bytes).Append(v); }
    void WriteU16(uint16_t v) { plat::BigEndianAppender(bytes).Append(v); }
    void WriteU32(uint32_t v) { plat::BigEndianAppender(bytes).Append(v); }
};

// A read past the end throws, so tagged data that stops too early fails the test instead of
// handing back a made-up value.
struct ByteSource {
    explicit ByteSource(std::vector<uint8_t> data) : bytes(std::move(data)) {}
    template <class Value>
    Value Read() {
        const auto value = reader.Read<Value>();
        if (!reader.Ok()) throw std::out_of_range("short");
        return value;
    }
    uint8_t ReadByte() { return Read<uint8_t>(); }
    uint16_t ReadU16() { return Read<uint16_t>(); }
    uint32_t ReadU32() { return Read<uint32_t>(); }

    // Must stay declared before reader, which is built over it; members are initialised in the
    // order of their declaration.
    std::vector<uint8_t> bytes;
    plat::BigEndianReader reader{bytes};
};

std::vector<uint8_t> ImageOf(const CTextAttrRecord& record) {
    // WriteBytes gets only a pointer, so the buffer must already have the full kSize bytes.
    std::vector<uint8_t> bytes(CTextAttrRecord::kSize);
    record.WriteBytes(bytes.data());
    return bytes;
}

TEST(TextAttrRecordTest, BlankRecordIsTheFortyBytesOfUnsetFields) {
    const std::vector<uint8_t> expected = {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                                           0x80, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF,
                                           0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(ImageOf(CTextAttrRecord::Blank()), expected);

    CTextAttrRecord copy;
    copy.ReadBytes(expected.data());
    EXPECT_EQ(copy, CTextAttrRecord::Blank());

    CTextAttrRecord colored = CTextAttrRecord::Blank();
    colored.CharColor = 0x11223344;
    colored.CharSpace = -2;
    const std::vector<uint8_t> image = ImageOf(colored);
    // The image is little-endian, unlike the tagged encoding: CharSpace -2 is 0xFFFE and lies at
    // offset 20 as FE FF, and the colour 0x11223344 lies at offset 24 as 44 33 22 11.
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 20, image.begin() + 28),
              (std::vector<uint8_t>{0xFE, 0xFF, 0x00, 0x00, 0x44, 0x33, 0x22, 0x11}));
}

TEST(TextAttrRecordTest, BlankTestAndSetters) {
    // A set hint does not decide the matter by itself: the other fields are still unset here, so
    // the record counts as blank.
    CTextAttrRecord onlyHint = CTextAttrRecord::Blank();
    onlyHint.Flags = CTextAttrRecord::kNotBlank;
    EXPECT_TRUE(IsBlankTextRecord(onlyHint));
    EXPECT_EQ(onlyHint.Flags, CTextAttrRecord::kNotBlank);  // the hint is put back

    CTextAttrRecord noHint = CTextAttrRecord::Blank();
    noHint.Font = 3;
    EXPECT_TRUE(IsBlankTextRecord(noHint));  // a clear hint is trusted

    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(false);
    // Switching bold off stores the value 3 rather than nothing, so a record that says "not bold"
    // is no longer blank.
    EXPECT_EQ(bold.GetSwitch(CTextAttrRecord::kBoldShift), 3u);
    EXPECT_FALSE(IsBlankTextRecord(bold));

    // The flags column leaves out kNotBlank, which the loop adds to each row because these setters
    // also raise the hint.
    struct Case {
        void (*set)(CTextAttrRecord&);
        uint32_t flags;
        uint16_t lineKinds;
    };
    // The stored values differ from setter to setter, so none can be worked out from another: true
    // gives 2 in SetAdjustment but 1 in SetItalic. The line kinds share one word: underline 0x13
    // keeps just its low digit 3, strike-through 5 becomes 0x500 and border 2 becomes 0x2000.
    const Case cases[] = {
        {[](CTextAttrRecord& r) { r.SetAdjustment(true); }, 2u << 0, 0},
        {[](CTextAttrRecord& r) { r.SetReverse(false); }, 1u << 2, 0},
        {[](CTextAttrRecord& r) { r.SetUnderLine(0x13); }, 1u << 4, 0x3},
        {[](CTextAttrRecord& r) { r.SetStrikeThrough(5); }, 1u << 6, 0x500},
        {[](CTextAttrRecord& r) { r.SetCharBorder(2); }, 1u << 7, 0x2000},
        {[](CTextAttrRecord& r) { r.SetBasePosition(2); }, 3u << 10, 0},
        {[](CTextAttrRecord& r) { r.SetProhibitDivide(true, true); }, 3u << 20, 0},
        {[](CTextAttrRecord& r) { r.SetCloseness(true, false); }, 2u << 22, 0},
        {[](CTextAttrRecord& r) { r.SetAsideDot(0); }, 1u << 24, 0},
        {[](CTextAttrRecord& r) { r.SetItalic(true); }, 1u << 28, 0},
        {[](CTextAttrRecord& r) { r.SetMark(2); }, 2u << 16, 0},
    };
    for (const Case& c : cases) {
        CTextAttrRecord record = CTextAttrRecord::Blank();
        c.set(record);
        EXPECT_EQ(record.Flags, c.flags | CTextAttrRecord::kNotBlank);
        EXPECT_EQ(record.LineKinds, c.lineKinds);
    }

    CTextAttrRecord marked = CTextAttrRecord::Blank();
    marked.SetMark(3);
    // SetMark(3) has raised the hint, so it is taken off by hand; the final 0 then shows that
    // SetMark(0) does not raise it again.
    marked.Flags &= ~CTextAttrRecord::kNotBlank;
    marked.SetMark(0);  // clears the mark and leaves the hint alone
    EXPECT_EQ(marked.Flags, 0u);
}

TEST(TextAttrRecordTest, RunsIgnoreLineAndSpacingFields) {
    CTextAttrRecord a = CTextAttrRecord::Blank();
    CTextAttrRecord b = a;
    b.LineKinds = 7;
    b.Shadow = 1;
    b.CharSpace = 4;
    b.BaseShift = -3;
    // Four fields differ and the records still count as one run, while operator== sees the
    // difference. Font does take part, so changing it splits the run.
    EXPECT_TRUE(EqualForRuns(a, b));
    EXPECT_FALSE(a == b);
    b.Font = 2;
    EXPECT_FALSE(EqualForRuns(a, b));
}

TEST(TextAttrRecordTest, NeutralFormRoundTrips) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    // The unset marks give way to plain values, such as 1 for the size and 0 for the colour of the
    // shadow, and FromNeutral has to turn those same values back into unset marks.
    record.ToNeutral();
    EXPECT_EQ(record.StyleFormatId, 1);
    EXPECT_EQ(record.CharSize, 1);
    EXPECT_EQ(record.SlantHAngle, 0);
    EXPECT_EQ(record.Pattern, 0);
    EXPECT_EQ(record.ShadowColor, 0u);
    record.FromNeutral();
    EXPECT_EQ(record, CTextAttrRecord::Blank());
}

TEST(TextAttrRecordTest, DiffAndAdoptNormalisesTheBareHint) {
    struct Case {
        // A nextFont of 0xFFFF equals the font of a blank record, so it adds no bit to the mask; 5
        // adds kFontBit.
        uint32_t nextFlags;
        uint16_t nextFont;
        bool first;
        uint32_t mask;
        uint32_t adoptedFlags;
    };
    const Case cases[] = {
        // first record, nothing else differs: the bare hint counts as blank
        {CTextAttrRecord::kNotBlank, 0xFFFF, true, 0, 0},
        // a later record whose other fields differ keeps the hint only when not blank
        {CTextAttrRecord::kNotBlank, 5, false, CTextAttrRecord::kFontBit | CTextAttrRecord::kFlagsBit,
         CTextAttrRecord::kNotBlank},
        // any other flags word is compared as it is
        {CTextAttrRecord::kNotBlank | (1u << 26), 0xFFFF, true, CTextAttrRecord::kFlagsBit,
         CTextAttrRecord::kNotBlank | (1u << 26)},
    };
    for (const Case& c : cases) {
        // The running record starts blank in each case, so the mask tells how next differs from a
        // blank record. Afterwards running holds the values of next, except for a bare hint that
        // was dropped.
        CTextAttrRecord running = CTextAttrRecord::Blank();
        CTextAttrRecord next = CTextAttrRecord::Blank();
        next.Flags = c.nextFlags;
        next.Font = c.nextFont;
        EXPECT_EQ(DiffAndAdopt(running, next, c.first), c.mask);
        EXPECT_EQ(running.Flags, c.adoptedFlags);
        EXPECT_EQ(running.Font, c.nextFont);
    }
}

TEST(TextAttrRecordTest, TaggedEncodingWritesChangedFieldsAndSkipsUnknownTags) {
    CTextAttrRecord running = CTextAttrRecord::Blank();
    CTextAttrRecord next = running;
    next.CharColor = 0x00A1B2C3;
    ByteSink sink;
    WriteTaggedChanges(sink, next, DiffAndAdopt(running, next, false));
    // The list opens with 254, then has tag 15 with size 4 and the colour in big-endian order, and
    // closes with 255, 0. Fields that did not change take no bytes.
    EXPECT_EQ(sink.bytes, (std::vector<uint8_t>{254, 15, 4, 0x00, 0xA1, 0xB2, 0xC3, 255, 0}));

    // Read back after the 254, with an unknown tag 21 of six bytes and a size byte that
    // disagrees with the field's own width.
    ByteSource source{{21, 6, 1, 2, 3, 4, 5, 6, 3, 9, 0x00, 0x07, 2, 2, 0x01, 0x61, 255, 0, 0xEE}};
    CTextAttrRecord read = CTextAttrRecord::Blank();
    ReadTaggedChanges(source, read);
    // The size byte of a known tag is not used to find the next one: tag 3 claims 9 bytes, yet two
    // are read, 0x0007, and tag 2 follows at once. For the unknown tag 21 the size is what allows
    // it to be skipped.
    EXPECT_EQ(read.Font, 7);
    EXPECT_EQ(read.CharSize, 0x161);
    // Reading stops right after the 255, 0 pair: 18 of the 19 bytes are used, and 0xEE is left for
    // the next reader.
    EXPECT_EQ(source.reader.Position(), source.bytes.size() - 1);
}

}  // namespace
}  // namespace vlk
