// A line of a ruled-line table in the export walk: its cells become a stored row of character
// cells with the cell texts placed into their columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/pages/layout_manager.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"
#include "tests/control/layout/table_rows_fixture.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

TEST(TextExportTableRow, ARowOfTwoCellsBecomesCellsWithTheirTexts) {
    // Two cells of eight half positions each.
    testing::FixedEngine engine;
    ASSERT_EQ(engine.Create(), 1);
    CStoredTexts texts;
    StoredTextPass pass;
    pass.document = GetDocumentModel(engine.Control());
    pass.layout = GetLayoutManager(engine.Control());
    pass.texts = &texts;
    std::vector<uint16_t> rules(16, column_flag::kClosedBelow);
    rules[0] |= column_flag::kRuled;
    rules[8] |= column_flag::kRuled;
    engine.SetBodyText(testing::Marker(0, 8, 0, rules) + u"ab" + testing::Marker(8, 16) + u"cd" +
                       std::u16string(1, layout_code::kRowEnd) + u"\r");
    CStoredParagraphReader paragraphs(pass);
    CTextExportContext context(pass, 4, 0);
    EXPECT_EQ(context.Run(paragraphs, CTextExportContext::kAreaBody, -1), 1);
    std::vector<uint8_t> bytes(texts.Text(StoredTextWhich::kMain).length);
    bytes.resize(texts.GetTextBytes(StoredTextWhich::kMain, 0, bytes));
    const std::string stored(bytes.begin(), bytes.end());
    // The row's header says it is a row of the wide form (code 1 = 1). No grid item: four
    // empty two-column cells, each text with its trailing space in the column of its cell
    // (half positions 0 and 8: columns 0 and 4).
    EXPECT_EQ(stored, std::string("\x1F\0\x07\0\x01\x01\x01", 7) + "ab  cd  \xFE" "E\xFEI");
}

}  // namespace
}  // namespace vlk
