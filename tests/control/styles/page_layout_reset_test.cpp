/*
 * Checks what the reset functions write into a page layout record and what they leave alone.
 * Records are first filled with the byte 0x5A, so a field that a reset skips can be told from one
 * it sets. The two table tests list fields with their values after a reset to defaults and after a
 * reset to unset markers, and CheckResets runs both resets and compares. The remaining tests cover
 * the nine header and footer records, the preparation of a page style for reading, and the reset
 * that keeps the store ids. A changed default in the styles code has to be matched here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/print_setup.h"
#include "platform/print/paper_table.h"

namespace vlk {
namespace {

// Every byte of a record before a reset: fields that a reset leaves keep it.
constexpr uint8_t kStale = 0x5A;

// Fills the object as raw bytes, padding included, which needs a trivially copyable record. The
// cast to void* tells the compiler that overwriting a class object this way is intended.
template <class Record>
Record StaleRecord() {
    Record record;
    std::memset(static_cast<void*>(&record), kStale, sizeof record);
    return record;
}

// One row of a table: a getter for the field and the values expected after the two resets.
// Everything is widened to int64_t so that signed and unsigned markers stay apart: an unsigned
// 0xFFFFFFFF reads as 4294967295, a signed -1 as -1.
template <class Record>
struct ResetCase {
    const char* field;
    std::function<int64_t(const Record&)> read;
    int64_t defaults;
    int64_t unset;
};

// Resets a stale record with the defaults and with the unset markers, and checks each field.
template <class Record>
void CheckResets(const std::vector<ResetCase<Record>>& cases, void (*reset)(Record&, int32_t, int32_t, int32_t)) {
    // Both copies start stale, so a field that a reset forgets reads as 0x5A bytes and not as a
    // zero that could pass for a default.
    Record defaults = StaleRecord<Record>();
    Record unset = StaleRecord<Record>();
    // The three switches are all 1 for the defaults and all 0 for the unset markers.
    reset(defaults, 1, 1, 1);
    reset(unset, 0, 0, 0);
    for (const ResetCase<Record>& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.read(defaults), c.defaults);
        EXPECT_EQ(c.read(unset), c.unset);
    }
}

// Stale values by width. They do not depend on the byte order, because all bytes are equal.
constexpr int64_t kStaleByte = 0x5A;
constexpr int64_t kStaleShort = 0x5A5A;

// Tab positions default to multiples of 4: index 2 gives 3 * 4 = 12 and index 31 gives 32 * 4 =
// 128. Block2CharPitch holds the unset marker even after the reset to defaults, so code that reads
// it must expect the marker in a new layout.
TEST(PageLayoutResetTest, DocumentLayoutFieldsTakeTheirDefaultsAndUnsetMarkers) {
    using L = CDocPageLayout;
    // The unset marker follows the type of the field: 0xFF for a byte, 0xFFFF or 0xFFFFFFFF for
    // unsigned values, -0x8000 for a signed 16 bit value and 0x7FFFFFFF for lengths in 32 bits.
    // Store and font ids are -1 after both resets, and the forbidden characters become 0.
    // LineCount gets 40 from the defaults, but the unset reset leaves it alone, so its old value
    // 0x5A5A stays.
    const std::vector<ResetCase<L>> cases = {
        {"DisplayUnit0", [](const L& l) { return l.DisplayUnit0; }, 4, 0xFF},
        {"CharSizeUnit", [](const L& l) { return l.CharSizeUnit; }, 2, 0xFF},
        {"PaperKind", [](const L& l) { return l.PaperKind; }, 0, 0xFFFF},
        {"PaperWidth", [](const L& l) { return l.PaperWidth; }, 21000, 0x7FFFFFFF},
        {"PaperHeight", [](const L& l) { return l.PaperHeight; }, 29700, 0x7FFFFFFF},
        {"ColorPrint", [](const L& l) { return l.ColorPrint; }, 1, 0xFF},
        {"PrintEndPage", [](const L& l) { return l.PrintEndPage; }, 10000, 0x7FFFFFFF},
        {"PrintValue44", [](const L& l) { return l.PrintValue44; }, 0, -0x8000},
        {"PrintValue56", [](const L& l) { return l.PrintValue56; }, 0, 0xFFFFFFFF},
        {"Reserved68", [](const L& l) { return l.Reserved68[20]; }, kStaleByte, kStaleByte},
        {"FootNoteMargin", [](const L& l) { return l.FootNoteMargin; }, 1000, 0x7FFFFFFF},
        {"RightMargin", [](const L& l) { return l.RightMargin; }, 3000, 0x7FFFFFFF},
        {"CenterMargin", [](const L& l) { return l.CenterMargin; }, 3000, 0x7FFFFFFF},
        {"StartPageNumber", [](const L& l) { return l.StartPageNumber; }, 1, 0x7FFFFFFF},
        {"PageNumberStoreId", [](const L& l) { return l.PageNumberStoreId; }, -1, -1},
        {"ColumnGaps[9]", [](const L& l) { return l.ColumnGaps[9]; }, 700, 0x7FFFFFFF},
        {"BlockValue3836", [](const L& l) { return l.BlockValue3836; }, 0, 0xFFFFFFFF},
        {"Block2CharPitch", [](const L& l) { return l.Block2CharPitch; }, 0x7FFFFFFF, 0x7FFFFFFF},
        {"AutoExpand", [](const L& l) { return l.AutoExpand; }, 1, 0xFF},
        {"LineCount", [](const L& l) { return l.LineCount; }, 40, kStaleShort},
        {"Body.LineSpace", [](const L& l) { return l.Body.LineSpace; }, 600, 0x7FFFFFFF},
        {"Body.ColumnType", [](const L& l) { return l.Body.ColumnType; }, 1, 0xFF},
        {"Body.CharCount", [](const L& l) { return l.Body.CharCount; }, 80, -0x8000},
        {"Body.AreaFlag24", [](const L& l) { return l.Body.AreaFlag24; }, 0, 0xFF},
        {"Body.AreaFlag45", [](const L& l) { return l.Body.AreaFlag45; }, 1, 0xFF},
        {"Body.TabPositions[2]", [](const L& l) { return l.Body.TabPositions[2]; }, 12, 0x7FFFFFFF},
        {"Body.TabWidth", [](const L& l) { return l.Body.TabWidth; }, 4, 0x7FFFFFFF},
        {"Body.CharSize", [](const L& l) { return l.Body.CharSize; }, 370, 0x7FFFFFFF},
        {"Body.FontIds[3]", [](const L& l) { return l.Body.FontIds[3]; }, -1, -1},
        {"Body.CharSpace", [](const L& l) { return l.Body.CharSpace; }, 14, 0x7FFFFFFF},
        {"Body.CharHRatio", [](const L& l) { return l.Body.CharHRatio; }, 100, 0xFFFF},
        {"Body.ShadowColor", [](const L& l) { return l.Body.ShadowColor; }, 0x808080, 0xFFFFFFFF},
        {"Body.HyphenationMargin", [](const L& l) { return l.Body.HyphenationMargin; }, 0, 0x7FFFFFFF},
        {"DocValue4328", [](const L& l) { return l.DocValue4328; }, 330, 0x7FFFFFFF},
        {"PackingMode", [](const L& l) { return l.PackingMode; }, 7, 0xFF},
        {"HeadForbiddenChars[0]", [](const L& l) { return l.HeadForbiddenChars[0]; }, 0x3001, 0},
        {"HeadForbiddenChars[27]", [](const L& l) { return l.HeadForbiddenChars[27]; }, 0, 0},
        {"TailForbiddenChars[12]", [](const L& l) { return l.TailForbiddenChars[12]; }, 0xFF62, 0},
        {"TailForbiddenChars[128]", [](const L& l) { return l.TailForbiddenChars[128]; }, 0, 0},
        {"HeadForbidCharCount", [](const L& l) { return l.HeadForbidCharCount; }, 3, 0xFF},
        {"DocFlag4883", [](const L& l) { return l.DocFlag4883; }, 1, 0xFF},
        {"Stop2Count", [](const L& l) { return l.Stop2Count; }, 0, 0},
        {"Stop2Width", [](const L& l) { return l.Stop2Width; }, 4, 8},
        {"FootnoteArea.LineSpace", [](const L& l) { return l.FootnoteArea.LineSpace; }, 1000, 0x7FFFFFFF},
        {"FootnoteArea.TabPositions[31]", [](const L& l) { return l.FootnoteArea.TabPositions[31]; }, 128, 0x7FFFFFFF},
        {"FootnoteArea.AreaFlags347[4]", [](const L& l) { return l.FootnoteArea.AreaFlags347[4]; }, 0, 0xFF},
        // Both resets leave a print value block of a new layout: A4, paper code 2.
        {"PaperKindOf(PrintSetup)", [](const L& l) { return PaperKindOf(l.PrintSetup); }, plat::kPaperA4 + 10, plat::kPaperA4 + 10},
    };
    CheckResets<CDocPageLayout>(cases, ResetDocPageLayout);
}

TEST(PageLayoutResetTest, PageStyleFieldsTakeTheirDefaultsAndUnsetMarkers) {
    using S = CPageLayoutStyle;
    // The page style has defaults of its own, for example a right margin of 2500 against 3000 in
    // the document layout and a body character size of 353 against 370. A stale value in the last
    // column marks a field that still holds whatever was there before, so after an unset reset it
    // must not be read as if it were unset.
    const std::vector<ResetCase<S>> cases = {
        // The unset reset keeps the unit codes and SpreadPrint; neither reset touches LineCount.
        {"DisplayUnit0", [](const S& s) { return s.DisplayUnit0; }, 4, kStaleByte},
        {"CharSizeUnit", [](const S& s) { return s.CharSizeUnit; }, 2, kStaleByte},
        {"InterCharUnit", [](const S& s) { return s.InterCharUnit; }, 4, kStaleByte},
        {"SpreadPrint", [](const S& s) { return s.SpreadPrint; }, 0, kStaleByte},
        {"LineCount", [](const S& s) { return s.LineCount; }, kStaleShort, kStaleShort},
        {"PaperKind", [](const S& s) { return s.PaperKind; }, 0, 0xFFFF},
        {"PageValue24", [](const S& s) { return s.PageValue24; }, 0, -0x8000},
        {"TopMargin", [](const S& s) { return s.TopMargin; }, 3200, 0x7FFFFFFF},
        {"RightMargin", [](const S& s) { return s.RightMargin; }, 2500, 0x7FFFFFFF},
        {"CenterMargin", [](const S& s) { return s.CenterMargin; }, 1000, 0x7FFFFFFF},
        {"ColumnGaps[0]", [](const S& s) { return s.ColumnGaps[0]; }, 1000, 0x7FFFFFFF},
        {"BlockValue3852", [](const S& s) { return s.BlockValue3852; }, 250, 0x7FFFFFFF},
        {"Block3CharGap", [](const S& s) { return s.Block3CharGap; }, 0x7FFFFFFF, 0x7FFFFFFF},
        {"AutoExpand", [](const S& s) { return s.AutoExpand; }, 1, 0xFF},
        {"Body.CharSize", [](const S& s) { return s.Body.CharSize; }, 353, 0x7FFFFFFF},
        {"Body.LineSpace", [](const S& s) { return s.Body.LineSpace; }, 1000, 0x7FFFFFFF},
        {"Body.ParenOverlap", [](const S& s) { return s.Body.ParenOverlap; }, 0, 0xFF},
        {"FootnoteArea.CharVRatio", [](const S& s) { return s.FootnoteArea.CharVRatio; }, 100, 0xFFFF},
        {"PaperKindOf(PrintSetup)", [](const S& s) { return PaperKindOf(s.PrintSetup); }, plat::kPaperA4 + 10, plat::kPaperA4 + 10},
    };
    CheckResets<CPageLayoutStyle>(cases, ResetPageLayoutStyle);
}

// What each area holds after the two resets of the nine records.
TEST(PageLayoutResetTest, HeaderFooterRecordsArePlacedByTheirIndex) {
    // Expected state of one area; the rows below are indexed by the area number, 0 to 8.
    struct Placement {
        int32_t visible;
        int32_t margin;
        int32_t position;
    };
    // Area 0 is visible with a margin of 1800 and the other eight are hidden. Areas 1 and 2, 3 and
    // 4, 5 and 6, and 7 and 8 share their margin and position in pairs.
    const Placement defaults[9] = {{1, 1800, 1}, {0, 1000, 0}, {0, 1000, 0}, {0, 1000, 3}, {0, 1000, 3},
                                   {0, 1365, 1}, {0, 1365, 1}, {0, 296, 2},  {0, 296, 2}};
    // Hidden areas lose their margins in the unset state.
    const Placement unset[9] = {{1, 1800, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 0, 3},
                                {0, 0, 1},    {0, 0, 1}, {0, 0, 2}, {0, 0, 2}};
    CHeaderFooterRecord defaultRecords[9];
    CHeaderFooterRecord unsetRecords[9];
    // Here records is a pointer to the first element, so sizeof records would give the size of a
    // pointer. The size is taken from the array instead, and it fits both because both hold nine
    // records.
    for (auto* records : {defaultRecords, unsetRecords}) std::memset(records, kStale, sizeof defaultRecords);
    DefaultHeaderFooterRecords(defaultRecords);
    UnsetHeaderFooterRecords(unsetRecords);

    for (int area = 0; area < 9; ++area) {
        SCOPED_TRACE(area);
        // The checks in this inner loop must hold after both resets, with just the placement row
        // differing. The pairs hold copies of the record and its row.
        for (const auto& [record, placement] : {std::pair{defaultRecords[area], defaults[area]},
                                                 std::pair{unsetRecords[area], unset[area]}}) {
            EXPECT_EQ(record.Visible, placement.visible);
            EXPECT_EQ(record.Margin, placement.margin);
            EXPECT_EQ(record.Position, placement.position);
            EXPECT_EQ(record.StoreId, -1);
            // The OR is 0 only when all three flags are 0.
            EXPECT_EQ(record.Format.DecoFlag20 | record.Format.DecoFlag21 | record.Format.DecoFlag22, 0);
            EXPECT_EQ(record.Format.AreaFlag44, area == 0 ? 1 : 0);
            // Area 0 has -2 in font slots 2 and 3, while the other areas have -1 there. Slot 0 is
            // -1 in all nine.
            const int16_t roman = area == 0 ? -2 : -1;
            EXPECT_EQ(record.Format.FontIds[0], -1);
            EXPECT_EQ(record.Format.FontIds[2], roman);
            EXPECT_EQ(record.Format.FontIds[3], roman);
        }
        // Outside the inner loop the two resets are looked at separately, because the format
        // fields get different values: LineSpaceMode becomes 0 or 0xFF, and AreaFlag24 becomes 1
        // or 0.
        const CHeaderFooterRecord& d = defaultRecords[area];
        const CHeaderFooterRecord& u = unsetRecords[area];
        EXPECT_EQ(d.Format.LineSpaceMode, 0);
        EXPECT_EQ(u.Format.LineSpaceMode, 0xFF);
        EXPECT_EQ(d.Format.AreaFlag24, 1);
        EXPECT_EQ(u.Format.AreaFlag24, 0);  // the format's unset reset writes 0 here
        // This is 0 and not a marker, whereas the reading preparation tested below leaves
        // 0x7FFFFFFF in AreaValues28[0].
        EXPECT_EQ(u.Format.AreaValues28[3], 0);
        EXPECT_EQ(u.Format.CharSize, 0x7FFFFFFF);
        EXPECT_EQ(u.DecoFlag9, 1);
    }
}

// The prepared state matches neither of the two resets. The unit codes take their defaults,
// LineCount becomes 0 although both resets leave it alone, and the paper width, body and footnote
// fields checked here are unset. Of the nine records just the first is prepared.
TEST(PageLayoutResetTest, ReadingPreparationsStartFromTheDecoderReference) {
    CPageLayoutStyle style = StaleRecord<CPageLayoutStyle>();
    // A value of 1 lets the check below tell a kept flag from a cleared one and from the stale
    // 0x5A.
    style.HeaderFooter[0].Format.DecoFlag22 = 1;
    PrepareReadPageLayoutStyle(style);

    EXPECT_EQ(style.DisplayUnit0, 4);
    EXPECT_EQ(style.MarginUnit, 0);
    EXPECT_EQ(style.CharSizeUnit, 2);
    EXPECT_EQ(style.InterCharUnit, 4);
    EXPECT_EQ(style.SpreadPrint, 0);
    EXPECT_EQ(style.LineCount, 0);
    EXPECT_EQ(style.PaperWidth, 0x7FFFFFFF);
    EXPECT_EQ(style.Body.TabCount, 0xFF);
    EXPECT_EQ(style.FootnoteArea.CharSize, 0x7FFFFFFF);

    const CHeaderFooterRecord& first = style.HeaderFooter[0];
    // The first record starts hidden with a margin of 500, unlike the two resets above, which make
    // area 0 visible with 1800.
    EXPECT_EQ(first.Visible, 0);
    EXPECT_EQ(first.Margin, 500);
    EXPECT_EQ(first.Position, 1);
    EXPECT_EQ(first.DecoFlag9, 1);
    EXPECT_EQ(first.DecoValue16, 0);
    EXPECT_EQ(first.Format.DecoFlag21, 0);
    EXPECT_EQ(first.Format.DecoFlag22, 1);  // kept
    EXPECT_EQ(first.Format.LineSpaceMode, 0xFF);
    // UnsetHeaderFooterRecords leaves 0 in this flag, so the two ways of unsetting a format cannot
    // replace each other.
    EXPECT_EQ(first.Format.AreaFlag24, 0xFF);
    EXPECT_EQ(first.Format.AreaValues28[0], 0x7FFFFFFF);
    EXPECT_EQ(first.StoreId, -1);
    // Records 1..8 are left as they were.
    EXPECT_EQ(style.HeaderFooter[1].Margin, 0x5A5A5A5A);
}

// The nine store ids and PageNumberStoreId must survive, because they are the layout's links to
// its text stores. The other parts checked here take defaults or unset markers, depending on the
// part.
TEST(PageLayoutResetTest, KeepingStoresResetsEverythingElse) {
    CDocPageLayout layout = StaleRecord<CDocPageLayout>();
    // The ids 10 to 18 and 30 all differ, so an id that ended up in another record would fail the
    // test.
    for (int area = 0; area < 9; ++area) layout.HeaderFooter[area].StoreId = static_cast<int16_t>(10 + area);
    layout.PageNumberStoreId = 30;
    // A paper other than the default, so that the last check can show PrintSetup being written
    // anew: letter has to turn into A4.
    plat::PrintSettings letter;
    letter.paperCode = plat::kPaperLetter;
    plat::WritePrintSettings(layout.PrintSetup, letter);

    ResetDocPageLayoutKeepStores(layout);

    for (int area = 0; area < 9; ++area) EXPECT_EQ(layout.HeaderFooter[area].StoreId, 10 + area);
    EXPECT_EQ(layout.PageNumberStoreId, 30);
    EXPECT_EQ(layout.Body.CharSize, 370);                          // main fields: defaults
    // The default margin for area 5 is 1365, so 0 shows that the records went through the unset
    // reset.
    EXPECT_EQ(layout.HeaderFooter[5].Margin, 0);                   // decorations: unset
    EXPECT_EQ(layout.FootnoteArea.CharSize, 0x7FFFFFFF);          // footnote area: unset
    EXPECT_EQ(PaperKindOf(layout.PrintSetup), plat::kPaperA4 + 10);  // initialised again
}

}  // namespace
}  // namespace vlk
