// A ruled-line table drawn as a regular form travels with the body text through a version-5/6
// storage into another document: the same text and the same ruled lines on every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/code32_item.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_operator.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk {
namespace {

using document_test::FiledDocument;

// Values for the format argument of the save and the load; the table tests use the same number for
// both.
constexpr int32_t kTableStreamsV5 = 3;
constexpr int32_t kTableStreamsV6 = 4;
constexpr int32_t kTableFormWithHeaderRow = 3;

// Lays the whole document out afresh, so the line table matches the current text. It has to run
// after an edit and before lines are read or a table is drawn at a line number. The view state is
// brought in step only where the document has an edit root.
CALayoutManager& LaidOut(FiledDocument& document) {
    CALayoutManager* manager = GetDocumentModel(*document.GetControl())->GetLayoutManager();
    EXPECT_EQ(manager->ResetLayout(0), 1);
    EXPECT_EQ(manager->LayoutAll(), 1);
    if (CEditPublic* root = GetEditRoot(*document.GetControl())) root->SyncViewState();
    return *manager;
}

// The shown line flags of each table row of the body, row by row (a row without a grid item
// is empty).
std::vector<std::vector<uint16_t>> RowLines(FiledDocument& document) {
    CALayoutManager& manager = LaidOut(document);
    CTextStore* body = nullptr;
    EXPECT_TRUE(GetDocumentModel(*document.GetControl())->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    std::vector<std::vector<uint16_t>> rows;
    CALineTable& lines = manager.GetMainArea()->Table();
    for (int32_t n = 0; n < lines.LineCount(); ++n) {
        const CALayoutLine* line = lines.GetLine(n);
        // Only lines with cells are table rows; ordinary text lines add nothing to the result.
        if (line == nullptr || line->Cells == nullptr) continue;
        std::vector<uint16_t> flags;
        const int32_t entries = CKeisenLineGrid::ItemCountAt(*body, line->StartPos());
        CKeisenLineGrid grid;
        // The grid is sized before it is loaded, and the conditions stop at the first failure,
        // leaving the row's flags empty.
        if (entries > 0 && grid.Resize(entries) != 0 && grid.LoadFromStore(*body, line->StartPos()) != 0) {
            // Bits outside kLineBits are dropped, so two rows compare equal when their ruled lines
            // do, whatever else their flags hold.
            for (const uint16_t f : grid.Flags()) flags.push_back(f & keisen_flag::kLineBits);
        }
        // A row without flags is added too, which keeps the indexes of two documents in step: if
        // row 1 has no grid item, the next row is still number 2.
        rows.push_back(flags);
    }
    return rows;
}

TEST(RecordStreamTableTest, ARegularFormComesBackWithItsRuledLines) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    document.InsertIntoBody(u"表の前\n\n\n\n\n\n");
    // The drawing position is a line number, so the lines have to exist before the operator is
    // used.
    LaidOut(document);
    CKeisenOperator keisen(*document.GetControl());
    CTextPos below;
    below.Line = 0;
    ASSERT_EQ(keisen.DrawRegularForm(kTableFormWithHeaderRow, 4, 3, 0, below), 1) << keisen.GetLastError();
    const std::vector<std::vector<uint16_t>> drawn = RowLines(document);
    // Without a lower bound, two documents with no table rows at all would compare equal.
    ASSERT_GE(drawn.size(), 3u);
    const std::u16string drawnText = document.BodyText();

    for (const int32_t format : {kTableStreamsV5, kTableStreamsV6}) {
        SCOPED_TRACE(format);
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
        ASSERT_EQ(GetDocumentModel(*document.GetControl())->SaveToStorage(storage.Get(), format, 0), engine_result::kOk);

        FiledDocument target;
        // The target starts with text of its own, so the load is tried on a body that is not
        // empty.
        target.InsertIntoBody(u"replaced");
        ASSERT_EQ(GetDocumentModel(*target.GetControl())->LoadFromStorage(storage.Get(), format, 0), engine_result::kOk);
        const std::u16string loadedText = target.BodyText();
        EXPECT_NE(loadedText.find(u"表の前"), std::u16string::npos);
        // The same paragraphs: the table ends without a paragraph of its own.
        EXPECT_EQ(std::count(loadedText.begin(), loadedText.end(), u'\n'),
                  std::count(drawnText.begin(), drawnText.end(), u'\n'));
        // Compares what follows the last 0x0E unit, so that "ab", 0x0E, "cd" would give "cd". If a
        // text had no such unit, npos + 1 would wrap to 0 and its whole text would be compared.
        EXPECT_EQ(loadedText.substr(loadedText.rfind(u'\x0e') + 1), drawnText.substr(drawnText.rfind(u'\x0e') + 1));
        const std::vector<std::vector<uint16_t>> loaded = RowLines(target);
        // Equal sizes are required first because the loop indexes both lists by the rows drawn.
        ASSERT_EQ(loaded.size(), drawn.size());
        for (size_t row = 0; row < drawn.size(); ++row) {
            EXPECT_EQ(loaded[row], drawn[row]) << "row " << row;
        }
    }
}

// Columns in force before a regular form: the rows are stored without columns, so the text
// after them comes back in one column, through a column reset of its own ahead of it.
TEST(RecordStreamTableTest, TextAfterATableInColumnsGoesBackToOneColumn) {
    document_test::FixedDocumentEnvironment environment;
    FiledDocument document;
    document.InsertIntoBody(u"\n\n\n\n\n\n");
    CTextStore* body = nullptr;
    ASSERT_TRUE(GetDocumentModel(*document.GetControl())->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    CCode32Item columns(body);
    int32_t length = 0;
    // The item goes in at position 0, ahead of all the text, so the columns are already in force
    // where the table is drawn.
    ASSERT_NE(columns.Insert(0, 0, 2, 0, nullptr, 0, length), 0);
    // Laid out only after the column item is in, so that the line number given below counts lines
    // of the text in columns.
    LaidOut(document);
    CKeisenOperator keisen(*document.GetControl());
    CTextPos below;
    below.Line = 1;
    ASSERT_EQ(keisen.DrawRegularForm(kTableFormWithHeaderRow, 4, 3, 0, below), 1) << keisen.GetLastError();

    plat::ComPtr<plat::IStorage> storage;
    ASSERT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    ASSERT_EQ(GetDocumentModel(*document.GetControl())->SaveToStorage(storage.Get(), kTableStreamsV6, 0), engine_result::kOk);
    FiledDocument target;
    ASSERT_EQ(GetDocumentModel(*target.GetControl())->LoadFromStorage(storage.Get(), kTableStreamsV6, 0), engine_result::kOk);
    const std::u16string loadedText = target.BodyText();
    // Stops the test if no row unit is found, since the substring below would then start at 0 and
    // take in the whole text.
    ASSERT_NE(loadedText.rfind(u'\x0e'), std::u16string::npos) << "the rows came back";
    const std::u16string afterRows = loadedText.substr(loadedText.rfind(u'\x0e') + 1);
    // Only the first six units are compared, so the column reset has to stand directly after the
    // last row, with no text between; what follows it is left open.
    EXPECT_EQ(afterRows.substr(0, 6), (std::u16string{0x1C, 32, 12, 0, 1, 0}));
}

}  // namespace
}  // namespace vlk
