// Index entries that follow the pagination: an entry takes the page its field is laid out on and
// the field's place, again after an edit moves the field to another page, leaving the document
// as saved; a field in a footnote's text takes the page of the footnote's reference.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_result_text.h"
#include "control/links/page_index_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/support/footnote_document.h"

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
    // A new entry of the index and its field at `at` of the text; the entry's number.
    int32_t AddEntryField(CTextFieldAccess& fields, int32_t at) {
        CPageIndexManager& index = *Model().GetPageIndexLinks(1);
        PageIndexEntry entry;
        entry.number = index.NextNumber();
        entry.word = u"索引";
        EXPECT_EQ(index.AddEntry(entry), 1);
        const auto number = static_cast<char16_t>(entry.number);
        EXPECT_GT(fields.InsertField(at, CPageIndexManager::kFieldKind,
                                     CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF, &number,
                                     1, 0, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(entry.word.size()),
                                     entry.word.data(), nullptr, nullptr),
                  0);
        return entry.number;
    }
    const PageIndexEntry* EntryOf(int32_t number) {
        return Model().GetPageIndexLinks(1)->FindEntry(number, CPageIndexManager::kDocumentList);
    }

    FlowDocument document;
};

TEST_F(IndexEntryPagesTest, AnEntryTakesThePageOfItsFieldAndFollowsIt) {
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(200, 20)));
    CTextFieldAccess fields(document.body, &Model());
    const int32_t number = AddEntryField(fields, 120 * 21);
    const auto entryOf = [&] { return EntryOf(number); };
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

// The footnote holding the field moves to a later page with its reference: the entry follows it,
// in a document without page references.
TEST_F(IndexEntryPagesTest, AnEntryInAFootnotesTextTakesThePageOfTheFootnote) {
    constexpr int32_t kNotedParagraph = 150;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(document.control, 1, 400));
    std::vector<test_support::BodyPiece> pieces;
    for (int32_t p = 0; p < 200; ++p) {
        pieces.push_back({JapaneseParagraphs(1, 20), p == kNotedParagraph ? u"脚注。" : u""});
    }
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(document.control, pieces));
    CTextStore* notes = nullptr;
    ASSERT_TRUE(Model().GetTextStores()->FindStore(CDocTextStores::kFootnoteStoreId, notes));
    CTextFieldAccess fields(document.body, &Model());
    int32_t markPos = 0;
    ASSERT_NE(fields.FindFieldOfKind(markPos, -1, CFootnoteManager::kMarkKind), 0);
    const auto footnote = static_cast<char16_t>(LinkIdOfField(fields, markPos));
    // The footnote's entry: its number field, its text with the index entry's field in it.
    CTextFieldAccess noteFields(notes, &Model());
    const int32_t number = AddEntryField(noteFields, 2);
    ASSERT_GT(noteFields.InsertFieldItem(0, CFootnoteManager::kAreaKind, 0, 0, &footnote, 1, nullptr), 0);
    const auto markPage = [&] {
        int32_t pos = 0;
        EXPECT_NE(fields.FindFieldOfKind(pos, -1, CFootnoteManager::kMarkKind), 0);
        CALineTable& table = *document.MainTable();
        int32_t line = 0;
        while (line + 2 < table.LineCount() && table.GetLine(line + 1)->StartPos() <= pos) ++line;
        return document.manager->FindPageOfLine(document.manager->GetMainArea(), line);
    };
    const auto fieldPos = [&] {
        int32_t pos = 0;
        EXPECT_NE(noteFields.FindFieldOfKind(pos, -1, CPageIndexManager::kFieldKind), 0);
        return pos;
    };
    LayOutAgain();
    const int32_t page = markPage();
    ASSERT_GE(page, 1) << "the footnote stands after the first page";
    ASSERT_NE(EntryOf(number), nullptr);
    EXPECT_EQ(EntryOf(number)->pageValue, page + 1);
    EXPECT_EQ(EntryOf(number)->pos, fieldPos());

    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    LayOutAgain();
    const int32_t moved = markPage();
    ASSERT_GT(moved, page);
    EXPECT_EQ(EntryOf(number)->pageValue, moved + 1);
}

}  // namespace
}  // namespace vlk::testing
