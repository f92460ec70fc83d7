// A diagonal drawn in a cell of a table row goes when the ruled lines of that cell's text are
// cleared through the range list (IRanges Clear), comes back on undo and goes again on redo; the
// diagonal in the row's other cell stays throughout, and each state saved and loaded by a second
// control keeps its diagonals.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_command_site.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/tablerows/ruled_table_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// A diagonal as (start x, end x): each runs from the top edge to the bottom edge of the row.
using DiagonalX = std::array<int32_t, 2>;

std::vector<DiagonalX> DiagonalsOf(CVireonControl& control) {
    CKeisenManager& manager = *GetDocumentModel(control)->GetKeisenManager();
    std::vector<DiagonalX> found;
    for (int32_t i = 0; i < manager.GetObjectCount(); ++i) {
        CKeisenObject object;
        if (manager.GetObject(i, object) != 1) break;
        found.push_back({object.GetStartX(), object.GetEndX()});
    }
    return found;
}

void DrawDiagonal(CVireonControl& control, int32_t position, DiagonalX x) {
    CKeisenManager& manager = *GetDocumentModel(control)->GetKeisenManager();
    CKeisenObject object;
    object.SetTextId(CDocTextStores::kBodyStoreId);
    object.SetStart(position, CKeisenObject::kTopSide, x[0]);
    object.SetEnd(position, CKeisenObject::kBottomSide, x[1]);
    int32_t index = 0;
    ASSERT_EQ(manager.EnsureList(), 1);
    ASSERT_EQ(manager.FindInsertIndex(object, index), 1);
    ASSERT_EQ(manager.InsertObject(index, object), 1);
}

// The diagonals and the body text of the document saved and loaded by a second control.
std::pair<std::vector<DiagonalX>, std::u16string> SavedAndLoaded(document_test::FiledDocument& writer, const fs::path& file) {
    EXPECT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    document_test::FiledDocument reader;
    EXPECT_EQ(reader.LoadSaved(file), file_result::kOk);
    return {DiagonalsOf(*reader.GetControl()), reader.BodyText()};
}

TEST(TableClearDiagonals, ADiagonalInTheClearedCellGoesComesBackOnUndoAndTheFilesKeepEachState) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("table-clear-diagonals");
    {
        document_test::FiledDocument writer;
        CVireonControl& control = *writer.GetControl();
        writer.InsertIntoBody(u"before\nafter");
        CTextStore* body = nullptr;
        ASSERT_TRUE(GetDocumentModel(control)->GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
        // Cells [0, 8) "ab" and [8, 16) "x": on the grid between x 1 and 9, and 9 and 17.
        std::vector<int32_t> textStarts;
        const std::vector<testing::RuledCell> row = {{0, 8, u"ab", 255, 0, {}}, {8, 16, u"x", 255, 0, {}}};
        ASSERT_GT(testing::InsertRuledRow(*body, 7, row, true, &textStarts), 0);
        ASSERT_NE(test_support::LayOutWhole(control), nullptr);
        CEditPublic* root = GetEditRoot(control);
        ASSERT_NE(root, nullptr);
        root->SyncViewState();
        const DiagonalX firstCell{1, 9};
        const DiagonalX secondCell{9, 17};
        DrawDiagonal(control, textStarts[0], firstCell);
        DrawDiagonal(control, textStarts[1], secondCell);
        const std::vector<DiagonalX> drawn = {firstCell, secondCell};
        ASSERT_EQ(DiagonalsOf(control), drawn);
        const auto [drawnFiled, drawnText] = SavedAndLoaded(writer, folder.Path() / "drawn.qkd");
        EXPECT_EQ(drawnFiled, drawn);
        const std::u16string text = writer.BodyText();
        EXPECT_EQ(drawnText, text);

        // The first cell's text listed and its ruled lines cleared (IRanges Clear 3).
        ASSERT_EQ(root->GetRanges().AddSpan(CDocTextStores::kBodyStoreId, textStarts[0], textStarts[0] + 2, 0), 1);
        CRangeCommandRecord record;
        ASSERT_EQ(root->RangeCommands().RunListCommand(*root, range_command::kClearRuledLines, &record), 1);
        const std::vector<DiagonalX> cleared = {secondCell};
        EXPECT_EQ(DiagonalsOf(control), cleared);
        const std::u16string clearedText = writer.BodyText();
        EXPECT_NE(clearedText.find(u"ab"), std::u16string::npos) << "the cell keeps its text";
        const auto [clearedFiled, clearedFiledText] = SavedAndLoaded(writer, folder.Path() / "cleared.qkd");
        EXPECT_EQ(clearedFiled, cleared);
        EXPECT_EQ(clearedFiledText, clearedText);

        CUndoJournal* journal = control.GetUndoJournal();
        ASSERT_NE(journal, nullptr);
        ASSERT_EQ(journal->Undo(), 1);
        EXPECT_EQ(DiagonalsOf(control), drawn);
        EXPECT_EQ(writer.BodyText(), text);
        const auto [undoneFiled, undoneText] = SavedAndLoaded(writer, folder.Path() / "undone.qkd");
        EXPECT_EQ(undoneFiled, drawn);
        EXPECT_EQ(undoneText, text);

        ASSERT_EQ(journal->Redo(), 1);
        EXPECT_EQ(DiagonalsOf(control), cleared);
        EXPECT_EQ(writer.BodyText(), clearedText);
        const auto [redoneFiled, redoneText] = SavedAndLoaded(writer, folder.Path() / "redone.qkd");
        EXPECT_EQ(redoneFiled, cleared);
        EXPECT_EQ(redoneText, clearedText);
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
