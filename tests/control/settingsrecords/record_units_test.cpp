#include <gtest/gtest.h>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/font_id_block.h"
#include "control/settingsrecords/record_bytes.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"

namespace vlk::settings_records {
namespace {

TEST(RecordUnitsTest, LengthsAndSizes) {
    EXPECT_EQ(LengthFromRecord(4000), 10000);
    EXPECT_EQ(LengthFromRecord(-3), -7);
    EXPECT_EQ(LengthToRecord(10001), 4000);
    EXPECT_EQ(LengthToRecord(1'000'000), 32767);  // held to 16 bits
    EXPECT_EQ(SizeFromRecord(101), 253);           // odd, 72720 mod 1016 = 584
    EXPECT_EQ(SizeFromRecord(135), 338);           // odd, 97200 mod 1016 = 680
    EXPECT_EQ(SizeFromRecord(102), 255);
    EXPECT_EQ(SizeToRecord(339), 135);
    EXPECT_EQ(SizeToRecord(254), 102);
    EXPECT_EQ(ScaleByPercent(370, 100), 370);
    EXPECT_EQ(ScaleByPercent(370, 50), 185);
}

TEST(RecordUnitsTest, TheEightColoursKeepTheirCodes) {
    for (uint32_t code = 0; code < 8; ++code) {
        const uint32_t colour = ColourOfCode(code);
        EXPECT_EQ(CodeOfColour(colour), code == 7 ? 0 : code) << code;
    }
    EXPECT_EQ(CodeOfColour(0xFFFFFF), 0);  // white has no code
    EXPECT_EQ(CodeOfColour(0x8000FF), 3);  // by the top bits: magenta
}

TEST(FontIdBlockTest, IdentifiersKindsAndFallbacks) {
    CDocSerializer serializer;
    serializer.SetDefaultFonts(int16_t{11}, int16_t{12});
    std::array<uint8_t, kFontIdBlockSize> block{};
    ASSERT_EQ(WriteFontIdBlock(block, FontIds{7, -2, -1, -3}, serializer), kOk);
    EXPECT_EQ(Get16(block, 0), 0);  // font 7 is the stream's number 0
    EXPECT_EQ(Get16(block, 8), -1);
    EXPECT_EQ(Get16(block, 10), 3);
    EXPECT_EQ(Get16(block, 2), 0);  // kind 3 takes entry 0's number
    EXPECT_EQ(Get16(block, 12), 2);
    EXPECT_EQ(Get16(block, 14), 4);
    // Read back: the unset entry 2 takes the second default.
    EXPECT_EQ(ReadFontIdBlock(block, serializer), (FontIds{7, -2, 12, -3}));

    // An entry 0 that names no font falls back on the first default; without one the write fails.
    ASSERT_EQ(WriteFontIdBlock(block, FontIds{-9, -2, -2, -3}, serializer), kOk);
    EXPECT_EQ(ReadFontIdBlock(block, serializer)[0], 11);
    CDocSerializer bare;
    EXPECT_EQ(WriteFontIdBlock(block, FontIds{-9, -2, -2, -3}, bare), kMissingLayout);
    EXPECT_EQ(Get16(block, 8), 2);

    // Unknown numbers and kinds read as unset.
    Put16(block, 0, 40);
    Put16(block, 8, -1);
    Put16(block, 10, 77);
    const FontIds read = ReadFontIdBlock(block, bare);
    EXPECT_EQ(read[0], -1);
    EXPECT_EQ(read[1], -2);
}

}  // namespace
}  // namespace vlk::settings_records
