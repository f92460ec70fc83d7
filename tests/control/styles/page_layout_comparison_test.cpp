/*
 * Pins down which differences between page layouts count as a change and which are overlooked, and
 * what a copy carries over. Most tests take two equal records, alter one thing in the second and
 * compare. The rules depend on the level: a difference ignored between two area formats can count
 * inside the body of a page style. Fonts are compared through a table of font records, and
 * page-number templates through the text in the document's stores, so the comparisons that need
 * them take these as arguments.
 */
#include <gtest/gtest.h>

#include <functional>

#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/page_layout_style.h"
#include "platform/print/paper_table.h"
#include "tests/control/styles/page_layout_test_support.h"

namespace vlk {
namespace {

// One row of a test table: apply alters one of two equal records, and stillEqual tells whether the
// comparison has to overlook that.
template <class Record>
struct Change {
    const char* what;
    std::function<void(Record&)> apply;
    bool stillEqual;
};

// The record is initialised before the defaults are written, so two calls give equal records even
// in fields the defaults might not touch.
CAreaFormat DefaultFormat() {
    CAreaFormat format{};
    DefaultAreaFormat(format);
    return format;
}

// The kind of a decoration counts but its value does not: UnderLine makes a difference,
// UnderLineValue none. LineBreakFlag and ParenOverlap are the two switches left out.
TEST(PageLayoutComparisonTest, AreaFormatsIgnoreFontsDecorationValuesAndTwoSwitches) {
    using F = CAreaFormat;
    const std::vector<Change<F>> changes = {
        {"FontIds", [](F& f) { f.FontIds[1] = 7; }, true},
        {"UpperLineValue", [](F& f) { f.UpperLineValue = 5; }, true},
        {"UnderLineValue", [](F& f) { f.UnderLineValue = 5; }, true},
        {"StrikeThroughValue", [](F& f) { f.StrikeThroughValue = 5; }, true},
        {"CharBorderValue", [](F& f) { f.CharBorderValue = 5; }, true},
        {"LineBreakFlag", [](F& f) { f.LineBreakFlag = 0; }, true},
        {"ParenOverlap", [](F& f) { f.ParenOverlap = 1; }, true},
        {"LineSpaceMode", [](F& f) { f.LineSpaceMode = 1; }, false},
        {"UnderLine", [](F& f) { f.UnderLine = 2; }, false},
        {"CharSize", [](F& f) { f.CharSize = 400; }, false},
        {"AreaFlags347", [](F& f) { f.AreaFlags347[4] = 1; }, false},
        // The default TabCount is 0: no tab stop is compared.
        {"TabPositions", [](F& f) { f.TabPositions[0] = 1; }, true},
        {"TabCount", [](F& f) { f.TabCount = 1; }, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Both records are built anew for each row, so a change cannot carry over into the next.
        const CAreaFormat a = DefaultFormat();
        CAreaFormat b = DefaultFormat();
        change.apply(b);
        EXPECT_EQ(EqualAreaFormat(a, b), change.stillEqual);
    }
}

// With a count of 3 only the stops 0 to 2 matter. Differences in stop 3 and stop 31 are
// overlooked, and one in stop 2 is found.
TEST(PageLayoutComparisonTest, OnlyTheCountedTabStopsAreCompared) {
    CAreaFormat a = DefaultFormat();
    a.TabCount = 3;
    CAreaFormat b = a;
    b.TabKinds[3] = 9;
    b.TabPositions[31] = 9;
    EXPECT_TRUE(EqualAreaFormat(a, b));
    b.TabPositions[2] = 9;
    EXPECT_FALSE(EqualAreaFormat(a, b));

    // A count above 32 compares all 32 stops.
    a.TabCount = b.TabCount = 200;
    // Makes the two equal again, so that the last of the 32 stops is the only difference left to
    // find.
    b = a;
    b.TabKinds[31] = 9;
    EXPECT_FALSE(EqualAreaFormat(a, b));
}

TEST(PageLayoutComparisonTest, HiddenDecorationMarginsAreIgnoredExceptAtTopAndRight) {
    struct Case {
        uint8_t visible;
        uint8_t position;
        bool marginIgnored;
    };
    // A hidden record at the bottom or left has its margin ignored; at the top or right the margin
    // counts even when hidden. A visible record always has its margin compared, as the last row
    // shows for the bottom.
    const Case cases[] = {{0, CHeaderFooterRecord::kBottom, true}, {0, CHeaderFooterRecord::kLeft, true},
                          {0, CHeaderFooterRecord::kTop, false},   {0, CHeaderFooterRecord::kRight, false},
                          {1, CHeaderFooterRecord::kBottom, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.visible} << "/" << int{c.position});
        CHeaderFooterRecord records[9];
        DefaultHeaderFooterRecords(records);
        CHeaderFooterRecord a = records[1];
        a.Visible = c.visible;
        a.Position = c.position;
        CHeaderFooterRecord b = a;
        // The smallest possible difference, so the result depends only on whether margins are
        // compared at all.
        b.Margin = a.Margin + 1;
        b.StoreId = 99;  // store ids are never compared
        EXPECT_EQ(EqualHeaderFooterRecord(a, b), c.marginIgnored);
    }
    CHeaderFooterRecord records[9];
    DefaultHeaderFooterRecords(records);
    CHeaderFooterRecord b = records[2];
    // The format inside a record is compared too: one differing flag is enough.
    b.Format.DecoFlag22 = 1;
    EXPECT_FALSE(EqualHeaderFooterRecord(records[2], b));
}

// Ids from 0 up point into the font table and are compared by the records they name, so two
// different ids can be equal. Negative ids have no record and are compared as numbers.
TEST(PageLayoutComparisonTest, FontIdsCompareByTheirRecords) {
    test::FakeFontRecords fonts;
    fonts.SetRecord(3, 0x11);
    fonts.SetRecord(4, 0x11);
    fonts.SetRecord(5, 0x22);
    struct Case {
        int16_t a;
        int16_t b;
        bool equal;
    };
    const Case cases[] = {
        {3, 4, true},   // different entries, byte-equal records
        {3, 5, false},  // different records
        {-2, -2, true},
        {-2, -3, false},
        {3, -1, false},  // a table font against none
        {-1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        // Only slot 2 varies and the other slots are equal, so the result comes from that one
        // pair.
        const int16_t a[4] = {-1, -2, c.a, -3};
        const int16_t b[4] = {-1, -2, c.b, -3};
        EXPECT_EQ(EqualFontIds(a, b, fonts), c.equal);
    }
}

// The body is compared more strictly here than by EqualAreaFormat: ParenOverlap and tab stops
// beyond TabCount make a difference, while LineBreakFlag and the decoration values are still
// overlooked.
TEST(PageLayoutComparisonTest, PageStylesLeaveOutTheFirstDecorationArea) {
    test::FakeFontRecords fonts;
    fonts.SetRecord(1, 0x11);
    fonts.SetRecord(2, 0x11);
    using S = CPageLayoutStyle;
    const std::vector<Change<S>> changes = {
        {"record 0", [](S& s) { s.HeaderFooter[0].Format.CharSize = 1; }, true},
        {"record 1", [](S& s) { s.HeaderFooter[1].Format.CharSize = 1; }, false},
        {"record 8 font by an equal record", [](S& s) { s.HeaderFooter[8].Format.FontIds[0] = 2; }, true},
        {"body LineBreakFlag", [](S& s) { s.Body.LineBreakFlag = 0; }, true},
        {"body UnderLineValue", [](S& s) { s.Body.UnderLineValue = 1; }, true},
        {"body ParenOverlap", [](S& s) { s.Body.ParenOverlap = 1; }, false},
        {"body TabPositions beyond TabCount", [](S& s) { s.Body.TabPositions[20] = 1; }, false},
        {"body font by an equal record", [](S& s) { s.Body.FontIds[0] = 2; }, true},
        {"LineCount", [](S& s) { s.LineCount = 3; }, false},
        {"footnote area", [](S& s) { s.FootnoteArea.CharHRatio = 50; }, false},
        {"paper of the print settings",
         [](S& s) {
             // Changes one setting by reading the block, altering the field and writing it back.
             // The row that sets the last byte directly has to stay equal, so the comparison goes
             // by the settings used and not by the raw bytes.
             plat::PrintSettings settings = plat::ReadPrintSettings(s.PrintSetup);
             settings.paperCode = plat::kPaperB5;
             plat::WritePrintSettings(s.PrintSetup, settings);
         },
         false},
        {"orientation of the print settings",
         [](S& s) {
             plat::PrintSettings settings = plat::ReadPrintSettings(s.PrintSetup);
             settings.orientation = 1;
             plat::WritePrintSettings(s.PrintSetup, settings);
         },
         false},
        {"copies of the print settings",
         [](S& s) {
             plat::PrintSettings settings = plat::ReadPrintSettings(s.PrintSetup);
             settings.copies = 2;
             plat::WritePrintSettings(s.PrintSetup, settings);
         },
         false},
        {"bytes the print settings do not use",
         [](S& s) { s.PrintSetup.bytes[plat::kPrintValueBlockSize - 1] = 1; },
         true},
        {"printer",
         [](S& s) {
             plat::PrintSettings settings = plat::ReadPrintSettings(s.PrintSetup);
             settings.SetPrinterName("Other");
             plat::WritePrintSettings(s.PrintSetup, settings);
         },
         false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        CPageLayoutStyle a{};
        ResetPageLayoutStyle(a, 1, 1, 1);
        // Both styles start with font entry 1. The rows that switch to entry 2 then change the id
        // but not the font, because the two entries hold equal records.
        a.HeaderFooter[8].Format.FontIds[0] = 1;
        a.Body.FontIds[0] = 1;
        CPageLayoutStyle b = a;
        change.apply(b);
        EXPECT_EQ(EqualPageLayoutStyle(a, b, fonts), change.stillEqual);
    }
}

// Holds two layouts that start equal and share one page-number template store. A test alters one
// of them and calls Equal, which passes the document's stores because the template text can be
// read only there.
class DocLayoutComparisonTest : public ::testing::Test {
protected:
    DocLayoutComparisonTest() {
        a.HeaderFooter[0].StoreId = test::StoreWithText(document, u"- ? -");
        b = a;
    }

    bool Equal() { return EqualDocPageLayout(a, b, fonts, document.Stores()); }

    test::TestDocument document;
    test::FakeFontRecords fonts;
    CDocPageLayout a = test::DefaultLayout();
    CDocPageLayout b;
};

TEST_F(DocLayoutComparisonTest, PageNumberTemplatesCompareByText) {
    EXPECT_TRUE(Equal());
    // A new store with the same text: the ids differ and the layouts are still equal.
    b.HeaderFooter[0].StoreId = test::StoreWithText(document, u"- ? -");
    EXPECT_TRUE(Equal());
    b.HeaderFooter[0].StoreId = test::StoreWithText(document, u"(?)");
    EXPECT_FALSE(Equal());
    // Same length as the original with one different character, where the case before also differs
    // in length.
    b.HeaderFooter[0].StoreId = test::StoreWithText(document, u"- ! -");
    EXPECT_FALSE(Equal());

    // Equal units with other character records differ too.
    b.HeaderFooter[0].StoreId = test::StoreWithText(document, u"- ? -");
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    // Makes only the unit at index 2 bold, the question mark of "- ? -". The text itself stays the
    // same.
    ASSERT_EQ(document.Store(static_cast<uint16_t>(b.HeaderFooter[0].StoreId)).SetCharAttrs(2, 1, &bold), 1);
    EXPECT_FALSE(Equal());

    // A template that names no store equals only another that names none.
    b.HeaderFooter[0].StoreId = -1;
    EXPECT_FALSE(Equal());
    a.HeaderFooter[0].StoreId = -1;
    EXPECT_TRUE(Equal());
}

TEST_F(DocLayoutComparisonTest, MainFieldsCompareExceptReservedBytes) {
    using L = CDocPageLayout;
    // The forbidden lists end at the first zero: a character at index 100, after the end, is
    // overlooked, while a zero at index 12 shortens the list and counts. Record 0 is compared
    // here, unlike in a page style.
    const std::vector<Change<L>> changes = {
        {"reserved bytes", [](L& l) { l.Reserved68[3] = 1; }, true},
        {"forbidden list after its end", [](L& l) { l.HeadForbiddenChars[100] = u'x'; }, true},
        {"forbidden list", [](L& l) { l.HeadForbiddenChars[0] = u'x'; }, false},
        {"shorter forbidden list", [](L& l) { l.TailForbiddenChars[12] = 0; }, false},
        {"PageNumberStoreId", [](L& l) { l.PageNumberStoreId = 77; }, false},
        {"body LineBreakFlag", [](L& l) { l.Body.LineBreakFlag = 0; }, true},
        {"body CharSize", [](L& l) { l.Body.CharSize = 1; }, false},
        {"record 0 margin", [](L& l) { l.HeaderFooter[0].Margin = 1; }, false},
        {"Stop2Width", [](L& l) { l.Stop2Width = 1; }, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Starts each row from a fresh copy, so that the rows stay independent.
        b = a;
        change.apply(b);
        EXPECT_EQ(Equal(), change.stillEqual);
    }
}

TEST(PageLayoutCopyTest, CopiesCarryTheStoreIdsAndNotTheReservedBytes) {
    CPageLayoutStyle source{};
    ResetPageLayoutStyle(source, 1, 1, 1);
    for (int area = 0; area < 9; ++area) source.HeaderFooter[area].StoreId = static_cast<int16_t>(20 + area);
    source.LineCount = 33;
    // The target does not start from the defaults that the source has, so the equality below comes
    // from the copy.
    CPageLayoutStyle target = test::UnsetStyle();
    CopyPageLayoutStyle(target, source);
    // The ids, 20 to 28, need a check of their own because EqualPageLayoutStyle does not look at
    // them.
    for (int area = 0; area < 9; ++area) EXPECT_EQ(target.HeaderFooter[area].StoreId, 20 + area);
    EXPECT_EQ(target.LineCount, 33);
    EXPECT_EQ(target.PrintSetup, source.PrintSetup);
    test::FakeFontRecords fonts;
    EXPECT_TRUE(EqualPageLayoutStyle(target, source, fonts));

    const CPageLayoutStyle before = source;
    // Copying a style onto itself has to leave it as it was, including the store id 24 of area 4.
    CopyPageLayoutStyle(source, source);
    EXPECT_TRUE(EqualPageLayoutStyle(source, before, fonts));
    EXPECT_EQ(source.HeaderFooter[4].StoreId, 24);

    CDocPageLayout layout = test::DefaultLayout();
    layout.Reserved68[0] = 1;
    layout.PageNumberStoreId = 5;
    CDocPageLayout copy = test::DefaultLayout();
    copy.Reserved68[0] = 2;
    CopyDocPageLayout(copy, layout);
    // The target keeps its own reserved byte, so CopyDocPageLayout differs from a plain
    // assignment, which would have brought over the 1.
    EXPECT_EQ(copy.Reserved68[0], 2);
    EXPECT_EQ(copy.PageNumberStoreId, 5);
}

}  // namespace
}  // namespace vlk
