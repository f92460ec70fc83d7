/*
 * Checks that the indents and content lines of a sheet's ranked text styles can be packed into one
 * flags record and unpacked into an empty sheet. Rank 2 is set up, written, checked byte by byte
 * and read back; then the record's mode word is changed, so that the page's indent stops supply
 * the indents instead.
 */
#include <gtest/gtest.h>

#include "control/settingsrecords/settings_codes.h"
#include "control/settingsrecords/style_flags_record.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk::settings_records {
namespace {

CDocPageLayout FlagsPage() {
    CDocPageLayout page{};
    DefaultDocPageLayout(page);
    return page;
}

TEST(StyleFlagsRecordTest, RankedStylesKeepTheirIndentsAndContentLines) {
    const CDocPageLayout page = FlagsPage();
    CLayoutStyleSheet sheet;
    ASSERT_EQ(sheet.AddBuiltinTextStyle(2, nullptr, nullptr, nullptr), 1);
    CTextLayoutStyle* second = sheet.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(2));
    ASSERT_NE(second, nullptr);
    second->IndentMode = 0;
    second->IndentHead = 2;
    second->IndentHeadShiftBase = 3;
    second->ContentLine = 1;
    const Record<kStyleFlagsSize> record = WriteStyleFlags(sheet, page);
    EXPECT_EQ(Get16(record, 4), 1);  // rank 2's flag
    EXPECT_EQ(record[22], 3);        // rank 2's head indent plus shift

    CLayoutStyleSheet read;
    ASSERT_EQ(ReadStyleFlags(record, page, read), kOk);
    // Only rank 2 was added before the write, yet reading creates the styles of all seven ranks.
    for (int32_t rank = 1; rank <= 7; ++rank) {
        EXPECT_NE(read.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(rank)), nullptr) << rank;
    }
    const CTextLayoutStyle* readSecond = read.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(2));
    EXPECT_EQ(readSecond->IndentHead, 3);
    EXPECT_EQ(readSecond->IndentHeadShiftBase, 3);
    EXPECT_EQ(readSecond->IndentEnd, 0);
    EXPECT_EQ(readSecond->ContentLine, 1);

    // Mode 2 takes the indents from the indent stops.
    Record<kStyleFlagsSize> fromStops = record;
    // Stops are taken by rank: rank 2 gets the second one, 6. With a count of 2 there is no stop
    // for rank 3, so its head indent is 0.
    Put16(fromStops, 0, 2);
    CDocPageLayout stops = page;
    stops.Stop2Count = 2;
    stops.Stop2Positions[0] = 4;
    stops.Stop2Positions[1] = 6;
    CLayoutStyleSheet again;
    ASSERT_EQ(ReadStyleFlags(fromStops, stops, again), kOk);
    EXPECT_EQ(again.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(2))->IndentHead, 6);
    EXPECT_EQ(again.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(3))->IndentHead, 0);
}

}  // namespace
}  // namespace vlk::settings_records
