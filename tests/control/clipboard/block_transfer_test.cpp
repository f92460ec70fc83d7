#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/clipboard/block_paste.h"
#include "control/clipboard/block_rows.h"
#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/drag_transfer.h"
#include "control/clipboard/range_data_object.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/range_dispatch_transfer.h"
#include "control/clipboard/paste_target_area.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/layout/pages/layout_keys.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/attr_block.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/control/tablerows/ruled_table_text.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

namespace code = transfer_code;

class CorrectionSite final : public IEditDocumentSite {
public:
    uint32_t StateWord() const override { return kCorrectionModeBit; }
};

std::u16string UnitsOf(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
    return units;
}

// The document's bytes with "PasteProperty" replaced.
std::vector<uint8_t> WithProperty(const std::vector<uint8_t>& document, const std::vector<uint8_t>& property) {
    plat::ComPtr<plat::IStorage> image;
    EXPECT_TRUE(plat::Succeeded(plat::OpenMemoryStorage(document, plat::STGM_READWRITE, image.Out())));
    plat::ComPtr<plat::IStream> stream;
    EXPECT_TRUE(plat::Succeeded(image->CreateStream(
        u"PasteProperty", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out())));
    uint32_t written = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Write(property.data(), static_cast<uint32_t>(property.size()), &written)));
    EXPECT_TRUE(plat::Succeeded(image->Commit(0)));
    std::vector<uint8_t> out;
    EXPECT_TRUE(plat::Succeeded(plat::SaveStorageToBytes(image.Get(), &out)));
    return out;
}

// A selected box range from (firstLine, startItem) to (lastLine, endItem), whose items are the
// characters of half-width lines.
CRangeUnit BoxUnit(int32_t firstLine, int32_t startItem, int32_t lastLine, int32_t endItem) {
    CTextPos anchor;
    anchor.Line = firstLine;
    anchor.Item = startItem;
    CTextPos extent;
    extent.Line = lastLine;
    extent.Item = endItem;
    CRangeUnit unit;
    unit.Begin(CRangeUnit::kTypeRectangle, anchor, extent);
    unit.Extend(extent);
    return unit;
}

class BlockTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(source.Create(), 1);
        ASSERT_EQ(target.Create(), 1);
    }

    static CEditPublic& Root(testing::FixedEngine& engine) { return *GetEditRoot(engine.Control()); }
    static void PlaceCaret(testing::FixedEngine& engine, int32_t index) {
        ASSERT_GE(Root(engine).GetCaret().MoveToCharIndex(index, 0, 0), 0);
        ASSERT_EQ(Root(engine).GetCaret().GetCharIndex(), index);
    }
    int32_t Transfer(const CBlockRange& range, int32_t request, CTransferContent* content = nullptr) {
        return CTransferOp(&Root(source)).TransferBlock(range, request, content);
    }

    testing::FixedEngine source;
    testing::FixedEngine target;
};

// Columns [2, 6) of three lines of half- and full-width text: every row keeps its place in the
// band (a short line becomes blanks), "PasteProperty" counts a row's width in half columns. Pasted
// at the caret's column of another text, each row goes into its own line at that column, a row
// past the text's last line gets a line of its own; undo takes the whole block back.
TEST_F(BlockTransferTest, CopiedBlockLandsColumnKept) {
    source.SetBodyText(u"12\u3042bc9\n34\u3044de9\n5");
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 0, 2, 2, 6}, CTransferOp::kRequestCopy, &content), code::kOk);
    EXPECT_EQ(UnitsOf(*source.Body()), u"12\u3042bc9\n34\u3044de9\n5");
    EXPECT_EQ(content.property.rangeType, paste_property::kRectangle);
    ASSERT_EQ(content.property.rows.size(), 3u);
    for (const CPastePropertyRow& row : content.property.rows) EXPECT_EQ(row.width, 8);
    EXPECT_EQ(content.property.rows[0].textUnits, 3);
    EXPECT_EQ(content.property.rows[1].textUnits, 3);
    EXPECT_EQ(content.property.rows[2].textUnits, 4);
    EXPECT_EQ(content.text, u"\u3042bc\n\u3044de\n\n");
    CPasteProperty read;
    ASSERT_EQ(DecodePasteProperty(EncodePasteProperty(content.property), read), code::kOk);
    EXPECT_EQ(read.rows.size(), 3u);

    target.SetBodyText(u"AB\u3046\nCDEF");
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 2);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"AB\u3042bc\u3046\nCD\u3044deEF\n    ");
    EXPECT_EQ(Root(target).GetCaret().GetCharIndex(), 2);

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"AB\u3046\nCDEF");
}

// The places of a column down several lines, found with one cursor: a short line gives its
// text's end and that end's column; a line the text does not have gives no places at all.
TEST_F(BlockTransferTest, PlacesAtColumnFollowTheLines) {
    source.SetBodyText(u"12\u3042bc9\n34\u3044de9\n5");
    EXPECT_EQ(PlacesAtColumn(Root(source), 0, 0, 3, 2),
              (std::vector<CLinePlace>{{2, 2}, {9, 2}, {15, 1}}));
    EXPECT_EQ(PlacesAtColumn(Root(source), 0, 1, 1, 0), (std::vector<CLinePlace>{{7, 0}}));
    EXPECT_TRUE(PlacesAtColumn(Root(source), 0, 2, 2, 0).empty());
    EXPECT_TRUE(PlacesAtColumn(Root(source), 0, 0, -1, 0).empty());
}

// Rows in areas of one width are accepted; a row whose line holds another number of columns than
// the first row's is refused, rows of unknown width are not compared.
TEST_F(BlockTransferTest, RowsOfOtherWidthsAreRefused) {
    const auto rowsOf = [](std::initializer_list<int32_t> widths) {
        std::vector<CBlockRow> rows;
        for (const int32_t width : widths) rows.push_back({.lineColumns = width});
        return rows;
    };
    struct Case {
        std::vector<CBlockRow> rows;
        int32_t result;
    };
    const Case cases[] = {{rowsOf({80, 80, 80}), code::kOk},
                          {rowsOf({0, 80, 0, 80}), code::kOk},
                          {rowsOf({80, 80, 60}), code::kRowsOfOtherWidths},
                          {rowsOf({0, 60, 80}), code::kRowsOfOtherWidths},
                          {{}, code::kOk}};
    for (const Case& c : cases) EXPECT_EQ(CheckRowColumns(c.rows), c.result);
    source.SetBodyText(u"abc\ndef");
    const std::vector<CBlockRow> rows = LoadBlockRows(Root(source), {0, 0, 1, 0, 2});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows[0].lineColumns, 0);
    EXPECT_EQ(rows[0].lineColumns, rows[1].lineColumns);
}

// A full-width character that the left edge cuts stays out (a blank takes its column in the
// band); one that the right edge cuts goes with its row, which then reaches past the band.
TEST_F(BlockTransferTest, EdgesCutFullWidthCharacters) {
    source.SetBodyText(u"12\u3042bc");
    struct Case {
        int32_t start, end;
        const char16_t* text;
        uint16_t units, width;
    };
    for (const Case& c : {Case{3, 5, u"b\n", 2, 4}, Case{1, 3, u"2\u3042\n", 2, 6}, Case{4, 9, u"bc\n", 5, 10}}) {
        CTransferContent content;
        ASSERT_EQ(Transfer({0, 0, 0, c.start, c.end}, CTransferOp::kRequestCopy, &content), code::kOk) << c.start;
        EXPECT_EQ(content.text, c.text) << c.start;
        ASSERT_EQ(content.property.rows.size(), 1u);
        EXPECT_EQ(content.property.rows[0].textUnits, c.units) << c.start;
        EXPECT_EQ(content.property.rows[0].width, c.width) << c.start;
    }
    EXPECT_EQ(Transfer({0, 0, 0, 3, 3}, CTransferOp::kRequestCopy), code::kEmptyRange);
}

// A delete removes every row's characters in one undo step (a box's cut is a copy and a clear,
// not a request of its own); in correction mode a delete and the cut check are refused with -99
// and nothing changes, while a copy goes on.
TEST_F(BlockTransferTest, DeleteRemovesRowsAndCorrectionModeRefuses) {
    source.SetBodyText(u"ab\u3042c\nde\u3044f");
    const CBlockRange block{0, 0, 1, 1, 4};
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestCut), code::kBadStructure);
    CorrectionSite site;
    Root(source).SetDocumentSite(&site);
    EXPECT_EQ(CTransferOp(&Root(source)).CheckBlockCut(block), code::kCorrectionRange);
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestDelete), code::kCorrectionRange);
    CTransferContent content;
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestCopy, &content), code::kOk);
    EXPECT_EQ(content.text, u"b\u3042\ne\u3044\n");
    EXPECT_EQ(UnitsOf(*source.Body()), u"ab\u3042c\nde\u3044f");
    Root(source).SetDocumentSite(nullptr);

    EXPECT_EQ(CTransferOp(&Root(source)).CheckBlockCut(block), code::kOk);
    source.Control().GetUndoJournal()->StoreUndoStep();
    ASSERT_EQ(Transfer(block, CTransferOp::kRequestDelete), code::kOk);
    EXPECT_EQ(UnitsOf(*source.Body()), u"ac\ndf");
    ASSERT_EQ(source.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*source.Body()), u"ab\u3042c\nde\u3044f");
}

// A protected field in a row: the block still renders, its "PasteProperty" telling that it could
// not be cut (-92); its cut check and its delete answer -92 and the text stays.
TEST_F(BlockTransferTest, ProtectedRowRendersButIsNotCut) {
    const std::u16string body = u"ab" + test::Field(20, 0x400, u"") + u"cd";
    source.SetBodyText(body);
    const CBlockRange block{0, 0, 0, 0, 4};
    CTransferContent content;
    ASSERT_EQ(CTransferOp(&Root(source)).RenderBlock(block, content), code::kOk);
    EXPECT_EQ(content.property.editState, code::kProtected);
    EXPECT_EQ(content.text, u"abcd\n");
    EXPECT_EQ(CTransferOp(&Root(source)).CheckBlockCut(block), code::kProtected);
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestDelete), code::kProtected);
    EXPECT_EQ(UnitsOf(*source.Body()), body);
}

// A footnote referenced in a row travels with the block: the pasted run holds a reference under
// a fresh id and the footnote's text arrives in the target's footnote text.
TEST_F(BlockTransferTest, FootnoteStaysWithItsRow) {
    source.SetBodyText(u"a" + test::FootnoteReference(1) + u"b\ncd");
    CTextStore* notes = nullptr;
    ASSERT_TRUE(Root(source).GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, notes));
    const std::u16string entry = test::FootnoteAnchor(1) + u"row note";
    const auto entryUnits = static_cast<int32_t>(entry.size());
    ASSERT_EQ(notes->InsertChars(0, entryUnits, entry.data()), entryUnits);
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 0, 1, 0, 2}, CTransferOp::kRequestCopy, &content), code::kOk);
    ASSERT_EQ(content.property.rows.size(), 2u);

    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    const std::u16string body = UnitsOf(*target.Body());
    EXPECT_EQ(body.substr(0, 2), u"Xa");
    EXPECT_NE(body.find(u"\ncd"), std::u16string::npos);
    CTextStore* targetNotes = nullptr;
    ASSERT_TRUE(Root(target).GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, targetNotes));
    EXPECT_NE(UnitsOf(*targetNotes).find(u"row note"), std::u16string::npos);
    EXPECT_NE(body.find(test::FootnoteReference(1).substr(0, 2)), std::u16string::npos);
}

// The plain text keeps a line for every row, one without characters too, first or later.
TEST_F(BlockTransferTest, PlainTextKeepsEmptyRows) {
    source.SetBodyText(u"1\nabcd\n2\nefgh");
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 0, 3, 2, 4}, CTransferOp::kRequestCopy, &content), code::kOk);
    EXPECT_EQ(content.text, u"\ncd\n\ngh\n");
    ASSERT_EQ(content.property.rows.size(), 4u);
}

// The refusals of a block paste, before anything changes, each leaving the target as it was.
// The copied rows are two columns wide; a row "from a table" says it crosses ruled lines, with
// the edge values its copy gave. Rows past the text's end take new lines and are never refused.
TEST_F(BlockTransferTest, BlockPasteRefusals) {
    source.SetBodyText(u"abc\ndef\nghi");
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 0, 2, 0, 2}, CTransferOp::kRequestCopy, &content), code::kOk);
    target.SetBodyText(u"XY");
    CEditParaCursor cursor(Root(target).GetLayoutState());
    ASSERT_NE(cursor.SelectText(0), 0);
    const int32_t lineColumns = LineColumnCount(cursor, 0);
    ASSERT_GT(lineColumns, 4);

    const std::u16string plain = u"XY\nZW";
    const std::u16string overBreak = u"XY\n" + test::Section(16) + u"\nZW";
    // Line 1 is a table row of the cells [0, 8) and [8, 16).
    target.SetBodyText(u"XYZWVUTS\nZW");
    ASSERT_GT(testing::InsertRuledRow(*target.Body(), 9, {{0, 8, u"ab"}, {8, 16, u"x"}}, true), 0);
    const std::u16string overTable = UnitsOf(*target.Body());
    // Full-width characters take two columns each.
    const int32_t fullWidthAt = lineColumns / 2 - 1;
    const std::u16string fullLine = std::u16string(static_cast<size_t>(fullWidthAt), u'\u3042') + u"\nb";
    const std::u16string nearlyFull = fullLine.substr(0, static_cast<size_t>(fullWidthAt)) + u"a\nb";
    const std::u16string fieldOpens = test::Field(65, 0, {}) + u"XY\nZW";
    const std::u16string otherField = test::Field(12, 0, {}) + u"XY\nZW";
    const auto afterField = static_cast<int32_t>(test::Field(65, 0, {}).size()) + 1;
    constexpr size_t kNone = 9;
    struct Case {
        const char* what;
        const std::u16string& body;
        int32_t caret;
        size_t tableRow;  // the row from a table (kNone: none)
        int16_t leftAdjust, rightAdjust;
        int32_t result;
    };
    const Case cases[] = {
        {"plain lines", plain, 1, kNone, 0, 0, code::kOk},
        {"a table's row into a line of text", plain, 1, 1, 0, 0, code::kOk},
        {"a table's row past the text", plain, 1, 2, 0, 0, code::kOk},
        {"a page break line", overBreak, 1, kNone, 0, 0, code::kBlockOverItemLine},
        {"a page break line before a table's row", overBreak, 1, 2, 0, 0, code::kBlockOverItemLine},
        {"text inside a cell", overTable, 1, kNone, 0, 0, code::kOk},
        {"text across a cell border", overTable, 7, kNone, 0, 0, code::kBlockSplitsCell},
        {"text ending on a cell border", overTable, 6, kNone, 0, 0, code::kOk},
        {"a table's row into a line a field opens", fieldOpens, afterField, 0, 0, 0, code::kBlockCutsField},
        {"a row of text into a line a field opens", fieldOpens, afterField, kNone, 0, 0, code::kOk},
        {"a table's row into a line another field opens", otherField, afterField, 0, 0, 0, code::kOk},
        {"a left rule off the line's start", plain, 0, 0, -2, 0, code::kRuledRowAtEdge},
        {"a left rule on the line", plain, 0, 0, -1, 0, code::kOk},
        {"a right rule off the line's end", fullLine, fullWidthAt, 0, 0, 1, code::kRuledRowAtEdge},
        {"a right rule on the line", fullLine, fullWidthAt, 0, 0, 0, code::kOk},
        {"a block up to the line's end", fullLine, fullWidthAt, kNone, 0, 0, code::kOk},
        {"a block past the line's end", nearlyFull, fullWidthAt + 1, kNone, 0, 0, code::kBlockDoesNotFit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.SetBodyText(c.body);
        PlaceCaret(target, c.caret);
        CPasteProperty property = content.property;
        if (c.tableRow < property.rows.size()) {
            CPastePropertyRow& row = property.rows[c.tableRow];
            row = {row.width, row.textUnits, true, c.rightAdjust, c.leftAdjust, 0, 1, 1};
        }
        EXPECT_EQ(CheckBlockInsert(Root(target), 0, c.caret, property), c.result);
        const std::vector<uint8_t> bytes = WithProperty(content.document, EncodePasteProperty(property));
        EXPECT_EQ(PasteTransferDocument(&Root(target), bytes), c.result);
        if (c.result != code::kOk) { EXPECT_EQ(UnitsOf(*target.Body()), c.body); }
    }

    // Rows that claim a frame their runs do not anchor are damaged data: the block is refused as
    // a whole.
    target.SetBodyText(plain);
    PlaceCaret(target, 1);
    CPasteProperty withFrame = content.property;
    withFrame.rows[1].frameCount = 1;
    withFrame.rowFrames = {7};
    EXPECT_EQ(PasteTransferDocument(&Root(target), WithProperty(content.document, EncodePasteProperty(withFrame))),
              code::kBadData);
    EXPECT_EQ(UnitsOf(*target.Body()), plain);
}

// A table's row goes into a line of text: the line is padded with blanks up to the caret's
// column first, and the row's cell items stay out, so that no cells enter the line; the
// undo takes blanks and row back together. A row of text is never padded. In correction mode a
// box over the table's row is not even copied (-93), while a box over lines of text still is.
TEST_F(BlockTransferTest, TableRowGoesIntoTextPadded) {
    source.SetBodyText(u"one\nafter");
    ASSERT_GT(testing::InsertRuledRow(*source.Body(), 4, {{0, 8, u"ab"}, {8, 16, u"x"}}, true), 0);
    source.SetBodyText(UnitsOf(*source.Body()));
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 0, 1, 0, 2}, CTransferOp::kRequestCopy, &content), code::kOk);
    ASSERT_EQ(content.property.rows.size(), 2u);
    EXPECT_FALSE(content.property.rows[0].crossesRules);
    EXPECT_TRUE(content.property.rows[1].crossesRules);

    target.SetBodyText(u"XYZ\nW\nV");
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 3);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    // The band ends before the second cell's "x".
    EXPECT_EQ(UnitsOf(*target.Body()), u"XYZon\nW  ab\nV");
    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XYZ\nW\nV");

    CorrectionSite site;
    Root(source).SetDocumentSite(&site);
    EXPECT_EQ(Transfer({0, 0, 1, 0, 2}, CTransferOp::kRequestCopy), code::kCorrectionItem);
    CTransferContent rendered;
    EXPECT_EQ(CTransferOp(&Root(source)).RenderBlock({0, 0, 1, 0, 2}, rendered), code::kCorrectionItem);
    EXPECT_EQ(Transfer({0, 0, 0, 0, 2}, CTransferOp::kRequestCopy), code::kOk);
    Root(source).SetDocumentSite(nullptr);
}

// A table's row onto a table row goes cell by cell: from the cell at the caret's column, each
// copied cell's text replaces its cell's text, the target keeping its own cells and grid; one undo
// takes it back. A target row with fewer cells from there is refused with -128 and stays as it
// was. A band inside one cell brings that cell's text alone, into the caret's cell.
TEST_F(BlockTransferTest, TableRowOntoTableRowCellByCell) {
    const auto rowText = [&](testing::FixedEngine& engine, const std::u16string& before,
                             const std::vector<testing::RuledCell>& cells, std::vector<int32_t>* starts = nullptr) {
        engine.SetBodyText(before);
        EXPECT_GT(testing::InsertRuledRow(*engine.Body(), static_cast<int32_t>(before.size()), cells, true, starts), 0);
        const std::u16string units = UnitsOf(*engine.Body());
        engine.SetBodyText(units);
        return units;
    };
    rowText(source, u"one\n", {{0, 8, u"ab"}, {8, 16, u"x"}});
    // The band from the row's start to its end (before the row's end code).
    int32_t rowLine = -1;
    const int32_t rowEnd = ColumnOfIndex(Root(source), 0, source.Body()->GetCount() - 2, rowLine);
    ASSERT_EQ(rowLine, 1);
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 1, 1, 0, rowEnd}, CTransferOp::kRequestCopy, &content), code::kOk);
    ASSERT_EQ(content.property.rows.size(), 1u);
    ASSERT_TRUE(content.property.rows[0].crossesRules);

    std::vector<int32_t> starts;
    const std::u16string before = rowText(target, u"XY\n", {{0, 8, u"pq"}, {8, 16, u"rs"}}, &starts);
    const std::u16string expected = rowText(target, u"XY\n", {{0, 8, u"ab"}, {8, 16, u"x"}});
    target.SetBodyText(before);
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, starts[0]);
    EXPECT_EQ(CheckBlockInsert(Root(target), 0, starts[0], content.property), code::kOk);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), expected);
    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), before);

    std::vector<int32_t> oneCell;
    const std::u16string narrow = rowText(target, u"XY\n", {{0, 16, u"pq"}}, &oneCell);
    PlaceCaret(target, oneCell[0]);
    EXPECT_EQ(PasteTransferDocument(&Root(target), content.document), code::kBlockNotJoinable);
    EXPECT_EQ(UnitsOf(*target.Body()), narrow);

    // A band inside one cell brings no cell item: its text goes into the caret's cell alone.
    source.SetBodyText(u"abc");
    CTransferContent part;
    ASSERT_EQ(Transfer({0, 0, 0, 0, 2}, CTransferOp::kRequestCopy, &part), code::kOk);
    CPasteProperty property = part.property;
    property.rows[0].crossesRules = true;
    const std::u16string partExpected = rowText(target, u"XY\n", {{0, 8, u"pq"}, {8, 16, u"ab"}});
    target.SetBodyText(before);
    PlaceCaret(target, starts[1]);
    EXPECT_EQ(PasteTransferDocument(&Root(target), WithProperty(part.document, EncodePasteProperty(property))),
              code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), partExpected);
}

// A cell's item takes no column: a band brings the cells that begin at its start edge with their
// items, an empty one too, and leaves out those that begin at its end edge. Two rows, the second
// with an empty first cell, copied from the rows' start over two columns: onto two table rows
// every copied cell lands in the cell of its own column, and the target's cells that begin at the
// band's end keep their texts.
TEST_F(BlockTransferTest, BandEdgesTakeTheCellsThatBeginThere) {
    const auto twoRows = [&](testing::FixedEngine& engine, const std::vector<testing::RuledCell>& first,
                             const std::vector<testing::RuledCell>& second, std::vector<int32_t>* starts = nullptr) {
        engine.SetBodyText(u"one\n");
        EXPECT_GT(testing::InsertRuledRow(*engine.Body(), 4, first, true, starts), 0);
        EXPECT_GT(testing::InsertRuledRow(*engine.Body(), engine.Body()->GetCount() - 1, second, true), 0);
        const std::u16string units = UnitsOf(*engine.Body());
        engine.SetBodyText(units);
        return units;
    };
    twoRows(source, {{0, 8, u"ab"}, {8, 16, u"x"}}, {{0, 8, u""}, {8, 16, u"cd"}});
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 1, 2, 0, 2}, CTransferOp::kRequestCopy, &content), code::kOk);
    ASSERT_EQ(content.property.rows.size(), 2u);
    EXPECT_EQ(content.text, u"ab\ncd\n");

    std::vector<int32_t> starts;
    const std::u16string before =
        twoRows(target, {{0, 8, u"pq"}, {8, 16, u"rs"}}, {{0, 8, u"tu"}, {8, 16, u"vw"}}, &starts);
    const std::u16string expected = twoRows(target, {{0, 8, u"ab"}, {8, 16, u"rs"}}, {{0, 8, u""}, {8, 16, u"cd"}});
    target.SetBodyText(before);
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, starts[0]);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), expected);
    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), before);

    // A band that begins where a row's text ends holds the empty cells that begin there: they
    // empty the target's cells from the caret's on, the band's blanks going into the last.
    const auto oneRow = [&](testing::FixedEngine& engine, const std::vector<testing::RuledCell>& cells,
                            std::vector<int32_t>* starts = nullptr) {
        engine.SetBodyText(u"one\n");
        EXPECT_GT(testing::InsertRuledRow(*engine.Body(), 4, cells, true, starts), 0);
        const std::u16string units = UnitsOf(*engine.Body());
        engine.SetBodyText(units);
        return units;
    };
    oneRow(source, {{0, 8, u"ab"}, {8, 16, u""}, {16, 24, u""}});
    CTransferContent tail;
    ASSERT_EQ(Transfer({0, 1, 1, 2, 4}, CTransferOp::kRequestCopy, &tail), code::kOk);
    std::vector<int32_t> cellStarts;
    const std::u16string full = oneRow(target, {{0, 8, u"pq"}, {8, 16, u"rs"}, {16, 24, u"tu"}}, &cellStarts);
    const std::u16string emptied = oneRow(target, {{0, 8, u"pq"}, {8, 16, u""}, {16, 24, u"  "}});
    target.SetBodyText(full);
    PlaceCaret(target, cellStarts[1]);
    ASSERT_EQ(PasteTransferDocument(&Root(target), tail.document), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), emptied);
}

// A copy in line units over a table row says so in "PasteProperty": the doubled columns of the
// source's lines and of the widest row grid copied; a copy of lines of text says nothing.
TEST_F(BlockTransferTest, LineUnitCopyMeasuresItsTables) {
    source.SetBodyText(u"one\n");
    ASSERT_GT(testing::InsertRuledRow(*source.Body(), 4, {{0, 8, u"ab"}, {8, 12, u"x"}}, true), 0);
    source.SetBodyText(UnitsOf(*source.Body()) + u"\nafter");
    CEditParaCursor cursor(Root(source).GetLayoutState());
    ASSERT_NE(cursor.SelectText(0), 0);
    const int32_t end = source.Body()->GetCount() - 1;
    CTransferContent content;
    ASSERT_EQ(CTransferOp(&Root(source)).TransferRange({2, 0, 0, end}, CTransferOp::kRequestCopy, &content),
              code::kOk);
    EXPECT_TRUE(content.property.tableInLines);
    EXPECT_EQ(content.property.lineMeasure, 2 * LineColumnCount(cursor, 1));
    EXPECT_EQ(content.property.columnMeasure, 2 * 12);
    CPasteProperty read;
    ASSERT_EQ(ReadTransferProperty(content.document, read), code::kOk);
    EXPECT_TRUE(read.tableInLines);
    EXPECT_EQ(read.columnMeasure, 24);

    CTransferContent lines;
    ASSERT_EQ(CTransferOp(&Root(source)).TransferRange({2, 0, 0, 4}, CTransferOp::kRequestCopy, &lines), code::kOk);
    EXPECT_FALSE(lines.property.tableInLines);
    EXPECT_EQ(lines.property.lineMeasure, 0);
    EXPECT_EQ(lines.property.columnMeasure, 0);
}

// The column text of a run's opening attribute block is taken out: the block goes with it when
// nothing else is left in it, and stays with its other entries otherwise; a run without a block,
// or a block without column text, stays as it was.
TEST_F(BlockTransferTest, JoinAttributeBlocksDropsColumnText) {
    const std::u16string grid = {1, 0, 0, 0, 3, 0};
    const auto runOf = [&](bool withGrid, bool withOther) {
        CTemporaryText scratch(*Root(target).GetTextStores());
        CTextStore& store = *scratch.Store();
        EXPECT_EQ(store.InsertChars(0, 2, u"ab"), 2);
        CAttrBlock block(&store);
        int32_t length = 0;
        int32_t delta = 0;
        EXPECT_EQ(block.Create(0, length), 1);
        if (withGrid) {
            EXPECT_EQ(block.SetValue(kLineGridItemKey, static_cast<int32_t>(grid.size()), grid.data(), delta), 1);
        }
        if (withOther) { EXPECT_EQ(block.SetValue(7, 1, u"\x5", delta), 1); }
        CTransferUnits run;
        const int32_t n = store.GetCount() - 1;
        run.units.resize(static_cast<size_t>(n));
        run.records.resize(static_cast<size_t>(n));
        EXPECT_EQ(store.GetCharsAndAttrs(0, n, run.units.data(), run.records.data()), n);
        return run;
    };
    CDocTextStores& stores = *Root(target).GetTextStores();

    CTransferUnits alone = runOf(true, false);
    const auto aloneSize = static_cast<int32_t>(alone.units.size());
    EXPECT_EQ(JoinAttributeBlocks(stores, alone), 2 - aloneSize);
    EXPECT_EQ(alone.units, u"ab");
    EXPECT_EQ(alone.records.size(), 2u);

    CTransferUnits withOther = runOf(true, true);
    const CTransferUnits expected = runOf(false, true);
    EXPECT_EQ(JoinAttributeBlocks(stores, withOther),
              static_cast<int32_t>(expected.units.size()) - static_cast<int32_t>(runOf(true, true).units.size()));
    EXPECT_EQ(withOther.units, expected.units);

    CTransferUnits noGrid = runOf(false, true);
    EXPECT_EQ(JoinAttributeBlocks(stores, noGrid), 0);
    EXPECT_EQ(noGrid.units, expected.units);
    CTransferUnits text{u"ab", std::vector<CTextAttrRecord>(2)};
    EXPECT_EQ(JoinAttributeBlocks(stores, text), 0);
    EXPECT_EQ(text.units, u"ab");
}

// A ruled-line table in line units whose lines are longer than the caret's line, by both of its
// measures, is refused; a table that one measure says fits goes in.
TEST_F(BlockTransferTest, LineUnitTableWiderThanTheLine) {
    source.SetBodyText(u"abc\ndef");
    CTransferContent content;
    ASSERT_EQ(CTransferOp(&Root(source)).TransferRange({0, 0, 0, 4}, CTransferOp::kRequestCopy, &content),
              code::kOk);
    target.SetBodyText(u"XY");
    CEditParaCursor cursor(Root(target).GetLayoutState());
    ASSERT_NE(cursor.SelectText(0), 0);
    const auto doubled = static_cast<uint16_t>(2 * LineColumnCount(cursor, 0));
    ASSERT_GT(doubled, 0);
    struct Case {
        bool table;
        uint16_t lineMeasure, columnMeasure;
        int32_t result;
    };
    const Case cases[] = {
        {true, static_cast<uint16_t>(doubled + 2), static_cast<uint16_t>(doubled + 2), code::kTableTooWide},
        {true, static_cast<uint16_t>(doubled + 2), doubled, code::kOk},
        {true, doubled, doubled, code::kOk},
        {false, static_cast<uint16_t>(doubled + 2), static_cast<uint16_t>(doubled + 2), code::kOk},
    };
    for (const Case& c : cases) {
        target.SetBodyText(u"XY");
        PlaceCaret(target, 1);
        CPasteProperty property = content.property;
        property.rangeType = 2;
        property.tableInLines = c.table;
        property.lineMeasure = c.lineMeasure;
        property.columnMeasure = c.columnMeasure;
        const std::vector<uint8_t> bytes = WithProperty(content.document, EncodePasteProperty(property));
        EXPECT_EQ(PasteTransferDocument(&Root(target), bytes), c.result) << c.lineMeasure << " " << c.columnMeasure;
        if (c.result != code::kOk) { EXPECT_EQ(UnitsOf(*target.Body()), u"XY"); }
    }
}

// The size of the block on the clipboard, read without pasting it: the widest row in half columns
// and the number of rows; none when the clipboard holds text only.
TEST_F(BlockTransferTest, BlockSizeOnClipboard) {
    source.SetBodyText(u"abc\nd\u3042f\nghi");
    ASSERT_EQ(CopyBlockToClipboard(Root(source), {0, 0, 2, 1, 4}), code::kOk);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(GetBlockSize(width, height));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 3);

    ASSERT_EQ(CopyRangesToClipboard(Root(source), std::vector<CTransferRange>{{0, 0, 0, 2}}), code::kOk);
    width = height = -1;
    EXPECT_FALSE(GetBlockSize(width, height));
    EXPECT_EQ(width, -1);
}

// A box's cut puts the block on the clipboard and leaves the box's place blank: every row's
// characters become blanks of their widths (a full-width character two), the lines keep their
// length, the caret stands at the box's start, and one undo brings the characters back. A refused
// cut leaves both the text and the clipboard as they were.
TEST_F(BlockTransferTest, CutToClipboardLeavesTheBoxBlank) {
    const std::u16string guarded = u"ab" + test::Field(20, 0x400, u"") + u"cd";
    source.SetBodyText(guarded);
    ASSERT_EQ(CopyRangesToClipboard(Root(source), std::vector<CTransferRange>{{0, 0, 0, 2}}), code::kOk);
    EXPECT_EQ(TransferUnit(Root(source), BoxUnit(0, 0, 0, 4), CTransferOp::kRequestCut), code::kProtected);
    EXPECT_EQ(UnitsOf(*source.Body()), guarded);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(GetBlockSize(width, height));

    const std::u16string text = u"ab\u3042c\nde\u3044f";
    source.SetBodyText(text);
    CUndoJournal& journal = *source.Control().GetUndoJournal();
    journal.StoreUndoStep();
    const int32_t steps = journal.GetChangedStepCount();
    ASSERT_EQ(TransferUnit(Root(source), BoxUnit(0, 1, 1, 3), CTransferOp::kRequestCut), code::kOk);
    EXPECT_EQ(UnitsOf(*source.Body()), u"a   c\nd   f");
    EXPECT_EQ(Root(source).GetCaret().GetCharIndex(), 1);
    EXPECT_EQ(journal.GetChangedStepCount(), steps + 1);
    ASSERT_TRUE(GetBlockSize(width, height));
    EXPECT_EQ(height, 2);
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    ASSERT_EQ(CClipboardCommands().Paste(Root(target)), 0);
    EXPECT_EQ(UnitsOf(*target.Body()), u"Xb\u3042Y\ne\u3044");
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(UnitsOf(*source.Body()), text);
}

// A box dragged within its control: its data object carries the block; the move checks the block
// at the drop point, clears the box (blanks of its rows' widths) and pastes the block there, in
// one undo step. A drop point that refuses the block, before or after the clear, and a box that
// could not be cut leave the box and the text as they were.
TEST_F(BlockTransferTest, BoxMovedByDragClearsThenPastes) {
    const std::u16string text = u"12abc9\n34dec9\nxxxxxxxx\nyyyyyyyy";
    source.SetBodyText(text);
    const CRangeUnit box = BoxUnit(0, 1, 1, 4);
    int32_t status = 0;
    const plat::ComPtr<plat::IDataObject> data = MakeRangeDataObject(Root(source), box, status);
    ASSERT_EQ(status, code::kOk);
    ASSERT_TRUE(IsDroppedBlock(data.Get()));
    ASSERT_TRUE(CanPasteDroppedData(data.Get()));

    CUndoJournal& journal = *source.Control().GetUndoJournal();
    journal.StoreUndoStep();
    PlaceCaret(source, 18);
    int32_t placed = 0;
    const auto placeAtDrop = [&] {
        ++placed;
        PlaceCaret(source, 18);
        return true;
    };
    {
        CUndoStepGroup drop(&journal);  // as the drop's own step
        ASSERT_EQ(DropBlocks(Root(source), data.Get(), box, placeAtDrop), code::kOk);
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(UnitsOf(*source.Body()), u"1   c9\n3   c9\nxxxx2abxxxx\nyyyy4deyyyy");
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(UnitsOf(*source.Body()), text);

    // A block refused where the caret is put back after the clear takes the clear back with it.
    const std::u16string beforeBreak = text + u"\n" + test::Section(16) + u"\nzz";
    source.SetBodyText(beforeBreak);
    PlaceCaret(source, 18);
    {
        CUndoStepGroup drop(&journal);
        EXPECT_EQ(DropBlocks(Root(source), data.Get(), box, [&] {
                      PlaceCaret(source, 27);
                      return true;
                  }),
                  code::kBlockOverItemLine);
    }
    EXPECT_EQ(UnitsOf(*source.Body()), beforeBreak);

    // Dropped on "xx", the block's second row would go onto the page break's line.
    const std::u16string overBreak = u"12abc9\nxx\n" + test::Section(16) + u"\nxx";
    source.SetBodyText(overBreak);
    PlaceCaret(source, 8);
    EXPECT_EQ(DropBlocks(Root(source), data.Get(), box, placeAtDrop), code::kBlockOverItemLine);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(UnitsOf(*source.Body()), overBreak);

    // Rendered in correction mode, where a box is not cut, the block is copied but not moved.
    source.SetBodyText(text);
    CorrectionSite site;
    Root(source).SetDocumentSite(&site);
    const plat::ComPtr<plat::IDataObject> uncut = MakeRangeDataObject(Root(source), box, status);
    ASSERT_EQ(status, code::kOk);
    PlaceCaret(source, 18);
    EXPECT_EQ(DropBlocks(Root(source), uncut.Get(), box, placeAtDrop), code::kCorrectionRange);
    EXPECT_EQ(UnitsOf(*source.Body()), text);
    Root(source).SetDocumentSite(nullptr);
    // Dropped on another control, such a block goes in as a copy and is refused as a move.
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    EXPECT_EQ(PasteDroppedData(Root(target), uncut.Get(), true), code::kCorrectionRange);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");
    EXPECT_EQ(PasteDroppedData(Root(target), uncut.Get(), false), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"X2abY\n4de");
}

// Row lengths in "PasteProperty" are checked against the text they cut: lengths that do not add
// up to it refuse the paste with -2 and the target stays as it was.
TEST_F(BlockTransferTest, BadRowSizesAreRefused) {
    source.SetBodyText(u"abc\ndef");
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 0, 1, 0, 2}, CTransferOp::kRequestCopy, &content), code::kOk);
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);

    struct Case {
        const char* what;
        std::vector<uint16_t> units;
    };
    for (const Case& c : {Case{"longer", {2, 3}}, Case{"shorter", {1, 2}},
                          Case{"past the text", {0xFFFF, 0}}}) {
        CPasteProperty property = content.property;
        property.rows.resize(c.units.size());
        for (size_t i = 0; i < c.units.size(); ++i) property.rows[i].textUnits = c.units[i];
        const std::vector<uint8_t> bytes = WithProperty(content.document, EncodePasteProperty(property));
        EXPECT_EQ(PasteTransferDocument(&Root(target), bytes), code::kBadData) << c.what;
        EXPECT_EQ(UnitsOf(*target.Body()), u"XY") << c.what;
    }
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XabY\nde");
}

// What the place's area refuses, in order: frames of type 1 into a header or footer (-113),
// ruled-line tables into a header or footer or a chained frame's text (-118), rows carrying
// frames into a header or footer (-126); the body, a footnote and a frame of its own take all.
TEST(PasteTargetAreaTest, AreaRefusals) {
    CPasteProperty plain;
    CPasteProperty tableRow;
    tableRow.rangeType = paste_property::kRectangle;
    tableRow.rows.push_back({});
    tableRow.rows[0].crossesRules = true;
    CPasteProperty tableLines;
    tableLines.rangeType = 2;
    tableLines.tableInLines = true;
    CPasteProperty tablesCopied;
    tablesCopied.tablesCopied = true;
    CPasteProperty rowFrames;
    rowFrames.rangeType = paste_property::kRectangle;
    rowFrames.rows.push_back({});
    rowFrames.rows[0].frameCount = 1;
    rowFrames.rowFrames = {3};
    CPasteProperty type1Frames;
    type1Frames.type1Frames = true;
    CPasteProperty everything = rowFrames;
    everything.rows[0].crossesRules = true;
    everything.type1Frames = true;

    const CPasteTargetArea body{layout_kind::kBody, false};
    const CPasteTargetArea footnote{layout_kind::kFootnote, false};
    const CPasteTargetArea header{layout_kind::kHeaderFooter, false};
    const CPasteTargetArea ownFrame{layout_kind::kLayoutBoxFrame, false};
    const CPasteTargetArea chainedFrame{layout_kind::kLayoutBoxFrame, true};
    struct Case {
        const char* what;
        const CPasteProperty& property;
        const CPasteTargetArea& area;
        int32_t result;
    };
    const Case cases[] = {
        {"text into a header", plain, header, code::kOk},
        {"text into a chained frame", plain, chainedFrame, code::kOk},
        {"a table's row into the body", tableRow, body, code::kOk},
        {"a table's row into a footnote", tableRow, footnote, code::kOk},
        {"a table's row into a header", tableRow, header, code::kTableIntoArea},
        {"a table's row into a frame of its own", tableRow, ownFrame, code::kOk},
        {"a table's row into a chained frame", tableRow, chainedFrame, code::kTableIntoArea},
        {"table lines into a header", tableLines, header, code::kTableIntoArea},
        {"table lines into a chained frame", tableLines, chainedFrame, code::kTableIntoArea},
        {"copied tables into a chained frame", tablesCopied, chainedFrame, code::kTableIntoArea},
        {"rows with frames into a header", rowFrames, header, code::kRowFramesIntoHeader},
        {"rows with frames into the body", rowFrames, body, code::kOk},
        {"rows with frames into a chained frame", rowFrames, chainedFrame, code::kOk},
        {"frames of type 1 into a header", type1Frames, header, code::kFramesIntoHeader},
        {"frames of type 1 into a frame", type1Frames, ownFrame, code::kOk},
        {"all at once into a header", everything, header, code::kFramesIntoHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckPasteTargetArea(c.property, c.area), c.result);
    }
    CPasteProperty tableWithFrames = rowFrames;
    tableWithFrames.rows[0].crossesRules = true;
    EXPECT_EQ(CheckPasteTargetArea(tableWithFrames, header), code::kTableIntoArea);
}

}  // namespace
}  // namespace vlk
