// The print-merge list over a data file: a merge table's items take its field names and show
// the fields of the selected record; a comma-separated file read as such has as many items as
// its widest line; a file that does not suit the format is refused and changes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/links/merge_item_list.h"
#include "control/mergedata/merge_source_reads.h"
#include "platform/convlib/conversion_library.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/support/merge_table_document.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace vlk::merge_file_source_test {
namespace {

class MergeFileSourceTest : public ::testing::Test {
protected:
    // The file helpers take this narrow path, while SetSource and OpenFile take the UTF-16 form
    // from Path. Both name the same file in the test's folder.
    std::string Local(const char* name) const { return (folder_.Path() / name).string(); }
    std::u16string Path(const char* name) const { return plat::Utf8ToUtf16(Local(name)); }
    std::u16string WriteText(const char* name, std::string_view text) {
        EXPECT_EQ(plat::ReplaceFileAtomically(Local(name), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                              plat::NewFileAccess::Private),
                  0);
        return Path(name);
    }
    std::vector<std::u16string> Values(int32_t record) {
        // Selects the record and leaves it selected after the call. Record 0 means none, and the
        // items then show their names.
        list_->JumpToRecord(record);
        std::vector<std::u16string> values;
        // Items are numbered from 1, so the loop runs up to and including the count.
        for (int32_t item = 1; item <= list_->GetItemCount(); ++item) values.push_back(list_->GetItemValue(item));
        return values;
    }

    // Members are destroyed in reverse order, so the list goes before the folder that holds its
    // source files.
    test_support::TempFolder folder_{"merge-list"};
    std::unique_ptr<CMergeItemList> list_ = CMergeItemList::CreateMergeItemList(nullptr);
};

TEST_F(MergeFileSourceTest, AMergeTableNamesTheItemsAndFillsThemPerRecord) {
    ASSERT_TRUE(test_support::WriteMergeDocument(Local("table.qbw"), test_support::SampleMergeTableDocument()));
    ASSERT_EQ(list_->SetSource(Path("table.qbw"), u"", 0, 0), 1);
    EXPECT_EQ(list_->GetSourceKind(), 2);
    EXPECT_EQ(list_->GetItemCount(), 3);
    EXPECT_EQ(Values(0), (std::vector<std::u16string>{u"A", u"B", u"C"})) << "no record: the names";
    // Record 2 is read before record 1 so that the list is also made to step backwards.
    EXPECT_EQ(Values(2), (std::vector<std::u16string>{u"4", u"5", u"6"}));
    EXPECT_EQ(list_->GetRecordCount(), 2);
    EXPECT_EQ(Values(1), (std::vector<std::u16string>{u"1", u"2", u"3"}));
    EXPECT_EQ(list_->SetSource(Path("table.qbw"), u"", 4, 0), 0) << "a table read as comma-separated text";
    EXPECT_EQ(list_->GetSourcePath(), Path("table.qbw"));
}

TEST_F(MergeFileSourceTest, CommaSeparatedTextHasAnItemPerColumn) {
    const std::u16string csv = WriteText("data.csv", "a,b,c\r\nd,e\r\n");
    ASSERT_EQ(list_->SetSource(csv, u"", 4, 0), 1);
    EXPECT_EQ(list_->GetSourceKind(), 4);
    EXPECT_EQ(list_->GetItemCount(), 3);
    // The widest line has three fields and fixes the item count; the second line has two, so its
    // third item is empty.
    EXPECT_EQ(Values(2), (std::vector<std::u16string>{u"d", u"e", u""})) << "a short line is filled up";

    EXPECT_EQ(list_->SetSource(WriteText("page.rtf", "{\\rtf1 x}"), u"", 0, 0), 0);
    EXPECT_EQ(list_->SetSource(Path("missing.csv"), u"", 4, 0), 0);
    // Neither the file of another kind nor the missing one may replace the source set at the
    // start.
    EXPECT_EQ(list_->GetSourcePath(), csv) << "a refused file changes nothing";
    list_->DropSource();
    EXPECT_EQ(list_->GetSourcePath(), u"");
    EXPECT_EQ(list_->GetSourceKind(), 0);
}

TEST_F(MergeFileSourceTest, ReadsThatRunOutOfMemoryFailWithoutLosingTheStore) {
    ASSERT_TRUE(test_support::WriteMergeDocument(Local("table.qbw"), test_support::SampleMergeTableDocument()));
    int32_t file = plat::kNoHandle;
    // Opened once, outside the repeated part, so that every run reads through the same handle.
    ASSERT_EQ(plat::TheConversionLibrary().OpenFile(Path("table.qbw"), false, file), plat::S_OK);
    // Declared outside the lambda, so it lives through the failing runs. The count of 2 after a
    // full read shows that they left no extra records behind.
    CMergeRecordStore store;
    int32_t result = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            MergeConvertedPair pair;
            uint32_t count = 0;
            result = ReadMergeRecords(file, false, count, store, pair, {});
        },
        [&](bool failed) {
            if (failed) {
                // A run with a failed allocation may still end with 1, so success is allowed here
                // beside the error codes.
                EXPECT_TRUE(result == 1 || result == -7 || result == -32 || result == -2) << result;
            } else {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(store.Count(), 2u);
            }
        });
    // Without at least one failed allocation the checks above would have proved nothing about
    // running out of memory.
    EXPECT_GT(failures, 0u);
    plat::TheConversionLibrary().CloseFile(file);
}

}  // namespace
}  // namespace vlk::merge_file_source_test
