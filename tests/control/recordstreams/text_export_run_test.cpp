/*
 * Runs the complete export over a body that a real engine has laid out, and compares the main
 * stored text byte by byte. The fixture takes the document and layout from the engine and gives
 * the pass a set of stored texts; Run reads paragraphs through the paragraph reader and leaves its
 * output there. Failures come back as the return value of Run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

// The export walk over the laid-out body of a document with fixed metrics.
class TextExportRun : public ::testing::Test {
protected:
    TextExportRun() {
        EXPECT_EQ(engine.Create(), 1);
        pass.document = GetDocumentModel(engine.Control());
        pass.layout = GetLayoutManager(engine.Control());
        pass.texts = &texts;
    }

    // Sized by the recorded length, then cut to the number of bytes the read returned.
    std::vector<uint8_t> MainBytes() const {
        std::vector<uint8_t> bytes(texts.Text(StoredTextWhich::kMain).length);
        bytes.resize(texts.GetTextBytes(StoredTextWhich::kMain, 0, bytes));
        return bytes;
    }

    testing::FixedEngine engine;
    CStoredTexts texts;
    StoredTextPass pass;
};

TEST_F(TextExportRun, TheBodyBecomesStoredTextLineByLine) {
    engine.SetBodyText(u"ab\ncd\r");
    CStoredParagraphReader paragraphs(pass);
    CTextExportContext context(pass, 4, 0);
    EXPECT_EQ(context.Run(paragraphs, CTextExportContext::kAreaBody, -1), 1);
    EXPECT_EQ(MainBytes(), (std::vector<uint8_t>{'a', 'b', 0xFE, 'A', 'c', 'd', 0xFE, 'I'}));
}

TEST_F(TextExportRun, ATabIsByteNineOrAnItemOfItsLaidOutWidthUnderLeaders) {
    engine.SetBodyText(u"a\tb\r");
    {
        CStoredParagraphReader paragraphs(pass);
        CTextExportContext context(pass, 4, 0);
        ASSERT_EQ(context.Run(paragraphs, CTextExportContext::kAreaBody, -1), 1);
        EXPECT_EQ(MainBytes(), (std::vector<uint8_t>{'a', '\t', 'b', 0xFE, 'I'}));
    }
    // Position 1 is the tab in "a\tb", so only that tab is reported as having leaders.
    pass.tabsHaveLeaders = [](int32_t position) { return position == 1; };
    CStoredParagraphReader paragraphs(pass);
    CTextExportContext context(pass, 4, 0);
    ASSERT_EQ(context.Run(paragraphs, CTextExportContext::kAreaBody, -1), 1);
    const std::vector<uint8_t> bytes = MainBytes();
    // The second run replaces the main text rather than adding to it: 'a', the item, 'b' and the
    // two-byte paragraph end are all there is. The item is a bare header, so its length equals the
    // header size.
    ASSERT_EQ(bytes.size(), 1 + kStoredItemHeaderSize + 3);
    StoredItemHeader item;
    ASSERT_EQ(ParseItemHeader(std::span(bytes).subspan(1), item), kStoredItemHeaderSize);
    EXPECT_EQ(item.kind, 9);
    EXPECT_EQ(item.length, kStoredItemHeaderSize);
    EXPECT_EQ(item.flags, 0x14000u);
    EXPECT_GT(item.width, 0) << "the tab's laid-out width in half-width columns";
    EXPECT_EQ(bytes[1 + kStoredItemHeaderSize], 'b');
}

TEST_F(TextExportRun, MissingTablesOrAnUnknownAreaFail) {
    engine.SetBodyText(u"ab");
    CStoredParagraphReader paragraphs(pass);
    CTextExportContext unknown(pass, 4, 0);
    EXPECT_EQ(unknown.Run(paragraphs, 2, -1), -3);
    StoredTextPass bare;
    // The paragraph reader still has the full pass, so this failure comes from the context's own
    // empty one.
    CTextExportContext withoutDocument(bare, 4, 0);
    EXPECT_EQ(withoutDocument.Run(paragraphs, CTextExportContext::kAreaBody, -1), -3);
}

}  // namespace
}  // namespace vlk
