// The merge table: its checks of untrusted bytes, the selections, and reading the file while
// another program holds it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/merge_table.h"
#include "platform/util/local_file.h"
#include "tests/library/menus/definition_project_fixture.h"
#include "tests/library/menus/merge_table_bytes.h"
#include "tests/library/menus/recorded_waits.h"

namespace klib::test {
namespace {

namespace code = definition_file_code;

// Each pair becomes one record of section 0, in the order given, all with operation 7 and the same
// menubar name.
MergeTableBytes MenuVersions(std::initializer_list<std::pair<uint16_t, uint16_t>> versions) {
    MergeTableBytes file;
    for (const auto& [major, minor] : versions) {
        file.sections[0].push_back({major, minor, 7, 0, {{merge_field::kMenubarName, u"メインメニュー"}}});
    }
    return file;
}

TEST(MergeTableTest, VersionSelectionTakesRecordsAboveTheLowerBoundUpToTheUpper) {
    MergeTable table;
    ASSERT_EQ(table.Parse(MenuVersions({{8, 0}, {8, 1}, {8, 1}, {8, 2}, {8, 3}}).Build()), code::kOk);
    // A version holds the major number in its high 16 bits and the minor in its low ones, so
    // 0x80002 is 8.2. The lower bound 8.0 is left out and the upper taken, which leaves 8.1 twice
    // and 8.2.
    MergeSelection selection{merge_kind::kMenuByVersion, 0x80002, 0x80000};
    SelectMergeRecords(table, selection);
    ASSERT_EQ(selection.count, 3u);
    // The selection points at the table's own records, so the table has to outlive it.
    EXPECT_EQ(selection.first, &table.Records(MergeSection::kMenuByVersion)[1]);
    EXPECT_EQ(selection.Selected().back().Version(), 0x80002u);
    EXPECT_EQ(selection.first->String(merge_field::kMenubarName), u"メインメニュー");
    EXPECT_EQ(selection.first->Operation(), 7u);

    MergeSelection toolbox{merge_kind::kToolboxByVersion, 0x80002, 0x80000};
    SelectMergeRecords(table, toolbox);
    EXPECT_EQ(toolbox.count, 0u);
    // Kind 9 matches no section. The count preset to 5 shows that it is left as it was, not set to
    // zero.
    MergeSelection unknown{9, 0, 0, nullptr, 5};
    SelectMergeRecords(table, unknown);
    EXPECT_EQ(unknown.count, 5u);
}

TEST(MergeTableTest, KeySelectionTakesOnlyTheFirstRun) {
    MergeTableBytes file;
    // The run of 9 at indexes 1 and 2 is selected; the 9 at index 4 comes after a 5 and is not.
    for (uint32_t key : {4u, 9u, 9u, 5u, 9u}) file.sections[3].push_back({8, 2, 0, key, {}});
    MergeTable table;
    ASSERT_EQ(table.Parse(file.Build()), code::kOk);
    MergeSelection selection{merge_kind::kToolboxByKey, 9};
    SelectMergeRecords(table, selection);
    EXPECT_EQ(selection.count, 2u);
    EXPECT_EQ(selection.first, &table.Records(MergeSection::kToolboxByKey)[1]);
    // Built without strings, the record holds offset 0 in this field, which reads as absent and as
    // empty text.
    EXPECT_FALSE(selection.first->HasString(merge_field::kToolbarName));
    EXPECT_TRUE(selection.first->String(merge_field::kToolbarName).empty());
}

TEST(MergeTableTest, AnEmptyTableLoadsAndSelectsNothing) {
    MergeTable table;
    ASSERT_EQ(table.Parse(MergeTableBytes{}.Build()), code::kOk);
    for (uint32_t kind = 1; kind <= 4; ++kind) {
        // For the version kinds these are the widest bounds, so a count of 0 comes from the empty
        // sections and not from the range.
        MergeSelection selection{kind, 0xFFFFFFFF, 0};
        SelectMergeRecords(table, selection);
        EXPECT_EQ(selection.count, 0u);
    }
}

TEST(MergeTableTest, UntrustedLayoutsAreRefused) {
    const std::vector<uint8_t> good = MenuVersions({{8, 1}}).Build();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    MergeTableBytes otherName = MenuVersions({{8, 1}});
    otherName.baseName = "KEH_MRH";
    cases.push_back({"another base name", otherName.Build()});
    for (int word = 0; word < 2; ++word) {
        MergeTableBytes version = MenuVersions({{8, 1}});
        version.versionWords[word] = 2;
        cases.push_back({"version 2", version.Build()});
    }
    auto badSignature = good;
    badSignature[0x3F] = 0x23;
    cases.push_back({"signature", badSignature});
    auto shortHeader = good;
    // The counts and the pool size end at byte 286, so they survive the cut to 300 bytes.
    shortHeader.resize(300);
    cases.push_back({"short header", shortHeader});
    auto truncated = good;
    truncated.pop_back();
    cases.push_back({"pool past the end", truncated});
    auto hugeCount = good;
    // Offset 258 is the count of section 1, which is empty in the good file.
    plat::StoreLittle<uint16_t>(hugeCount.data() + 258, 0xFFFF);
    cases.push_back({"records past the end", hugeCount});
    auto hugePool = good;
    // So close to the 32-bit limit that adding the header size in 32 bits would wrap to a small
    // number and seem to fit.
    plat::StoreLittle<uint32_t>(hugePool.data() + 282, 0xFFFFFFF0);
    cases.push_back({"pool size past the end", hugePool});
    auto outside = good;
    // The first record starts right after the header. Its name field now says 4096, while the pool
    // has only 18 bytes.
    plat::StoreLittle<uint32_t>(outside.data() + kMergeHeaderSize + merge_field::kMenubarName, 0x1000);
    cases.push_back({"string outside the pool", outside});
    auto odd = good;
    // The name really starts at 2, so 3 is still inside the pool but splits a 16-bit unit.
    plat::StoreLittle<uint32_t>(odd.data() + kMergeHeaderSize + merge_field::kMenubarName, 3);
    cases.push_back({"string between units", odd});
    auto unterminated = good;
    // The last two bytes are the terminator of the only string; once they are non-zero, the text
    // runs to the end of the pool.
    unterminated[unterminated.size() - 1] = 0x30;
    unterminated[unterminated.size() - 2] = 0x30;
    cases.push_back({"string without its terminator", unterminated});

    for (const Case& c : cases) {
        MergeTable table;
        // Loading the good bytes first fills the table, so the check for emptiness below proves
        // that a refused parse also drops the earlier records.
        ASSERT_EQ(table.Parse(good), code::kOk);
        EXPECT_EQ(table.Parse(c.bytes), code::kBadFile) << c.what;
        EXPECT_TRUE(table.Records(MergeSection::kMenuByVersion).empty()) << c.what;
    }
}


class MergeTableFileTest : public ::testing::Test {
protected:
    MergeTableFileTest() {
        // mkdtemp writes the name it picks over the X characters, so this must be a writable
        // array.
        char folder[] = "/tmp/kelto-merge-XXXXXX";
        folder_ = ::mkdtemp(folder);
        path_ = folder_ + "/KEH_MRG.TBL";
    }
    ~MergeTableFileTest() override {
        // The file goes first, because rmdir removes only an empty folder.
        std::remove(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    // A failed ASSERT ends this helper only; the calling test goes on.
    void Write(const std::vector<uint8_t>& bytes) {
        plat::LocalFile file;
        ASSERT_EQ(file.Open(path_, plat::file_access::kWrite, plat::FileSharing::kShared,
                            plat::FileCreation::kCreateAlways), 0);
        ASSERT_EQ(file.Write(bytes), 0);
        ASSERT_EQ(file.Close(), 0);
    }

    RecordedWaits recorded_;
    std::string folder_;
    std::string path_;
};

TEST_F(MergeTableFileTest, ReadsTheFileAndReportsAMissingOne) {
    MergeTable table;
    EXPECT_EQ(ReadMergeTableFile(path_, table), code::kFileNotFound);
    Write(MenuVersions({{8, 1}, {8, 2}}).Build());
    ASSERT_EQ(ReadMergeTableFile(path_, table), code::kOk);
    EXPECT_EQ(table.Records(MergeSection::kMenuByVersion).size(), 2u);
    EXPECT_TRUE(RecordedWaits::Waits().empty());
}

TEST_F(MergeTableFileTest, AFileHeldByAWriterIsTriedFourTimesThenBusy) {
    Write(MenuVersions({{8, 1}}).Build());
    plat::LocalFile writer;
    // This handle stays open during the read below, so each try meets the exclusive hold. The
    // three waits fall between the four tries.
    ASSERT_EQ(writer.Open(path_, plat::file_access::kWrite, plat::FileSharing::kExclusive,
                          plat::FileCreation::kOpenExisting), 0);
    MergeTable table;
    EXPECT_EQ(ReadMergeTableFile(path_, table), code::kSharingViolation);
    EXPECT_EQ(RecordedWaits::Waits(), (std::vector<uint32_t>{1000, 1000, 1000}));
}

TEST_F(MergeTableFileTest, TheModuleTableIsReadFromTheApplicationsFolder) {
    auto* application = new CDefinitionProjectFixture;
    kelto::SetApplicationObject(application->GetDispatch());
    EXPECT_EQ(LoadMergeTable(), code::kBadPath);  // an application without a path

    // Copying byte by byte is enough for the plain ASCII folder name. The file is not written yet,
    // so the next load gets past the path check and reports it missing.
    application->path = std::u16string(folder_.begin(), folder_.end()) + u"/";
    EXPECT_EQ(LoadMergeTable(), code::kFileNotFound);
    Write(MenuVersions({{8, 0}, {8, 1}, {8, 2}}).Build());
    ASSERT_EQ(LoadMergeTable(), code::kOk);
    MergeSelection selection{merge_kind::kMenuByVersion, 0x80002, 0x80000};
    // Without a table argument the selection uses the one LoadMergeTable filled; 8.1 and 8.2
    // match.
    SelectMergeRecords(selection);
    EXPECT_EQ(selection.count, 2u);
    // The loaded table outlasts a single test, so it is emptied here; asking for its records
    // afterwards still works and gives none.
    FreeMergeTable();
    EXPECT_TRUE(LoadedMergeTable().Records(MergeSection::kMenuByVersion).empty());

    kelto::ClearGlobalObjects();
    application->ExternalRelease();
}

}  // namespace
}  // namespace klib::test
