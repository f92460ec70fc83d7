/*
 * Writes a page layout into the serializer's settings records with WritePageSetting and reads it
 * back with ReadPageSetting. Some tests change record bytes between the two steps to see how
 * reading treats values out of range, loose counts or a wrong length. Lengths are 1/100 mm in the
 * layout and 1/40 mm in the records, so a stored value times 5 / 2 is the layout value. Reading
 * fills an existing layout, and what the records do not supply keeps the value it had there.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/page_setting.h"
#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/styles/page_pitch.h"
#include "platform/print/print_value_block.h"

namespace vlk::settings_records {
namespace {

CDocPageLayout DefaultLayout() {
    CDocPageLayout layout{};
    DefaultDocPageLayout(layout);
    // Four different ids, two of them negative, so that a swapped or lost slot shows up in the
    // round trip.
    layout.Body.FontIds[0] = 4;
    layout.Body.FontIds[1] = -2;
    layout.Body.FontIds[2] = 9;
    layout.Body.FontIds[3] = -3;
    return layout;
}

CDocSerializer Serializer() {
    CDocSerializer serializer;
    // The default fonts equal slots 0 and 2 of DefaultLayout(). The area-font test relies on the
    // first one, 4, as the font of an area that has none.
    serializer.SetDefaultFonts(int16_t{4}, int16_t{9});
    return serializer;
}

// With a fixed pitch (column type 1) the count follows from the text length by whole-number
// division, otherwise the stored count holds. Comparing through this function lets a round trip be
// judged by what fits on a line, whichever way the layout expresses it.
int32_t CharsPerLine(const CDocPageLayout& layout) {
    return layout.Body.ColumnType == 1 ? TextLength(layout) / BodyCharPitch(layout) : layout.Body.CharCount;
}

// The same choice for lines, with the text depth and the line pitch.
int32_t LinesPerPage(const CDocPageLayout& layout) {
    return layout.Body.ColumnType == 1 ? TextDepth(layout) / BodyLinePitch(layout) : layout.LineCount;
}

// A layout other than the default to read over.
CDocPageLayout OtherLayout() {
    // Starts from the default and moves a few fields away from it, so that a test can tell a value
    // that was read from one that was left alone.
    CDocPageLayout other = DefaultLayout();
    other.PaperWidth = 18200;
    other.LeftMargin = other.TopMargin = 1000;
    other.HeadForbiddenChars[0] = u'\0';
    other.PrintCopy = 3;
    return other;
}

struct RoundTrip {
    const char* what;
    uint8_t textFlow;
    uint8_t columnType;
    uint8_t doublePrint;
};

TEST(PageSettingTest, UnchangedSettingReadsBackThroughTheRecords) {
    for (const RoundTrip& trip : {RoundTrip{"horizontal, fixed pitch", 0, 1, 0},
                                  RoundTrip{"vertical, fixed pitch", 1, 1, 0},
                                  RoundTrip{"horizontal, counted", 0, 0, 1},
                                  RoundTrip{"vertical, counted, split", 1, 0, 2}}) {
        SCOPED_TRACE(trip.what);
        CDocPageLayout layout = DefaultLayout();
        layout.TextFlow = trip.textFlow;
        layout.Body.ColumnType = trip.columnType;
        // These two counts matter for the counted rows; in the fixed-pitch rows the comparison
        // takes its counts from the pitches instead.
        layout.Body.CharCount = 38;
        layout.LineCount = 30;
        layout.DoublePrint = trip.doublePrint;
        layout.PaperWidth = 25700;  // B4 portrait
        layout.PaperHeight = 36400;
        // The print settings are read, changed and written back as a whole, which keeps the other
        // values in the block.
        plat::PrintSettings print = plat::ReadPrintSettings(layout.PrintSetup);
        print.paperCode = 20;
        plat::WritePrintSettings(layout.PrintSetup, print);
        // The lengths here are multiples of 5, so they pass through 1/40 mm without rounding: 2500
        // is stored as 1000, 2250 as 900.
        layout.LeftMargin = 2500;
        layout.BottomMargin = 2250;
        layout.PrintEndPage = 12;
        layout.FootNoteMargin = 500;

        CDocSerializer serializer = Serializer();
        ASSERT_EQ(WritePageSetting(layout, serializer), kOk);
        // Reading over a layout that differs makes a field that is skipped fail the checks below.
        CDocPageLayout read = OtherLayout();
        ASSERT_EQ(ReadPageSetting(serializer, read), kOk);

        EXPECT_EQ(read.PaperWidth, layout.PaperWidth);
        EXPECT_EQ(read.PaperHeight, layout.PaperHeight);
        EXPECT_EQ(plat::ReadPrintSettings(read.PrintSetup).paperCode, 20);
        EXPECT_EQ(read.LeftMargin, layout.LeftMargin);
        EXPECT_EQ(read.RightMargin, layout.RightMargin);
        EXPECT_EQ(read.TopMargin, layout.TopMargin);
        EXPECT_EQ(read.BottomMargin, layout.BottomMargin);
        EXPECT_EQ(read.TextFlow, layout.TextFlow);
        EXPECT_EQ(read.DoublePrint, layout.DoublePrint);
        EXPECT_EQ(CharsPerLine(read), CharsPerLine(layout));
        EXPECT_EQ(LinesPerPage(read), LinesPerPage(layout));
        EXPECT_EQ(std::u16string(read.HeadForbiddenChars), std::u16string(layout.HeadForbiddenChars));
        EXPECT_EQ(std::u16string(read.TailForbiddenChars), std::u16string(layout.TailForbiddenChars));
        EXPECT_EQ(read.HeadForbidCharCount, layout.HeadForbidCharCount);
        EXPECT_EQ(read.PrintCopy, layout.PrintCopy);
        EXPECT_EQ(read.PrintEndPage, 12);
        EXPECT_EQ(read.FootNoteMargin, 500);
        EXPECT_EQ(read.Body.CharSize, layout.Body.CharSize);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(read.Body.FontIds[i], layout.Body.FontIds[i]) << i;
    }
}

TEST(PageSettingTest, WritingChecksPaperCharactersAndFontSize) {
    struct Case {
        const char* what;
        // The changes are lambdas without captures, which convert to a plain function pointer.
        void (*change)(CDocPageLayout&);
        int32_t expected;
    };
    // Each row breaks a default layout in one respect. The size row switches to 40 counted
    // characters first, so that the character check passes and the size is what gets reported. In
    // the last row 60 is below 176 too, but the small pitch puts too many characters on the line
    // and that error is returned.
    const Case cases[] = {
        {"paper width 999", [](CDocPageLayout& l) { l.PaperWidth = 999; }, kDocPaperRange},
        {"paper height 42001", [](CDocPageLayout& l) { l.PaperHeight = 42001; }, kDocPaperRange},
        {"5 characters a line",
         [](CDocPageLayout& l) {
             l.Body.ColumnType = 0;
             l.Body.CharCount = 5;
         },
         kDocCharsRange},
        {"256 characters a line",
         [](CDocPageLayout& l) {
             l.Body.ColumnType = 0;
             l.Body.CharCount = 256;
         },
         kDocCharsRange},
        {"percentages differ", [](CDocPageLayout& l) { l.Body.CharHRatio = 90; }, kDocRatioDiffer},
        {"size below 176",
         [](CDocPageLayout& l) {
             l.Body.ColumnType = 0;
             l.Body.CharCount = 40;
             l.Body.CharSize = 175;
         },
         kDocSizeRange},
        {"fixed pitch passing 255 characters", [](CDocPageLayout& l) { l.Body.CharSize = 60; }, kDocCharsRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDocPageLayout layout = DefaultLayout();
        c.change(layout);
        CDocSerializer serializer = Serializer();
        EXPECT_EQ(WritePageSetting(layout, serializer), c.expected);
    }
}

TEST(PageSettingTest, ReadingHoldsDimensionsAndCharactersToTheirRanges) {
    CDocSerializer serializer = Serializer();
    ASSERT_EQ(WritePageSetting(DefaultLayout(), serializer), kOk);
    Record<kPageFormatSize> format{};
    // The record is copied out, changed and set again; changing the copy alone would not reach the
    // serializer.
    ASSERT_TRUE(TakeRecord(serializer, SettingsRecordKind::kPageFormat, format));
    Put16(format, 4, 3000);   // paper height, 1/40 mm
    Put16(format, 6, 20000);  // paper width
    serializer.SetRecord(SettingsRecordKind::kPageFormat, format);
    Record<kLineRecordSize> line{};
    ASSERT_TRUE(TakeRecord(serializer, SettingsRecordKind::kLine, line));
    // One below the smallest count. Writing refuses 5 characters, whereas reading accepts the
    // record and raises the count to 6.
    Put16(line, 0, 5);
    serializer.SetRecord(SettingsRecordKind::kLine, line);

    CDocPageLayout read = DefaultLayout();
    // Counted columns are chosen before reading because the check below is on the count itself.
    read.Body.ColumnType = 0;
    ASSERT_EQ(ReadPageSetting(serializer, read), kOk);
    EXPECT_EQ(read.PaperHeight, 10000);  // 4000 x 5 / 2
    EXPECT_EQ(read.PaperWidth, 42000);   // 16800 x 5 / 2
    EXPECT_EQ(read.Body.CharCount, 6);
}

// Pitches of a line record whose counts do not bind them (no lines, no columns of mode 3, one
// column of mode 2 over a wide extent) read and write back as they were stored, load after load.
TEST(PageSettingTest, LooseCountsKeepTheStoredPitchesLoadAfterLoad) {
    for (const uint8_t columnType : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(columnType);
        CDocSerializer serializer = Serializer();
        CDocPageLayout layout = DefaultLayout();
        layout.Body.ColumnType = columnType;
        ASSERT_EQ(WritePageSetting(layout, serializer), kOk);
        Record<kLineRecordSize> line{};
        ASSERT_TRUE(TakeRecord(serializer, SettingsRecordKind::kLine, line));
        // The record holds pairs of a count and a pitch, at 4 and 6, 8 and 10, 12 and 14. Counts
        // of 0 or 1 say nothing about the pitch beside them, so the pitch must not be worked out
        // anew from the text extent.
        Put16(line, 4, 1);        // mode 2: one column
        Put16(line, 6, 0x0100);   // its pitch, 1/40 mm
        Put16(line, 8, 0);        // mode 3: no count
        Put16(line, 10, 0x0120);
        Put16(line, 12, 0);       // no lines
        Put16(line, 14, 0x0190);  // line pitch
        serializer.SetRecord(SettingsRecordKind::kLine, line);

        // Each pass reads what the previous one wrote, so a small rounding error would add up and
        // show by the third.
        for (int load = 0; load < 3; ++load) {
            SCOPED_TRACE(load);
            CDocPageLayout read = DefaultLayout();
            read.Body.ColumnType = columnType;
            ASSERT_EQ(ReadPageSetting(serializer, read), kOk);
            CDocSerializer saved = Serializer();
            ASSERT_EQ(WritePageSetting(read, saved), kOk);
            Record<kLineRecordSize> again{};
            ASSERT_TRUE(TakeRecord(saved, SettingsRecordKind::kLine, again));
            // Compared with the first record, not with the one from the pass before, so slow drift
            // cannot slip through.
            for (const size_t at : {size_t{6}, size_t{10}}) EXPECT_EQ(Get16(again, at), Get16(line, at)) << at;
            if (columnType == 1) EXPECT_EQ(Get16(again, 14), Get16(line, 14));
            serializer = std::move(saved);
        }
    }
}

TEST(PageSettingTest, CodedSizesReadBackThroughTheSizeRule) {
    CDocPageLayout layout = DefaultLayout();
    layout.Body.ColumnType = 0;
    layout.Body.CharCount = 40;
    layout.Body.CharSize = 253;
    CDocSerializer serializer = Serializer();
    serializer.SetStreamLayout(CDocSerializer::kLayout3);
    ASSERT_EQ(WritePageSetting(layout, serializer), kOk);
    // A view of bytes that the serializer holds: the serializer must stay alive and keep this
    // record while the view is in use.
    const std::span<const uint8_t> line = serializer.GetRecord(SettingsRecordKind::kLine);
    ASSERT_EQ(line.size(), kLineRecordSize);
    EXPECT_EQ(line[17], 1);  // size code 1

    // Without a base-sizes record code 1 is 101; the stream's small size replaces it.
    CDocSerializer lineOnly = Serializer();
    lineOnly.SetRecord(SettingsRecordKind::kLine, line);
    CDocPageLayout read = DefaultLayout();
    ASSERT_EQ(ReadPageSetting(lineOnly, read), kOk);
    // The small size 102 is missing here, so the code alone decides: 101 x 5 / 2 is 252 in whole
    // numbers, and the 1 added gives back the 253 that was written.
    EXPECT_EQ(read.Body.CharSize, 253);  // 101 x 5 / 2 + 1
    ASSERT_EQ(ReadPageSetting(serializer, read), kOk);
    // 253 x 2 / 5 is 101.2, and the stream's small size is the next whole step, 102. Reading it
    // gives 255, so a size may come back slightly larger than it was written.
    EXPECT_EQ(read.Body.CharSize, 255);  // 102 x 5 / 2
}

TEST(PageSettingTest, RecordsOfAnotherLengthAreNotRead) {
    CDocSerializer serializer = Serializer();
    ASSERT_EQ(WritePageSetting(DefaultLayout(), serializer), kOk);
    const std::span<const uint8_t> format = serializer.GetRecord(SettingsRecordKind::kPageFormat);
    // Copied into a vector of its own before the record is replaced, since the span looks into the
    // very record that SetRecord is about to change.
    const std::vector<uint8_t> shortened(format.begin(), format.end() - 1);
    serializer.SetRecord(SettingsRecordKind::kPageFormat, shortened);
    CDocPageLayout read = OtherLayout();
    ASSERT_EQ(ReadPageSetting(serializer, read), kOk);
    // A record one byte short is passed over as a whole and is no error: paper and margin stay as
    // OtherLayout() set them, and the call still returns kOk.
    EXPECT_EQ(read.PaperWidth, 18200);
    EXPECT_EQ(read.LeftMargin, 1000);
}

TEST(PageSettingTest, DefaultRecordsReadAsTheirSettings) {
    CDocPageLayout read = DefaultLayout();
    // The record readers are called directly here, without a serializer, so the default records
    // are checked on their own.
    ReadPrintRecord(DefaultPrintRecord(), read);
    EXPECT_EQ(read.PrintCopy, 1);
    EXPECT_EQ(read.PrintEndPage, 10000);
    ReadForbiddenChars(DefaultForbiddenChars(true), true, read);
    EXPECT_EQ(std::u16string(read.HeadForbiddenChars), u"、。，．？！）〕］｝〉》」』】､｡,.?!)]}｣ﾞﾟ");
    EXPECT_EQ(read.HeadForbidCharCount, 2);
    ReadTabStops(DefaultTabStops(), read);
    EXPECT_EQ(read.Stop2Count, 8);
    EXPECT_EQ(read.Stop2Positions[1], 9);
}

}  // namespace
}  // namespace vlk::settings_records

#include "control/settingsrecords/area_font_records.h"

namespace vlk::settings_records {
namespace {

TEST(PageSettingTest, AreaFontRecordsOfLayoutsFourAndNine) {
    CDocPageLayout layout = DefaultLayout();
    for (CHeaderFooterRecord& area : layout.HeaderFooter) {
        // These values mean "not set": reading gives such an area the body's size and a default
        // font in their place.
        area.Format.CharSize = 0x7FFFFFFF;
        area.Format.CharHRatio = area.Format.CharVRatio = 0xFFFF;
        std::fill(std::begin(area.Format.FontIds), std::end(area.Format.FontIds), int16_t{-1});
    }
    layout.HeaderFooter[0].Format.CharSize = 423;
    layout.HeaderFooter[1].Format.FontIds[0] = 9;
    CDocSerializer serializer = Serializer();
    serializer.SetStreamLayout(CDocSerializer::kLayout9);
    ASSERT_EQ(WritePageSetting(layout, serializer), kOk);
    const std::span<const uint8_t> fonts = serializer.GetRecord(SettingsRecordKind::kAreaFonts);
    ASSERT_EQ(fonts.size(), kAreaFontsSize);
    // Offset 22 within a record is the spacing. The record checked is the one at index 2, while
    // the record at index 0 holds 0.
    EXPECT_EQ(Get16(fonts, 2 * kAreaFontSize + 22), 110);  // records 1-8 carry spacing 110
    EXPECT_EQ(Get16(fonts, 22), 0);

    CDocPageLayout read = DefaultLayout();
    ASSERT_EQ(ReadPageSetting(serializer, read), kOk);
    EXPECT_EQ(read.HeaderFooter[0].Format.CharSize, 423);
    // Area 3 was written without settings but takes over those of area 1: the font 9 comes from
    // there. Area 1 has no size of its own, so the body's size fills in.
    EXPECT_EQ(read.HeaderFooter[3].Format.CharSize, layout.Body.CharSize);  // from area 1, at the body's size
    EXPECT_EQ(read.HeaderFooter[3].Format.FontIds[0], 9);
    EXPECT_EQ(read.HeaderFooter[7].Format.FontIds[0], 4);  // area 5 has no font: the first default

    // Layout 8 has none.
    CDocSerializer coded = Serializer();
    // The same layout written for stream layout 8 must leave the record out altogether, not store
    // an empty one.
    coded.SetStreamLayout(CDocSerializer::kLayout8);
    ASSERT_EQ(WritePageSetting(layout, coded), kOk);
    EXPECT_FALSE(coded.HasRecord(SettingsRecordKind::kAreaFonts));
}

}  // namespace
}  // namespace vlk::settings_records
