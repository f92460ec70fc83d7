/*
 * Checks how a compound file reaches the disk: nothing changes before Commit, a failed save leaves
 * the old file intact, and impossible targets are refused on creation. Each test works in its own
 * temporary folder and compares the raw bytes of the file and the names in the folder. File faults
 * are forced at one chosen call at a time, so a save is tried with a break at each of its steps.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/storage/compound_file.h"
#include "platform/util/file_calls.h"
#include "tests/support/file_content.h"
#include "tests/support/temp_folder.h"
#include "tests/platform/storage/storage_test_support.h"

namespace {

using namespace plat;
using namespace storage_test;

class CompoundFileSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (folder_ / "doc.vlk").string();
    }

    std::string FileBytes() const { return test_support::FileContent(path_); }
    // Lists everything in the folder, so a temporary file left behind by a save shows up as an
    // extra name.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }
    // Saves a file with one stream of the given size through the create mode.
    HRESULT SaveNew(size_t size, uint8_t seed) {
        // The storage is released on return, so the file is closed again before a test reads it or
        // saves once more.
        ComPtr<IStorage> root;
        if (const HRESULT hr = CreateCompoundFile(path_, kCreate, root.Out()); Failed(hr)) return hr;
        PutStream(root.Get(), u"Contents", Pattern(size, seed));
        return root->Commit(0);
    }

    // Must stay ahead of folder_, which is initialised from it; members are initialised in the
    // order they are declared.
    test_support::TempFolder temp_{"kelto-compound-save"};
    std::filesystem::path folder_ = temp_.Path();
    std::string path_;
};

TEST_F(CompoundFileSaveTest, CreatingOverAFileChangesNothingUntilCommit) {
    ASSERT_EQ(SaveNew(3000, 1), S_OK);
    const std::string old = FileBytes();
    ComPtr<IStorage> root;
    ASSERT_EQ(CreateCompoundFile(path_, kCreate, root.Out()), S_OK);
    EXPECT_EQ(FileBytes(), old);
    PutStream(root.Get(), u"Other", Pattern(10, 2));
    ComPtr<IStream> stream;
    ASSERT_EQ(root->OpenStream(u"Other", kReadWrite, stream.Out()), S_OK);
    // One byte over the largest size. The failure must neither touch the file on disk nor be saved
    // later.
    EXPECT_EQ(stream->SetSize(kMaxStreamSize + 1), STG_E_MEDIUMFULL);  // a part that fails before commit
    stream.Reset();
    root.Reset();  // released without commit
    EXPECT_EQ(FileBytes(), old);
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.vlk"});
}

// A whole save in create mode, failing at every file call in turn, once or as a crash: each
// failure is reported and leaves the old file byte for byte; no temporary outlives the next save.
TEST_F(CompoundFileSaveTest, EveryFailureDuringASaveLeavesTheOldFile) {
    struct Case {
        int error;
        HRESULT expected;
        FileFaultKind kind;
    };
    const Case cases[] = {
        {ENOSPC, STG_E_MEDIUMFULL, FileFaultKind::Once},
        {EIO, STG_E_WRITEFAULT, FileFaultKind::Once},
        {EDQUOT, STG_E_MEDIUMFULL, FileFaultKind::Crash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("errno " + std::to_string(c.error));
        // Puts a known old file in place for each kind of error, since the case before ended with
        // the new content saved.
        ASSERT_EQ(SaveNew(5000, 1), S_OK);
        const std::string old = FileBytes();
        bool saved = false;
        // Moves the fault one file call further each round. Once the number is past the last call
        // of a save, the save succeeds and the loop ends; 100 only stops a loop that would never
        // get there, and the check for saved after it then fails.
        for (uint64_t nth = 1; nth < 100 && !saved; ++nth) {
            HRESULT hr = S_OK;
            bool hit = false;
            {
                // The inner block ends the fault before the file is read back, so that the checks
                // themselves do not run into it.
                ScopedFileFault fault(nth, c.error, c.kind);
                hr = SaveNew(70000, 2);
                hit = fault.Hit();
            }
            saved = hr == S_OK;
            // A save that fails although the fault was not reached has broken for some other
            // reason.
            EXPECT_TRUE(hit || saved) << "call " << nth;
            if (saved) break;
            EXPECT_EQ(hr, c.expected) << "call " << nth;
            EXPECT_EQ(FileBytes(), old) << "call " << nth;
            // After a simulated crash the save cannot clean up behind itself, so a temporary may
            // remain here. The check after the loop makes sure the next good save has removed it.
            if (c.kind == FileFaultKind::Once) EXPECT_EQ(Entries(), std::set<std::string>{"doc.vlk"}) << "call " << nth;
        }
        ASSERT_TRUE(saved);
        EXPECT_EQ(Entries(), std::set<std::string>{"doc.vlk"});
        ComPtr<IStorage> root;
        ASSERT_EQ(OpenCompoundFile(path_, STGM_READ | STGM_SHARE_EXCLUSIVE, root.Out()), S_OK);
        ComPtr<IStream> stream;
        ASSERT_EQ(root->OpenStream(u"Contents", kRead, stream.Out()), S_OK);
        EXPECT_EQ(ReadAll(stream.Get()), Pattern(70000, 2));
    }
}

TEST_F(CompoundFileSaveTest, CreateRefusesTargetsThatCouldNotBeSaved) {
    ComPtr<IStorage> root;
    // 300 characters are more than common file systems allow for one name, which is 255 bytes.
    EXPECT_EQ(CreateCompoundFile((folder_ / std::string(300, 'n')).string(), kCreate, root.Out()), STG_E_INVALIDNAME);
    EXPECT_EQ(CreateCompoundFile((folder_ / "missing" / "doc.vlk").string(), kCreate, root.Out()), STG_E_FILENOTFOUND);
    std::filesystem::create_directory(folder_ / "folder");
    EXPECT_EQ(CreateCompoundFile((folder_ / "folder").string(), kCreate, root.Out()), STG_E_ACCESSDENIED);
    if (::geteuid() != 0) {  // permissions do not bind the superuser
        // Read and enter, but not write: the folder can be looked into, but no file can be created
        // in it.
        ASSERT_EQ(::chmod((folder_ / "folder").c_str(), 0500), 0);
        EXPECT_EQ(CreateCompoundFile((folder_ / "folder" / "doc.vlk").string(), kCreate, root.Out()),
                  STG_E_ACCESSDENIED);
    }
    // None of the refused calls left a file behind, neither here nor in the folder below.
    EXPECT_EQ(Entries(), std::set<std::string>{"folder"});
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "folder"));
}

TEST_F(CompoundFileSaveTest, SavingThroughALinkWritesItsTarget) {
    ASSERT_EQ(SaveNew(10, 1), S_OK);
    const std::string link = (folder_ / "link.vlk").string();
    // The link is relative and is resolved from its own folder, so it leads to the file just
    // saved.
    std::filesystem::create_symlink("doc.vlk", link);
    ComPtr<IStorage> root;
    ASSERT_EQ(OpenCompoundFile(link, kReadWrite, root.Out()), S_OK);
    PutStream(root.Get(), u"Added", Pattern(10, 3));
    ASSERT_EQ(root->Commit(0), S_OK);
    // Released first, because the file is opened again below for exclusive use.
    root.Reset();
    // A save that renamed its new file over the link would leave a plain file here and the real
    // document unchanged. Opening path_ next shows that the target got the new stream.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    ASSERT_EQ(OpenCompoundFile(path_, STGM_READ | STGM_SHARE_EXCLUSIVE, root.Out()), S_OK);
    EXPECT_EQ(List(root.Get()).count("Added"), 1u);
}

}  // namespace
