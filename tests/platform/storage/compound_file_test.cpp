/*
 * Builds trees of storages and streams, takes them through a memory image or a file on disk, and
 * compares flattened listings of what went in and what came out. FillSample supplies a fixed tree,
 * and TempPath a folder per test and process, which the file tests remove as their last step. The
 * usual path on disk is create, fill, commit, release and open again, because changes reach the
 * file only at a commit. Two tests hand the committed file to the external 7z program as a second
 * reader and are skipped where it is not installed.
 */
#include "platform/storage/compound_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>

#include "platform/storage/memory_storage.h"
#include "tests/platform/storage/storage_test_support.h"

namespace {

using namespace plat;
using namespace storage_test;

// Sizes around the mini-stream cut-off and the sector sizes.
constexpr size_t kSizes[] = {0, 1, 63, 64, 65, 511, 512, 4095, 4096, 4097, 70000};

// A tree of mixed streams in nested storages with class ids, including names that begin with
// control characters and names outside ASCII.
void FillSample(IStorage* root) {
    // A failing ASSERT here returns from this helper only; the calling test carries on with a
    // partly filled tree.
    ASSERT_EQ(root->SetClass(kClassA), S_OK);
    uint8_t seed = 0;
    for (size_t size : kSizes) {
        // The seed numbers the streams: size 0 becomes "SizeA" and 70000, the eleventh, "SizeK".
        // It also shifts the pattern, so streams swapped for one another would show up in the
        // digests.
        PutStream(root, u"Size" + std::u16string(1, static_cast<char16_t>(u'A' + seed)), Pattern(size, seed));
        ++seed;
    }
    PutStream(root, u"\x05SummaryInformation", Pattern(200, 40));
    // The literal is split because a hex escape takes in all hex digits that follow: "\x03D" would
    // be read as the single unit 0x3D.
    PutStream(root, u"\x03" u"DocumentText", Pattern(20, 41));
    // 31 units is the longest name that IsValidElementName accepts.
    PutStream(root, std::u16string(31, u'L'), Pattern(7, 42));
    // The first character lies outside the basic plane and takes two units, a surrogate pair.
    PutStream(root, u"\xD83D\xDE00" u"絵文字", Pattern(7, 43));
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage(u"EmbedItems", kCreate, sub.Out()), S_OK);
    ASSERT_EQ(sub->SetClass(kClassB), S_OK);
    PutStream(sub.Get(), u"EmbeddingInfo", Pattern(5000, 50));
    ComPtr<IStorage> deeper;
    ASSERT_EQ(sub->CreateStorage(u"Embedding 1", kCreate, deeper.Out()), S_OK);
    PutStream(deeper.Get(), u"Contents", Pattern(3, 51));
    ComPtr<IStorage> empty;
    ASSERT_EQ(deeper->CreateStorage(u"Empty", kCreate, empty.Out()), S_OK);
    // The pointer is used again for the next storage, so the first one is let go here. The other
    // sub-storages are released when the function returns, which leaves them free for List to
    // open.
    empty.Reset();
    ASSERT_EQ(root->CreateStorage(u"文書", kCreate, empty.Out()), S_OK);
}

// Must be called while a test is running, because current_test_info() is null otherwise. Calls
// within one test share a folder. The folder is created but the leaf is not, nor are directories
// inside the leaf.
std::string TempPath(const std::string& leaf) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kelto_storage_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    return (folder / leaf).string();
}

// The root's class is compared too, since List stores it under the empty path.
TEST(CompoundFile, MemoryImageRoundTripsEveryStreamStorageAndClassId) {
    ComPtr<IStorage> source;
    ASSERT_EQ(CreateMemoryStorage(source.Out()), S_OK);
    FillSample(source.Get());
    Bytes image;
    ASSERT_EQ(SaveStorageToBytes(source.Get(), &image), S_OK);
    ComPtr<IStorage> copy;
    ASSERT_EQ(OpenMemoryStorage(image, STGM_READ, copy.Out()), S_OK);
    EXPECT_EQ(List(copy.Get()), List(source.Get()));
}

TEST(CompoundFile, RandomTreesRoundTrip) {
    // The fixed seed makes each run build the same eight trees, so a reported round can be
    // reproduced.
    std::mt19937 random(11);
    for (int round = 0; round < 8; ++round) {
        ComPtr<IStorage> source;
        ASSERT_EQ(CreateMemoryStorage(source.Out()), S_OK);
        // Holds the root and each storage made so far. Parents are picked from this list, so the
        // tree can grow deeper as the round goes on.
        std::vector<ComPtr<IStorage>> storages{source};
        for (int i = 0; i < 40; ++i) {
            IStorage* parent = storages[random() % storages.size()].Get();
            // Names are unique within a round, so no element replaces an earlier one: i = 0 gives
            // "EA0", 25 gives "EZ0", 26 gives "EA1" and 39 gives "EN1".
            const std::u16string name = u"E" + std::u16string(1, u'A' + static_cast<char16_t>(i % 26)) +
                                        std::u16string(1, u'0' + static_cast<char16_t>(i / 26));
            if (random() % 4 == 0) {
                ComPtr<IStorage> sub;
                ASSERT_EQ(parent->CreateStorage(name.c_str(), kCreate, sub.Out()), S_OK);
                // A random first field gives the storages differing classes, so a class written to
                // the wrong entry is likely to show in the listing.
                ASSERT_EQ(sub->SetClass(CLSID{static_cast<uint32_t>(random()), 1, 2, {}}), S_OK);
                storages.push_back(sub);
            } else {
                // About a third of the streams may reach 19999 bytes and the others stay below
                // 300, which puts streams on both sides of the 4096-byte mini-stream cut-off.
                const size_t size = random() % 3 == 0 ? random() % 20000 : random() % 300;
                PutStream(parent, name, Pattern(size, static_cast<uint8_t>(random())));
            }
        }
        storages.clear();  // release the sub-storages so that the listing can open them
        Bytes image;
        ASSERT_EQ(SaveStorageToBytes(source.Get(), &image), S_OK);
        ComPtr<IStorage> copy;
        ASSERT_EQ(OpenMemoryStorage(image, STGM_READ, copy.Out()), S_OK);
        EXPECT_EQ(List(copy.Get()), List(source.Get())) << "round " << round;
    }
}

TEST(CompoundFile, FileChangesOnlyAtCommitAndNoTemporaryIsLeft) {
    const std::string path = TempPath("doc.vlk");
    // A file left at this path would defeat the check below that none exists before the first
    // commit. remove() returns false without an error when there is nothing to delete.
    std::filesystem::remove(path);
    ComPtr<IStorage> root;
    ASSERT_EQ(CreateCompoundFile(path, kCreate, root.Out()), S_OK);
    ASSERT_FALSE(std::filesystem::exists(path));  // nothing is written before the first commit
    FillSample(root.Get());
    // Taken before the commit and before "Uncommitted" is added, so it is exactly what the file
    // must hold when it is opened again.
    const auto saved = List(root.Get());
    ASSERT_EQ(root->Commit(0), S_OK);

    PutStream(root.Get(), u"Uncommitted", Pattern(10, 1));
    root.Reset();  // released without commit: dropped

    ASSERT_EQ(OpenCompoundFile(path, kReadWrite, root.Out()), S_OK);
    EXPECT_EQ(List(root.Get()), saved);
    // The second commit replaces a file that already exists, whereas the first one created it.
    ASSERT_EQ(root->DestroyElement(u"EmbedItems"), S_OK);
    ASSERT_EQ(root->Commit(0), S_OK);
    root.Reset();

    ASSERT_EQ(OpenCompoundFile(path, STGM_READ, root.Out()), S_OK);
    EXPECT_EQ(List(root.Get()).count("EmbedItems"), 0u);
    // The root's class must survive a commit that only removed an element, and a file root reports
    // its path as its name.
    StatStg stat;
    ASSERT_EQ(root->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.clsid, kClassA);
    EXPECT_EQ(storage_test::Narrow(stat.name), path);

    // Counts what the folder holds after two commits. Only doc.vlk may be there; a temporary file
    // left beside it would make the count 2.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) ++files;
    EXPECT_EQ(files, 1u);
    // A failed ASSERT leaves the test before this line, so the folder then stays behind.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(CompoundFile, CommitKeepsThePermissionsOfTheReplacedFile) {
    const std::string path = TempPath("doc.vlk");
    ComPtr<IStorage> root;
    ASSERT_EQ(CreateCompoundFile(path, kCreate, root.Out()), S_OK);
    ASSERT_EQ(root->Commit(0), S_OK);
    // The mode is changed between two commits, so the second one has to carry it over to the new
    // contents.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    PutStream(root.Get(), u"S", Pattern(10, 1));
    ASSERT_EQ(root->Commit(0), S_OK);
    // The keyword struct is needed because the function stat hides the type of the same name.
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type; the mask keeps the permission bits, so a regular file's
    // 0100640 becomes 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(CompoundFile, OpenAndCreateReportFileErrors) {
    const std::string path = TempPath("doc.vlk");
    ComPtr<IStorage> root;
    // TempPath has made the folder, so only the file itself is missing here.
    EXPECT_EQ(OpenCompoundFile(path, STGM_READ, root.Out()), STG_E_FILENOTFOUND);
    ASSERT_EQ(CreateCompoundFile(path, kCreate, root.Out()), S_OK);
    ASSERT_EQ(root->Commit(0), S_OK);
    root.Reset();
    // Without STGM_CREATE an existing file is not replaced, and the call reports it instead.
    EXPECT_EQ(CreateCompoundFile(path, kCreate & ~STGM_CREATE, root.Out()), STG_E_FILEALREADYEXISTS);
    // Creating needs write access, so read mode with STGM_CREATE is refused as a flag error. The
    // next line shows that opening does not accept STGM_CREATE at all.
    EXPECT_EQ(CreateCompoundFile(path, STGM_READ | STGM_CREATE, root.Out()), STG_E_INVALIDFLAG);
    EXPECT_EQ(OpenCompoundFile(path, kReadWrite | STGM_CREATE, root.Out()), STG_E_INVALIDFLAG);

    // A read-only root commits nothing and refuses changes.
    ASSERT_EQ(OpenCompoundFile(path, STGM_READ, root.Out()), S_OK);
    ComPtr<IStream> stream;
    EXPECT_EQ(root->CreateStream(u"S", kCreate, stream.Out()), STG_E_ACCESSDENIED);
    EXPECT_EQ(root->Commit(0), S_OK);
    root.Reset();

    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "plain text, not a compound file"; }
    // The temporary ofstream above closes at the end of its statement, so the text is on disk by
    // now. A file that is no compound file gives the same code as creating over an existing one.
    EXPECT_EQ(OpenCompoundFile(path, STGM_READ, root.Out()), STG_E_FILEALREADYEXISTS);
    // "missing" is a directory that TempPath does not create; a missing directory is reported like
    // a missing file.
    EXPECT_EQ(OpenCompoundFile(TempPath("missing/doc.vlk"), STGM_READ, root.Out()), STG_E_FILENOTFOUND);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// A root opened again from one read of the file starts from what that root holds, writes only
// at its own commit, and leaves the first root as it was.
TEST(CompoundFile, AReopenedRootStartsFromTheReadRootWithoutReadingTheFileAgain) {
    const std::string path = TempPath("doc.vlk");
    ComPtr<IStorage> root;
    ASSERT_EQ(CreateCompoundFile(path, kCreate, root.Out()), S_OK);
    FillSample(root.Get());
    ASSERT_EQ(root->Commit(0), S_OK);
    const auto saved = List(root.Get());
    root.Reset();

    ComPtr<IStorage> read;
    ASSERT_EQ(OpenCompoundFile(path, kRead, read.Out()), S_OK);
    ComPtr<IStorage> reopened;
    // The path is passed along with the read root because the new root needs a place to commit to.
    ASSERT_EQ(ReopenCompoundFile(read.Get(), path, kReadWrite, reopened.Out()), S_OK);
    EXPECT_EQ(List(reopened.Get()), saved);
    std::filesystem::remove(path);  // the tree is held in memory: the file is not read again
    PutStream(reopened.Get(), u"Added", Pattern(10, 1));
    ASSERT_EQ(reopened->Commit(0), S_OK);
    // The commit went through the reopened root, so "Added" must not appear in the root it started
    // from.
    EXPECT_EQ(List(read.Get()), saved);
    reopened.Reset();
    ASSERT_EQ(OpenCompoundFile(path, kRead, root.Out()), S_OK);
    EXPECT_EQ(List(root.Get()).count("Added"), 1u);

    // The source root is required, and STGM_CREATE is refused here just as it is by
    // OpenCompoundFile.
    EXPECT_EQ(ReopenCompoundFile(nullptr, path, kRead, reopened.Out()), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(ReopenCompoundFile(read.Get(), path, kReadWrite | STGM_CREATE, reopened.Out()), STG_E_INVALIDFLAG);
    // Although the tree comes from memory, reopening for writing still checks that the file can be
    // written. Reopening for reading succeeds on the same read-only file.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    if (::access(path.c_str(), W_OK) != 0) {  // a privileged user may write anyway
        EXPECT_EQ(ReopenCompoundFile(read.Get(), path, kReadWrite, reopened.Out()), STG_E_ACCESSDENIED);
    }
    EXPECT_EQ(ReopenCompoundFile(read.Get(), path, kRead, reopened.Out()), S_OK);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// Paths of `7z l -slt`, which reads compound files with an implementation of its own.
std::set<std::string> ListWith7z(const std::string& path) {
    std::set<std::string> paths;
    // The path stands in single quotes for the shell, so it must not contain one itself. Errors
    // are discarded: if 7z fails, the result is just a set without the expected paths, and the
    // caller's comparison fails.
    const std::string command = "7z l -slt -t* '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return paths;
    char line[1024];
    bool inEntries = false;
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // The dashes separate the description of the archive from its entries. The archive has a
        // "Path = " line of its own above them, which must not be taken for an element.
        if (text == "----------") inEntries = true;
        // rfind with position 0 tests for a prefix, and 7 is the length of "Path = ".
        if (inEntries && text.rfind("Path = ", 0) == 0) paths.insert(text.substr(7));
    }
    return paths;
}

// The bytes of one stream as `7z e -so` extracts them.
Bytes ExtractWith7z(const std::string& path, const std::string& stream) {
    Bytes bytes;
    const std::string command = "7z e -so -t* '" + path + "' '" + stream + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return bytes;
    uint8_t chunk[65536];
    // Only the bytes actually received are appended, as a pipe may deliver less than a full chunk.
    // A count of 0 ends the loop.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

// A stream whose sectors take more allocation-table sectors than the header names (the table
// extension), beside small streams in the mini stream and many siblings in one storage: an
// independent reader takes each back byte for byte.
TEST(CompoundFile, AnIndependentReaderReadsALargeFileStreamByStream) {
    if (std::system("command -v 7z >/dev/null 2>&1") != 0) GTEST_SKIP() << "7z is not installed";
    const std::string path = TempPath("large.vlk");
    ComPtr<IStorage> root;
    ASSERT_EQ(CreateCompoundFile(path, kCreate, root.Out()), S_OK);
    // With 512-byte sectors this takes 14649 sectors. One table sector maps 128 of them, so at
    // least 115 are needed, while the header has room for 109. A stream of 7143424 bytes or less
    // would no longer force the extension by itself.
    const Bytes large = Pattern(7500000, 9);
    PutStream(root.Get(), u"Large", large);
    // Makes "SmallA" to "SmallT" with 100 to 119 bytes. "SmallK", checked below, is i = 10: 110
    // bytes with seed 10.
    for (int i = 0; i < 20; ++i) PutStream(root.Get(), u"Small" + std::u16string(1, u'A' + i), Pattern(100 + i, i));
    ASSERT_EQ(root->Commit(0), S_OK);
    root.Reset();
    EXPECT_EQ(ExtractWith7z(path, "Large"), large);
    EXPECT_EQ(ExtractWith7z(path, "SmallK"), Pattern(110, 10));
    ASSERT_EQ(OpenCompoundFile(path, kRead, root.Out()), S_OK);
    // at() throws when the stream is missing, which fails the test rather than comparing with an
    // empty string.
    EXPECT_EQ(List(root.Get()).at("Large"), Digest(large));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(CompoundFile, AnIndependentReaderListsTheSameTree) {
    if (std::system("command -v 7z >/dev/null 2>&1") != 0) GTEST_SKIP() << "7z is not installed";
    const std::string path = TempPath("doc.vlk");
    ComPtr<IStorage> root;
    ASSERT_EQ(CreateCompoundFile(path, kCreate, root.Out()), S_OK);
    PutStream(root.Get(), u"DocumentText", Pattern(9000, 1));
    PutStream(root.Get(), u"Font", Pattern(100, 2));
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage(u"EmbedItems", kCreate, sub.Out()), S_OK);
    PutStream(sub.Get(), u"EmbeddingInfo", Pattern(16, 3));
    ComPtr<IStorage> item;
    ASSERT_EQ(sub->CreateStorage(u"Embedding 1", kCreate, item.Out()), S_OK);
    PutStream(item.Get(), u"Contents", Pattern(5000, 4));
    ComPtr<IStorage> empty;
    ASSERT_EQ(item->CreateStorage(u"Empty", kCreate, empty.Out()), S_OK);
    // The sub-storages are released from the innermost outwards, so that List can open them again
    // below.
    empty.Reset();
    item.Reset();
    sub.Reset();
    ASSERT_EQ(root->Commit(0), S_OK);

    // Storages are listed as folders, so every path of the tree appears.
    std::set<std::string> expected;
    for (const auto& [treePath, content] : List(root.Get())) {
        // The empty path stands for the root itself, which 7z does not list as an entry.
        if (!treePath.empty()) expected.insert(treePath);
    }
    const std::set<std::string> listed = ListWith7z(path);
    EXPECT_EQ(listed, expected);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

}  // namespace
