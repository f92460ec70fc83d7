/*
 * Checks the byte record of a text style in both directions, along with the codes for grid
 * settings that are refused. Write and Read wrap the two calls with equal default fonts, so most
 * tests pass only a style or a record between them. Several values do not come back as they went
 * in, because the record holds them in another form, and the tests pin what each one turns into.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/text_style_record.h"
#include "control/styles/page_pitch.h"

namespace vlk::settings_records {
namespace {

CDocPageLayout Page() {
    CDocPageLayout page{};
    DefaultDocPageLayout(page);
    page.Body.FontIds[0] = 3;
    return page;
}

CTextLayoutStyle Style() {
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    return style;
}

struct Written {
    int32_t result;
    TextStyleRecord record;
};

Written Write(const CTextLayoutStyle& style, const CDocPageLayout& page = Page()) {
    CDocSerializer serializer;
    serializer.SetDefaultFonts(int16_t{3}, int16_t{5});
    Written written{0, {}};
    written.result = WriteTextStyleRecord(written.record, style, page, serializer);
    return written;
}

// Starts from a reset style, so a field the record leaves alone shows its reset value. The result
// is checked with EXPECT_EQ because ASSERT_EQ returns void and cannot be used in a function that
// returns a style.
CTextLayoutStyle Read(const TextStyleRecord& record) {
    CDocSerializer serializer;
    serializer.SetDefaultFonts(int16_t{3}, int16_t{5});
    CTextLayoutStyle style = Style();
    std::u16string name;
    EXPECT_EQ(ReadTextStyleRecord(record, style, name, serializer), kOk);
    return style;
}

// A LineSpacing of 500 under type 9 comes to half the page's line pitch. It is written as record
// type 7 with a length and returns as type 8, so the tie to the pitch is lost.
TEST(TextStyleRecordTest, RelativeLineSpacingIsWrittenAsALength) {
    CTextLayoutStyle style = Style();
    style.LineSpacingType = 9;
    style.LineSpacing = 500;
    const Written written = Write(style);
    ASSERT_EQ(written.result, kOk);
    EXPECT_EQ(written.record[38], 7);
    const int32_t half = BodyLinePitch(Page()) / 2;
    EXPECT_EQ(Get16(written.record, 40), LengthToRecord(half));
    const CTextLayoutStyle read = Read(written.record);
    EXPECT_EQ(read.LineSpacingType, 8);
    // The record's length unit is 2.5 times coarser, so a little is lost: 10001 is stored as 4000
    // and returns as 10000.
    EXPECT_NEAR(read.LineSpacing, half, 2);
}

TEST(TextStyleRecordTest, AttributeBytesBothWays) {
    CTextLayoutStyle style = Style();
    Written written = Write(style);
    ASSERT_EQ(written.result, kOk);
    EXPECT_EQ(written.record[56], 0);  // unset UnderLine
    CTextLayoutStyle read = Read(written.record);
    EXPECT_EQ(read.UnderLine, 0);
    EXPECT_EQ(read.ContentLine, Style().ContentLine);  // byte 85 of 0 keeps the reset value

    style.StrikeThrough = 0;
    style.UpperLine = 1;
    style.Pattern = 130;
    style.CharColor = 0x0000FF;
    style.RotateAngle = 270;
    style.StyleWord2 = 0x0001;  // the first two-bit setting on
    style.OpenFaceEdge = 5;
    style.OpenFacePattern = 3;
    style.ContentLine = 2;
    written = Write(style);
    ASSERT_EQ(written.result, kOk);
    EXPECT_EQ(written.record[57], 3);
    // This pattern is stored less 100: 130 gives 30, and the 1 put in by hand below reads as 101.
    EXPECT_EQ(written.record[59], 30);
    read = Read(written.record);
    EXPECT_EQ(read.UpperLine, 1);
    EXPECT_EQ(read.Pattern, 130);
    EXPECT_EQ(read.CharColor, 0x0000FFu);
    EXPECT_EQ(read.RotateAngle, 270);
    // The mask keeps the low two bits of each group of four. Only the first setting was turned on,
    // yet all four read back as 1.
    EXPECT_EQ(read.StyleWord2 & 0x3333, 0x1111);
    EXPECT_EQ(read.OpenFaceEdge, 20);
    EXPECT_EQ(read.OpenFacePattern, 16u);
    EXPECT_EQ(read.ContentLine, 1);

    TextStyleRecord record = written.record;
    record[59] = 1;
    record[57] = 2;
    read = Read(record);
    EXPECT_EQ(read.Pattern, 101);
    EXPECT_EQ(read.StrikeThrough, 7);
}

TEST(TextStyleRecordTest, IndentsGridAndNameRoundTrip) {
    CTextLayoutStyle style = Style();
    style.IndentMode = 0;
    style.IndentHead = 2;
    style.IndentHeadShiftBase = 4;
    style.IndentEnd = 3;
    style.IndentEndShiftBase = 1;
    style.CharSize = 423;
    style.LineLengthMode = 0;
    style.LineLength = 60;  // half characters
    style.Alignment = 1;
    Written written = Write(style);
    ASSERT_EQ(written.result, kOk);
    // The name is added after the write, since the writer does not take one; these six bytes make
    // the three characters checked below.
    PutStyleName(written.record, "\x8C\xA9\x8F\x6F\x82\xB5");
    CDocSerializer serializer;
    CTextLayoutStyle read = Style();
    std::u16string name;
    ASSERT_EQ(ReadTextStyleRecord(written.record, read, name, serializer), kOk);
    EXPECT_EQ(name, u"見出し");
    EXPECT_EQ(read.IndentHead, 2);
    EXPECT_EQ(read.IndentHeadShiftBase, 4);
    EXPECT_EQ(read.IndentEnd, 3);
    EXPECT_EQ(read.IndentEndShiftBase, 1);
    EXPECT_EQ(read.CharSize, 423);
    EXPECT_EQ(read.LineLength, 60);
    EXPECT_EQ(read.Alignment, 1);
    EXPECT_EQ(read.Kind, CTextLayoutStyle::kListedStyle);
}

TEST(TextStyleRecordTest, GridChecks) {
    struct Case {
        const char* what;
        void (*change)(CTextLayoutStyle&);
        int32_t expected;
    };
    const Case cases[] = {
        {"percentages differ",
         [](CTextLayoutStyle& s) {
             s.CharHRatio = 80;
             s.CharVRatio = 100;
         },
         kGridRatioDiffer},
        {"size too large", [](CTextLayoutStyle& s) { s.CharSize = 1766; }, kGridSizeRange},
        {"too few characters",
         [](CTextLayoutStyle& s) {
             // LineLength counts half characters, so 10 is only 5 characters a line.
             s.LineLengthMode = 0;
             s.LineLength = 10;
         },
         kGridCharsRange},
        {"nothing of the grid set", [](CTextLayoutStyle&) {}, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextLayoutStyle style = Style();
        c.change(style);
        EXPECT_EQ(Write(style).result, c.expected);
    }
    // An unset grid must come back unset. Its size marker, 0x7FFFFFFF, is far above the refused
    // 1766, so the range check has to pass over unset fields.
    const CTextLayoutStyle read = Read(Write(Style()).record);
    EXPECT_EQ(read.CharSize, 0x7FFFFFFF);
    EXPECT_EQ(read.LineLengthMode, 0xFF);
}

}  // namespace
}  // namespace vlk::settings_records
