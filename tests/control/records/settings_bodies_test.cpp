/*
 * Tests the codec between in-memory settings blocks and their stored bodies, which have a fixed
 * size for each form. Packing squeezes flags and small codes into bits and zeroes unused bytes;
 * unpacking reverses this and ignores what the block has no place for. The stream calls wrap the
 * same conversion and return the body's size, or 0 on failure. Font and anchor entries have stream
 * functions of their own, tested at the end.
 */
#include "control/records/settings_bodies.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/control/records/record_body_fixture.h"

namespace vlk {
namespace {

using record_test::StreamFixture;

constexpr SettingsBodyForm kAllForms[] = {
    SettingsBodyForm::kPageFormat,   SettingsBodyForm::kLine,      SettingsBodyForm::kPrint,
    SettingsBodyForm::kAreaSettings, SettingsBodyForm::kSplit,     SettingsBodyForm::kGap,
    SettingsBodyForm::kHeaderFooter, SettingsBodyForm::kHeaderFooterTexts, SettingsBodyForm::kAreaFonts,
    SettingsBodyForm::kForbiddenHalf, SettingsBodyForm::kBaseSizes, SettingsBodyForm::kTabColumns,
    SettingsBodyForm::kTabStops,     SettingsBodyForm::kStyleFlags,
};

std::vector<uint8_t> Pack(SettingsBodyForm form, const std::vector<uint8_t>& block) {
    // Filled with 0xEE beforehand, so a byte that packing forgets to write does not pass for a
    // zero.
    std::vector<uint8_t> body(ShapeOfSettingsBody(form).bodySize, 0xEE);
    EXPECT_TRUE(PackSettingsBody(form, block, body));
    return body;
}

std::vector<uint8_t> Unpack(SettingsBodyForm form, const std::vector<uint8_t>& body) {
    // The same filler makes a block byte that unpacking leaves alone visible in comparisons.
    std::vector<uint8_t> block(ShapeOfSettingsBody(form).blockSize, 0xEE);
    EXPECT_TRUE(UnpackSettingsBody(form, body, block));
    return block;
}

// Whatever a body holds, the block read from it packs into a body that reads back the same
// block: the codec keeps every field it reads and drops only what the block does not hold.
TEST(SettingsBodies, EveryFormReadsBackWhatItWrites) {
    // The noisy body itself is not compared with the packed one, because its unused bits and bytes
    // are dropped on the first read. Only what has been through the block once has to come back
    // unchanged.
    for (const SettingsBodyForm form : kAllForms) {
        std::vector<uint8_t> noisy(ShapeOfSettingsBody(form).bodySize);
        // The values run up from 0x9B and wrap from 0xFF to 0, so neighbouring bytes differ and a
        // swapped field would show.
        std::iota(noisy.begin(), noisy.end(), uint8_t{0x9B});
        const std::vector<uint8_t> block = Unpack(form, noisy);
        const std::vector<uint8_t> body = Pack(form, block);
        EXPECT_EQ(Unpack(form, body), block) << static_cast<int>(form);
        EXPECT_EQ(Pack(form, Unpack(form, body)), body) << static_cast<int>(form);
    }
}

TEST(SettingsBodies, FlagsArePackedIntoBitsAndUnusedBytesAreZero) {
    // Page format: paper code 7, orientation byte 2 (written as 1), custom code 1, six lengths.
    std::vector<uint8_t> format(16, 0);
    format[0] = 7;
    format[1] = 2;
    format[2] = 1;
    for (size_t i = 4; i < 16; ++i) format[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> body = Pack(SettingsBodyForm::kPageFormat, format);
    // The code and the two flags share byte 0: 7 + 0x10 + 0x20 = 0x37. The twelve length bytes
    // move from block offset 4 to body offset 2.
    EXPECT_EQ(body[0], 7 | 0x10 | 0x20);
    EXPECT_EQ(body[1], 0);
    EXPECT_EQ(std::vector<uint8_t>(body.begin() + 2, body.begin() + 14), std::vector<uint8_t>(format.begin() + 4, format.end()));
    EXPECT_EQ(body[14] | body[15], 0);
    std::vector<uint8_t> expected = format;
    // A flag keeps only whether it was set, so the 2 put in comes back as 1.
    expected[1] = 1;
    EXPECT_EQ(Unpack(SettingsBodyForm::kPageFormat, body), expected);
    // A non-zero byte 1 in the body changes nothing.
    std::vector<uint8_t> dirty = body;
    dirty[1] = 0x5A;
    EXPECT_EQ(Unpack(SettingsBodyForm::kPageFormat, dirty), expected);

    // Header: position, then each part's code and kind in one byte.
    std::vector<uint8_t> header(20, 0);
    header[0] = 0x20;
    header[1] = 0x03;
    header[4] = 2;
    header[5] = 1;
    header[16] = 3;
    header[17] = 2;
    // Two block bytes become one body byte: the code in the low bits, the kind from bit 2 up.
    // Block bytes 4 and 5 give 2 + 4 = 6 in body byte 2, and bytes 16 and 17 give 3 + 8 = 11 in
    // body byte 8.
    EXPECT_EQ(Pack(SettingsBodyForm::kHeaderFooter, header),
              (std::vector<uint8_t>{0x20, 0x03, 2 | 1 << 2, 0, 0, 0, 0, 0, 3 | 2 << 2, 0}));

    // Footnote and sheet: three flags, margin, split code, then the print flags.
    std::vector<uint8_t> split(12, 0);
    split[1] = 1;
    split[4] = 0x34;
    split[5] = 0x12;
    split[8] = 2;
    split[10] = 1;
    split[11] = 9;
    // Block byte 1 becomes bit 1 of the first body byte, and the 9 in block byte 11 sets a single
    // bit like the 1 beside it. Byte 8 is 2 + 8 + 16 = 26.
    EXPECT_EQ(Pack(SettingsBodyForm::kSplit, split),
              (std::vector<uint8_t>{0x02, 0, 0x34, 0x12, 0, 0, 0, 0, 2 | 1 << 3 | 1 << 4, 0, 0, 0, 0, 0, 0, 0}));
}

// The stored body is 24 bytes longer than the block (216 + 24 = 240), and a read needs all of
// them.
TEST(SettingsBodies, AreaFontBodyEndsInTwentyFourZeroBytesAndAShortBodyFails) {
    std::vector<uint8_t> fonts(216, 0xA5);
    StreamFixture out;
    ASSERT_EQ(WriteSettingsBody(out.Stream(), SettingsBodyForm::kAreaFonts, fonts), 240U);
    const std::vector<uint8_t> body = out.Bytes();
    ASSERT_EQ(body.size(), 240U);
    EXPECT_EQ(std::vector<uint8_t>(body.end() - 24, body.end()), std::vector<uint8_t>(24, 0));

    StreamFixture in{std::span(body).first(239)};
    std::vector<uint8_t> block(216, 0x11);
    // Only the last zero byte is missing, which the block does not even hold, yet the read fails
    // and leaves the block untouched. A caller can thus keep its earlier settings after a failed
    // read.
    EXPECT_EQ(ReadSettingsBody(in.Stream(), SettingsBodyForm::kAreaFonts, block), 0U);
    EXPECT_EQ(block, std::vector<uint8_t>(216, 0x11));

    StreamFixture whole(body);
    EXPECT_EQ(ReadSettingsBody(whole.Stream(), SettingsBodyForm::kAreaFonts, block), 240U);
    EXPECT_EQ(block, fonts);
}

// The level is one byte in the block but two in the body. Bytes 2 and 1 make 0x0102 = 258, which
// is held at 255; keeping the low byte alone would turn it into 2.
TEST(SettingsBodies, ForbiddenLevelTravelsAsAWordAndReadsAtMost255) {
    std::vector<uint8_t> half(61, 'x');
    half[60] = 2;
    const std::vector<uint8_t> body = Pack(SettingsBodyForm::kForbiddenHalf, half);
    EXPECT_EQ(body[60], 2);
    EXPECT_EQ(body[61], 0);
    std::vector<uint8_t> large = body;
    large[61] = 1;
    EXPECT_EQ(Unpack(SettingsBodyForm::kForbiddenHalf, large)[60], 255);
}

// Both sizes must match the form exactly. The block here is one byte short, and the stream call
// then writes nothing at all.
TEST(SettingsBodies, BlockOrBodyOfAnotherSizeIsRefused) {
    std::vector<uint8_t> block(15);
    std::vector<uint8_t> body(16);
    EXPECT_FALSE(PackSettingsBody(SettingsBodyForm::kPageFormat, block, body));
    EXPECT_FALSE(UnpackSettingsBody(SettingsBodyForm::kPageFormat, body, block));
    StreamFixture out;
    EXPECT_EQ(WriteSettingsBody(out.Stream(), SettingsBodyForm::kPageFormat, block), 0U);
    EXPECT_TRUE(out.Bytes().empty());
}

TEST(SettingsBodies, FontEntryClearsItsTenGapBytesBothWays) {
    StoredFontEntry entry{};
    std::iota(entry.begin(), entry.end(), uint8_t{1});
    StreamFixture out;
    ASSERT_EQ(WriteStoredFontEntry(out.Stream(), entry), 64U);
    const std::vector<uint8_t> body = out.Bytes();
    // Bytes 22 to 31 are the gap; the entry holds non-zero values there, so the zeros can only
    // come from the writer.
    for (size_t i = 0; i < 64; ++i) EXPECT_EQ(body[i], i >= 22 && i < 32 ? 0 : entry[i]) << i;

    // This stream carries the raw entry with its gap filled, and read starts as 0xFF, so zeros in
    // the gap must be put there by the reader.
    StreamFixture in(std::vector<uint8_t>(entry.begin(), entry.end()));
    StoredFontEntry read;
    read.fill(0xFF);
    ASSERT_EQ(ReadStoredFontEntry(in.Stream(), read), 64U);
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.end()), body);
    StreamFixture shortIn{std::span(body).first(63)};
    EXPECT_EQ(ReadStoredFontEntry(shortIn.Stream(), read), 0U);
}

// The layout is 4 + 4 * 2 + 64 = 76 bytes, so the name covers offsets 12 to 75. The field values
// are chosen to come out as 1 to 12, which shows a swapped field or a wrong byte order at once.
TEST(SettingsBodies, AnchorEntryFieldsLieInTheirOrder) {
    StoredAnchorEntry entry;
    entry.position = 0x04030201;
    entry.paragraphWord = 0x0605;
    entry.secondWord = 0x0807;
    entry.thirdWord = 0x0A09;
    entry.flags = 0x0C0B;
    entry.name[0] = 'B';
    // The last place of the name is used too, so all 64 bytes must travel without one being kept
    // for a terminator.
    entry.name[63] = 'Z';
    StreamFixture out;
    ASSERT_EQ(WriteStoredAnchorEntry(out.Stream(), entry), 76U);
    const std::vector<uint8_t> body = out.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 12),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(body[12], 'B');
    EXPECT_EQ(body[75], 'Z');

    StreamFixture in(body);
    StoredAnchorEntry read;
    ASSERT_EQ(ReadStoredAnchorEntry(in.Stream(), read), 76U);
    EXPECT_EQ(read.position, entry.position);
    EXPECT_EQ(read.flags, entry.flags);
    EXPECT_EQ(read.thirdWord, entry.thirdWord);
    EXPECT_EQ(read.name, entry.name);
}

}  // namespace
}  // namespace vlk
