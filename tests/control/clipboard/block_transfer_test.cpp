#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/clipboard/block_paste.h"
#include "control/clipboard/block_rows.h"
#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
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
// text's end; a line the text does not have gives no places at all.
TEST_F(BlockTransferTest, IndicesAtColumnFollowTheLines) {
    source.SetBodyText(u"12\u3042bc9\n34\u3044de9\n5");
    EXPECT_EQ(IndicesAtColumn(Root(source), 0, 0, 3, 2), (std::vector<int32_t>{2, 9, 15}));
    EXPECT_EQ(IndicesAtColumn(Root(source), 0, 1, 1, 0), (std::vector<int32_t>{7}));
    EXPECT_TRUE(IndicesAtColumn(Root(source), 0, 2, 2, 0).empty());
    EXPECT_TRUE(IndicesAtColumn(Root(source), 0, 0, -1, 0).empty());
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

// A cut removes every row's characters in one undo step; in correction mode a cut, a delete and
// the cut check are refused with -99 and nothing changes, while a copy goes on.
TEST_F(BlockTransferTest, CutRemovesRowsAndCorrectionModeRefuses) {
    source.SetBodyText(u"ab\u3042c\nde\u3044f");
    CorrectionSite site;
    Root(source).SetDocumentSite(&site);
    const CBlockRange block{0, 0, 1, 1, 4};
    EXPECT_EQ(CTransferOp(&Root(source)).CheckBlockCut(block), code::kCorrectionRange);
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestCut), code::kCorrectionRange);
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestDelete), code::kCorrectionRange);
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestCopy), code::kOk);
    EXPECT_EQ(UnitsOf(*source.Body()), u"ab\u3042c\nde\u3044f");
    Root(source).SetDocumentSite(nullptr);

    EXPECT_EQ(CTransferOp(&Root(source)).CheckBlockCut(block), code::kOk);
    source.Control().GetUndoJournal()->StoreUndoStep();
    CTransferContent content;
    ASSERT_EQ(Transfer(block, CTransferOp::kRequestCut, &content), code::kOk);
    EXPECT_EQ(content.text, u"b\u3042\ne\u3044\n");
    EXPECT_EQ(UnitsOf(*source.Body()), u"ac\ndf");
    ASSERT_EQ(source.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*source.Body()), u"ab\u3042c\nde\u3044f");
}

// A protected field in a row: the block still renders, its "PasteProperty" telling that it could
// not be cut (-92); its cut check and its cut answer -92 and the text stays.
TEST_F(BlockTransferTest, ProtectedRowRendersButIsNotCut) {
    const std::u16string body = u"ab" + test::Field(20, 0x400, u"") + u"cd";
    source.SetBodyText(body);
    const CBlockRange block{0, 0, 0, 0, 4};
    CTransferContent content;
    ASSERT_EQ(CTransferOp(&Root(source)).RenderBlock(block, content), code::kOk);
    EXPECT_EQ(content.property.editState, code::kProtected);
    EXPECT_EQ(content.text, u"abcd\n");
    EXPECT_EQ(CTransferOp(&Root(source)).CheckBlockCut(block), code::kProtected);
    EXPECT_EQ(Transfer(block, CTransferOp::kRequestCut), code::kProtected);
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

// The refusals of a block paste, before anything changes: a row that crosses ruled lines cannot
// be joined with its target line (-128), a row whose line holds a page break item rather than
// text is refused (-121); rows past the text's end take new lines and are never refused so.
TEST_F(BlockTransferTest, BlockPasteRefusals) {
    source.SetBodyText(u"abc\ndef\nghi");
    CTransferContent content;
    ASSERT_EQ(Transfer({0, 0, 2, 0, 2}, CTransferOp::kRequestCopy, &content), code::kOk);
    const std::u16string plain = u"XY\nZW";
    const std::u16string overBreak = u"XY\n" + test::Section(16) + u"\nZW";
    struct Case {
        const char* what;
        const std::u16string& body;
        size_t ruledRow;  // past the rows: none
        int32_t result;
    };
    const Case cases[] = {
        {"plain lines", plain, 9, code::kOk},
        {"ruled first row", plain, 0, code::kBlockNotJoinable},
        {"ruled row past the text", plain, 2, code::kBlockNotJoinable},
        {"a page break line", overBreak, 9, code::kBlockOverItemLine},
        {"a page break line before a ruled row", overBreak, 2, code::kBlockOverItemLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.SetBodyText(c.body);
        PlaceCaret(target, 1);
        CPasteProperty property = content.property;
        if (c.ruledRow < property.rows.size()) property.rows[c.ruledRow].crossesRules = true;
        EXPECT_EQ(CheckBlockInsert(Root(target), 0, 1, property), c.result);
        if (c.result == code::kOk) continue;
        const std::vector<uint8_t> bytes = WithProperty(content.document, EncodePasteProperty(property));
        EXPECT_EQ(PasteTransferDocument(&Root(target), bytes), c.result);
        EXPECT_EQ(UnitsOf(*target.Body()), c.body);
    }
}

// A box over a ruled-table row: its row says it crosses ruled lines, so that a paste refuses it
// (-128) rather than put the row's cells into a line of text; in correction mode even its copy
// is refused (-93), while a box over lines of text only is still copied.
TEST_F(BlockTransferTest, BoxOverARuledRow) {
    source.SetBodyText(u"one\nafter");
    ASSERT_GT(testing::InsertRuledRow(*source.Body(), 4, {{0, 8, u"ab"}, {8, 16, u"x"}}, true), 0);
    source.SetBodyText(UnitsOf(*source.Body()));
    const CBlockRange overRow{0, 0, 1, 0, 2};
    CTransferContent content;
    ASSERT_EQ(Transfer(overRow, CTransferOp::kRequestCopy, &content), code::kOk);
    ASSERT_EQ(content.property.rows.size(), 2u);
    EXPECT_FALSE(content.property.rows[0].crossesRules);
    EXPECT_TRUE(content.property.rows[1].crossesRules);
    target.SetBodyText(u"XY\nZW");
    PlaceCaret(target, 1);
    EXPECT_EQ(PasteTransferDocument(&Root(target), content.document), code::kBlockNotJoinable);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY\nZW");

    CorrectionSite site;
    Root(source).SetDocumentSite(&site);
    EXPECT_EQ(Transfer(overRow, CTransferOp::kRequestCopy), code::kCorrectionItem);
    CTransferContent rendered;
    EXPECT_EQ(CTransferOp(&Root(source)).RenderBlock(overRow, rendered), code::kCorrectionItem);
    EXPECT_EQ(Transfer({0, 0, 0, 0, 2}, CTransferOp::kRequestCopy), code::kOk);
    Root(source).SetDocumentSite(nullptr);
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

// A cut to the clipboard removes the rows once the clipboard holds the block; a refused cut
// leaves both the text and the clipboard as they were.
TEST_F(BlockTransferTest, CutToClipboardOffersBeforeRemoving) {
    const std::u16string guarded = u"ab" + test::Field(20, 0x400, u"") + u"cd";
    source.SetBodyText(guarded);
    ASSERT_EQ(CopyRangesToClipboard(Root(source), std::vector<CTransferRange>{{0, 0, 0, 2}}), code::kOk);
    EXPECT_EQ(CutBlockToClipboard(Root(source), {0, 0, 0, 0, 4}), code::kProtected);
    EXPECT_EQ(UnitsOf(*source.Body()), guarded);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(GetBlockSize(width, height));

    source.SetBodyText(u"abc\ndef");
    source.Control().GetUndoJournal()->StoreUndoStep();
    ASSERT_EQ(CutBlockToClipboard(Root(source), {0, 0, 1, 1, 2}), code::kOk);
    EXPECT_EQ(UnitsOf(*source.Body()), u"ac\ndf");
    ASSERT_TRUE(GetBlockSize(width, height));
    EXPECT_EQ(height, 2);
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    ASSERT_EQ(CClipboardCommands().Paste(Root(target)), 0);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XbY\ne");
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

}  // namespace
}  // namespace vlk
