/*
 * Checks how a document's page layout becomes a page style, and how the nine header and footer
 * areas get and give up their text stores. The fields form converts plain values and leaves the
 * areas unset; the full form also fills the area records, which either name the layout's stores or
 * get copies of them. A copying conversion runs through the areas in order and stops at the first
 * failure, keeping the stores made until then. The last tests cover creating and releasing stores
 * without a layout, and the paper kind derived from print settings.
 */
#include <gtest/gtest.h>

#include <set>

#include "control/document/document_model.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/doc_layout_conversion.h"
#include "control/styles/print_setup.h"
#include "tests/control/styles/page_layout_test_support.h"

namespace vlk {
namespace {

// The style starts with its unset values, so a field that the conversion skips can be told from
// one it wrote.
class DocLayoutConversionTest : public ::testing::Test {
protected:
    DocLayoutConversionTest() {
        for (int area = 0; area < 9; ++area) {
            // The areas get the one-letter texts "A" to "I", so a text copied into the wrong area
            // shows up in a comparison.
            layout.HeaderFooter[area].StoreId = test::StoreWithText(document, std::u16string(1, u'A' + area));
        }
    }

    int32_t Convert(bool copyTexts) { return DocLayoutToPageStyle(layout, style, document.Stores(), copyTexts); }

    test::TestDocument document;
    CDocPageLayout layout = test::DefaultLayout();
    CPageLayoutStyle style = test::UnsetStyle();
};

TEST_F(DocLayoutConversionTest, TheStyleTakesThePageAndBodyAndLeavesTheRestUnset) {
    layout.MarginUnit = 3;
    // SpreadPrintStyle and SpreadPrint get different values to show which one the style's
    // SpreadPrint is taken from: it ends as 1, the value of SpreadPrintStyle.
    layout.SpreadPrintStyle = 1;
    layout.SpreadPrint = 0;
    layout.DoublePrint = 2;
    layout.CenterMargin = 1234;
    layout.ColumnGaps[9] = 55;
    layout.Block3CharPitch = 66;
    layout.LineCount = 41;
    layout.Body.CharSize = 400;
    layout.Body.HyphenationMargin = 77;
    // These settings belong to the layout as a whole but end up in the style's body area. The
    // sense of one is turned round: ParenOverlapOff 1 becomes ParenOverlap 0. AreaFlags347[0] is
    // likewise expected to be 1 while DocFlag4359 is 0.
    layout.JESpace = 0;
    layout.PackingMode = 5;
    layout.DocFlag4359 = 0;
    layout.ParenOverlapOff = 1;
    layout.DocFlag4880 = 2;
    layout.FootnoteArea.CharSize = 250;
    // The settings are packed in a block, so a change means reading them, editing the copy and
    // writing it back.
    plat::PrintSettings settings = plat::ReadPrintSettings(layout.PrintSetup);
    settings.SetPrinterName("Desk");
    plat::WritePrintSettings(layout.PrintSetup, settings);

    // Called directly and not through Convert, because this form takes no stores and must not
    // touch the area records.
    DocLayoutToPageStyleFields(layout, style);

    EXPECT_EQ(style.MarginUnit, 3);
    EXPECT_EQ(style.SpreadPrint, 1);
    EXPECT_EQ(style.DoublePrint, 2);
    EXPECT_EQ(style.CenterMargin, 1234);
    EXPECT_EQ(style.ColumnGaps[9], 55);
    EXPECT_EQ(style.Block3CharPitch, 66);
    EXPECT_EQ(style.LineCount, 41);
    EXPECT_EQ(style.Body.CharSize, 400);
    EXPECT_EQ(style.Body.ColumnType, 1);
    EXPECT_EQ(style.Body.HyphenationMargin, 77);
    EXPECT_EQ(style.Body.JESpace, 0);
    EXPECT_EQ(style.Body.PackingMode, 5);
    EXPECT_EQ(style.Body.ParenOverlap, 0);
    EXPECT_EQ(style.Body.AreaFlags347[0], 1);
    EXPECT_EQ(style.Body.AreaFlags347[2], 2);
    EXPECT_EQ(style.FootnoteArea.CharSize, 250);
    EXPECT_EQ(plat::ReadPrintSettings(style.PrintSetup).PrinterName(), "Desk");

    // Tab stops, fonts and character decorations stay unset, as do the fields the layout
    // does not give.
    EXPECT_EQ(style.Body.TabCount, 0xFF);
    EXPECT_EQ(style.Body.TabPositions[0], 0x7FFFFFFF);
    EXPECT_EQ(style.Body.TabWidth, 0x7FFFFFFF);
    EXPECT_EQ(style.Body.FontIds[0], -1);
    EXPECT_EQ(style.Body.UnderLine, 0xFF);
    EXPECT_EQ(style.Body.ShadowColor, 0xFFFFFFFFu);
    EXPECT_EQ(style.Body.AreaFlags347[3], 0xFF);
    EXPECT_EQ(style.PageValue20, 0x7FFFFFFF);
    EXPECT_EQ(style.BlockValue3836, 0xFFFFFFFFu);
    // The fields form leaves the decoration areas unset, without stores.
    for (const CHeaderFooterRecord& record : style.HeaderFooter) EXPECT_EQ(record.StoreId, -1);
    EXPECT_EQ(style.HeaderFooter[5].Margin, 0);
}

// The ids are copied, not the texts, so layout and style name the same stores afterwards.
// Releasing the stores through one of them would leave the other with ids that lead nowhere. The
// margin shows that the rest of the record is copied as well.
TEST_F(DocLayoutConversionTest, WithoutTextsTheStyleSharesTheLayoutStores) {
    EXPECT_EQ(Convert(false), 1);
    for (int area = 0; area < 9; ++area) EXPECT_EQ(style.HeaderFooter[area].StoreId, layout.HeaderFooter[area].StoreId);
    EXPECT_EQ(style.HeaderFooter[5].Margin, layout.HeaderFooter[5].Margin);
}

TEST_F(DocLayoutConversionTest, WithTextsEachAreaGetsItsOwnCopy) {
    // A text longer than one copy chunk, with a character record of its own.
    const std::u16string longText = test::Letters(600);
    layout.HeaderFooter[3].StoreId = test::StoreWithText(document, longText);
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    // One bold character at position 300 lies well inside the text, so its attributes must arrive
    // at the same offset and not just at the start of the copy.
    ASSERT_EQ(document.Store(static_cast<uint16_t>(layout.HeaderFooter[3].StoreId)).SetCharAttrs(300, 1, &bold), 1);

    ASSERT_EQ(Convert(true), 1);

    // Collecting the ids in a set proves that no two areas were given the same store: a repeated
    // id would make the set smaller than nine.
    std::set<int16_t> ids;
    for (int area = 0; area < 9; ++area) {
        const int16_t copy = style.HeaderFooter[area].StoreId;
        ASSERT_NE(copy, -1);
        EXPECT_NE(copy, layout.HeaderFooter[area].StoreId);
        EXPECT_EQ(test::TextOf(document, copy), test::TextOf(document, layout.HeaderFooter[area].StoreId));
        ids.insert(copy);
    }
    EXPECT_EQ(ids.size(), 9u);
    CTextAttrRecord copied;
    EXPECT_TRUE(document.Store(static_cast<uint16_t>(style.HeaderFooter[3].StoreId)).GetCharAttr(300, copied));
    EXPECT_EQ(copied, bold);
    EXPECT_EQ(style.FootnoteArea.CharSize, layout.FootnoteArea.CharSize);
}

TEST_F(DocLayoutConversionTest, AMissingLayoutStoreStopsTheConversion) {
    layout.HeaderFooter[4].StoreId = -1;
    // A footnote size other than the unset value is needed to see that the conversion stopped
    // before that area.
    layout.FootnoteArea.CharSize = 250;

    EXPECT_EQ(Convert(true), 0);

    // The stores made so far stay with the style; the later areas and the footnote area are
    // not reached.
    for (int area = 0; area <= 4; ++area) EXPECT_NE(style.HeaderFooter[area].StoreId, -1);
    EXPECT_EQ(test::TextOf(document, style.HeaderFooter[2].StoreId), u"C");
    for (int area = 5; area < 9; ++area) EXPECT_EQ(style.HeaderFooter[area].StoreId, -1);
    EXPECT_EQ(style.FootnoteArea.CharSize, 0x7FFFFFFF);
}

TEST_F(DocLayoutConversionTest, TheDocumentStateKeepsItsTopBits) {
    document.control.SetDocumentStateFlags(0x00000005);
    ASSERT_EQ(Convert(true), 1);
    // The copied texts marked the document modified; only the top two bits are put back.
    EXPECT_EQ(document.control.GetDocumentStateFlags(), 0x08000005u);
}

// Creation gives nine different stores, and release deletes them and sets the ids back to -1.
TEST(DecorationStoresTest, RecordsGetAndReleaseTheirStores) {
    test::TestDocument document;
    CHeaderFooterRecord records[9];
    UnsetHeaderFooterRecords(records);
    EXPECT_EQ(CreateHeaderFooterStores(records, document.Stores()), 1);
    std::set<int16_t> ids;
    for (const CHeaderFooterRecord& record : records) ids.insert(record.StoreId);
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(ids.count(-1), 0u);

    // A store deleted behind the record's back makes the release report a failure; every
    // record still ends without a store.
    const auto gone = static_cast<uint16_t>(records[4].StoreId);
    ASSERT_TRUE(document.Stores().DeleteStore(gone));
    // One failure does not end the release: the loops below find the stores after record 4 deleted
    // too.
    EXPECT_EQ(ReleaseHeaderFooterStores(records, document.Stores()), 0);
    for (const CHeaderFooterRecord& record : records) EXPECT_EQ(record.StoreId, -1);
    for (int16_t id : ids) {
        CTextStore* store = nullptr;
        EXPECT_FALSE(document.Stores().FindStore(static_cast<uint16_t>(id), store));
    }
    // Releasing records that hold no store is a success, so a second release does no harm.
    EXPECT_EQ(ReleaseHeaderFooterStores(records, document.Stores()), 1);
}

// Code 5 gives kind 15 and code 2 gives 12, but code 0 stays 0 instead of becoming 10.
TEST(PrintSetupTest, PaperKindIsThePaperCodePlusTen) {
    for (const auto& [code, kind] : {std::pair<uint16_t, uint16_t>{0, 0}, {5, 15}, {2, 12}}) {
        plat::PrintValueBlock block;
        ResetPrintSetup(block);
        plat::PrintSettings settings = plat::ReadPrintSettings(block);
        settings.paperCode = code;
        plat::WritePrintSettings(block, settings);
        EXPECT_EQ(PaperKindOf(block), kind) << code;
    }
}

}  // namespace
}  // namespace vlk
