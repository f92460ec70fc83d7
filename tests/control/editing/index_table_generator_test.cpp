// The index table: the lines written for the sorted entries, and the table written before the
// caret's paragraph between its markers, found again and taken out whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/index_table_generator.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/links/page_index_manager.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// A parent other than 0 makes the entry a sub-entry at level 2; with the default of 0 it is a main
// entry at level 1.
PageIndexEntry Entry(int32_t number, std::u16string word, uint16_t page, int32_t parent = 0) {
    PageIndexEntry entry;
    entry.number = number;
    entry.word = std::move(word);
    entry.pageValue = page;
    entry.parent = parent;
    entry.level = parent != 0 ? 2 : 1;
    return entry;
}

TEST(IndexTableLinesTest, OneLineAWordWithItsPagesEachOnceAndItsSubEntriesBelow) {
    // Entries 1, 4 and 5 share the word 漢字 with pages 1, 3 and 1, which become one line with 1,3.
    // Sub-entries 3 and 8 hang under two different entries of that word, yet merge into one 表 line
    // with 2,5. Page 0 leaves the word without a page, an empty word gets no line, and entry 9,
    // whose parent 99 does not exist, is written as a main line without indent.
    const std::vector<PageIndexEntry> entries = {
        Entry(2, u"仮名", 1), Entry(1, u"漢字", 1), Entry(3, u"表", 2, 1), Entry(4, u"漢字", 3),
        Entry(8, u"表", 5, 4), Entry(5, u"漢字", 1), Entry(6, u"無頁", 0), Entry(7, u"", 1),
        Entry(9, u"迷子", 4, 99),
    };
    EXPECT_EQ(CIndexTableGenerator::EntryLines(entries),
              u"仮名\t1\n漢字\t1,3\n\u3000表\t2,5\n無頁\n迷子\t4\n");
    EXPECT_EQ(CIndexTableGenerator::EntryLines({}), u"");
    // One sub-entry word under two main entries: a line under each.
    EXPECT_EQ(CIndexTableGenerator::EntryLines({Entry(1, u"甲", 1), Entry(2, u"乙", 2), Entry(3, u"子", 3, 2),
                                                Entry(4, u"子", 4, 1), Entry(5, u"子", 3, 2)}),
              u"甲\t1\n\u3000子\t4\n乙\t2\n\u3000子\t3\n");
}

class IndexTableGeneratorTest : public EditEngineFixture {
protected:
    // The last unit counted by the store is left out of the text. A body with nothing else in it
    // skips the read and gives an empty string.
    std::u16string BodyText() {
        CTextStore* body = Body();
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        if (!text.empty()) static_cast<void>(body->GetChars(0, static_cast<int32_t>(text.size()), text.data()));
        return text;
    }
    // The reading is set here because the table is sorted by it. The assertion leaves only this
    // helper, so a failed add does not by itself end the calling test.
    void Add(int32_t number, std::u16string word, std::u16string reading) {
        PageIndexEntry entry = Entry(number, std::move(word), 1);
        entry.reading = std::move(reading);
        ASSERT_EQ(index_.AddEntry(entry), 1);
    }

    CPageIndexManager index_;
};

TEST_F(IndexTableGeneratorTest, TheTableGoesInSortedBetweenItsMarkersAndComesOutWhole) {
    SetBodyText(u"本文\n");
    CIndexTableGenerator empty(EditRoot(), &index_);
    EXPECT_EQ(empty.InsertIndex(), 0) << "no entries, no table";
    EXPECT_FALSE(empty.HasTable());

    Add(1, u"漢字", u"かんじ");
    Add(2, u"仮名", u"かな");
    // Taken before the table goes in, so that the text after DeleteTable can be compared with it
    // unit for unit.
    const std::u16string before = BodyText();
    CIndexTableGenerator generator(EditRoot(), &index_);
    ASSERT_EQ(generator.InsertIndex(), 1);
    EXPECT_TRUE(generator.HasTable());
    EXPECT_NE(Control().GetDocumentStateFlags() & index_table::kHasIndexTableBit, 0u);
    const std::u16string written = BodyText();
    // The entries were added in the opposite order: かな sorts before かんじ, so 仮名 comes first
    // although its number is higher.
    const size_t lines = written.find(u"仮名\t1\n漢字\t1\n");
    ASSERT_NE(lines, std::u16string::npos) << "sorted by reading";
    EXPECT_TRUE(written.ends_with(u"本文\n"));
    CParaCursor cursor(State());
    ASSERT_NE(cursor.SelectText(CTextPos::kBodyText), 0);
    // Paragraph 0 is the start marker, 1 and 2 are the two entry lines and 3 is the end marker. An
    // ordinary line such as 1 has no kind and answers -1.
    EXPECT_EQ(cursor.GetItemParagraphKind(0), index_table::kStartMark);
    EXPECT_EQ(cursor.GetItemParagraphKind(3), index_table::kEndMark);
    EXPECT_EQ(cursor.GetItemParagraphKind(1), -1);

    // A new generator has inserted nothing itself, so its refusal shows that the table is found in
    // the document and not remembered by the object that wrote it.
    CIndexTableGenerator second(EditRoot(), &index_);
    EXPECT_EQ(second.InsertIndex(), 0) << "one table of the document's own entries";
    EXPECT_EQ(BodyText(), written);

    ASSERT_EQ(generator.DeleteTable(), 1);
    EXPECT_EQ(BodyText(), before);
    EXPECT_FALSE(generator.HasTable());
    // The document's flag has to go together with the table, as it came with it.
    EXPECT_EQ(Control().GetDocumentStateFlags() & index_table::kHasIndexTableBit, 0u);
    EXPECT_EQ(generator.DeleteTable(), 1) << "no table is nothing to do";
    EXPECT_EQ(BodyText(), before);
}

}  // namespace
}  // namespace vlk::testing
