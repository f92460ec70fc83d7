// Index entries that follow the pagination: an entry takes the page its field is laid out on and
// the field's place, again after an edit moves the field to another page, leaving the document
// as saved.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "control/document/document_model.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/page_index_manager.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

class IndexEntryPagesTest : public LineFlowFixture {
protected:
    CDocumentModel& Model() { return *static_cast<CDocumentModel*>(document.control.GetDocumentModel()); }
    // The position of the entry's field and the page of the line that holds it.
    std::pair<int32_t, int32_t> FieldPlace() {
        CTextFieldAccess fields(document.body, &Model());
        int32_t pos = 0;
        if (fields.FindFieldOfKind(pos, -1, CPageIndexManager::kFieldKind) == 0) return {-1, -1};
        CALineTable& table = *document.MainTable();
        int32_t line = 0;
        while (line + 2 < table.LineCount() && table.GetLine(line + 1)->StartPos() <= pos) ++line;
        return {pos, document.manager->FindPageOfLine(document.manager->GetMainArea(), line)};
    }
    void LayOutAgain() {
        ASSERT_EQ(document.manager->ResetLayout(0), 1);
        ASSERT_EQ(document.manager->LayoutAll(), 1);
    }

    FlowDocument document;
};

TEST_F(IndexEntryPagesTest, AnEntryTakesThePageOfItsFieldAndFollowsIt) {
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(200, 20)));
    CPageIndexManager& index = *Model().GetPageIndexLinks(1);
    PageIndexEntry entry;
    entry.number = index.NextNumber();
    entry.word = u"索引";
    ASSERT_EQ(index.AddEntry(entry), 1);
    CTextFieldAccess fields(document.body, &Model());
    const auto number = static_cast<char16_t>(entry.number);
    ASSERT_GT(fields.InsertField(120 * 21, CPageIndexManager::kFieldKind,
                                 CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, &number, 1, 0,
                                 CTextFieldAccess::kVisibleParam, static_cast<int32_t>(entry.word.size()),
                                 entry.word.data(), nullptr, nullptr),
              0);
    const auto entryOf = [&] { return index.FindEntry(entry.number, CPageIndexManager::kDocumentList); };
    LayOutAgain();
    const auto [pos, page] = FieldPlace();
    ASSERT_GE(page, 1) << "the field stands after the first page";
    ASSERT_NE(entryOf(), nullptr);
    EXPECT_EQ(entryOf()->pageValue, page + 1);
    EXPECT_EQ(entryOf()->pos, pos);

    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    document.control.ClearModified();
    LayOutAgain();
    EXPECT_FALSE(document.control.IsModified());
    const auto [movedPos, moved] = FieldPlace();
    ASSERT_GT(moved, page);
    EXPECT_EQ(entryOf()->pageValue, moved + 1);
    EXPECT_EQ(entryOf()->pos, movedPos);
}

}  // namespace
}  // namespace vlk::testing
