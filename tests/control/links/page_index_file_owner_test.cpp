/*
 * Sends page index entries through an index file on disk and back, and checks what the owner
 * answers to calls with null arguments. One manager is filled by hand and wrapped in an owner,
 * through which CAuxFile saves it; a second manager with an owner of its own then loads the same
 * path, so only the file joins the two.
 */
#include "control/links/page_index_file_owner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "control/fileio/auxiliary_file.h"
#include "control/fileio/file_results.h"
#include "control/fileio/load_save_options.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vlk;
namespace fr = file_result;

// The level follows from the parent: 0 gives a main entry at level 1, anything else a sub-entry at
// level 2.
PageIndexEntry Entry(int32_t number, std::u16string word, std::u16string reading = {}, int32_t parent = 0) {
    PageIndexEntry entry;
    entry.number = number;
    entry.word = std::move(word);
    entry.reading = std::move(reading);
    entry.parent = parent;
    entry.level = parent != 0 ? 2 : 1;
    return entry;
}

TEST(PageIndexFileOwner, TheEntriesGoThroughAnIndexFileAndBack) {
    const test_support::TempFolder folder("page-index-file");
    const std::string local = (folder.Path() / "index.txt").string();
    const std::u16string path(local.begin(), local.end());
    CLoadSaveOptions options;

    CPageIndexManager exporter;
    ASSERT_EQ(exporter.Init(nullptr), 1);
    ASSERT_EQ(exporter.AddEntry(Entry(1, u"見出し", u"みだし")), 1);
    ASSERT_EQ(exporter.AddEntry(Entry(2, u"小見出し", {}, 1)), 1);
    CPageIndexFileOwner writer(exporter);
    CAuxFile saving;
    saving.Init(&writer);
    ASSERT_EQ(saving.Save(path, u"", aux_file_type::kIndexEntries, 0x1000000, &options), fr::kOk);

    CPageIndexManager importer;
    ASSERT_EQ(importer.Init(nullptr), 1);
    CPageIndexFileOwner reader(importer);
    CAuxFile loading;
    loading.Init(&reader);
    ASSERT_EQ(loading.Load(path, u"", aux_file_type::kIndexEntries, 0, &options), fr::kOk);
    // Loaded entries land in the source list, so the check looks there and not in the document's
    // list.
    const std::vector<PageIndexEntry>& read = importer.Entries(CPageIndexManager::kSourceList);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].word, u"見出し");
    EXPECT_EQ(read[0].reading, u"みだし");
    EXPECT_EQ(read[1].word, u"小見出し");
    EXPECT_EQ(read[1].parent, 1);
}

TEST(PageIndexFileOwner, StyleFilesAreNotThePageIndexs) {
    CPageIndexManager manager;
    CPageIndexFileOwner owner(manager);
    EXPECT_EQ(owner.LoadStyles(nullptr, 1, 24), fr::kNotSupported);
    EXPECT_EQ(owner.SaveStyles(nullptr, 1), fr::kNotSupported);
    // Index entries are the owner's business, so a null argument is a general failure here and not
    // kNotSupported.
    EXPECT_EQ(owner.LoadIndexEntries(nullptr), fr::kGeneralFailure);
}

}  // namespace
