/*
 * Exercises file opening, reading, writing, seeking, renaming and deleting on real files in a
 * temporary folder, with results given as errno values and 0 for success. Opening combines an
 * access, a sharing mode and a creation mode, and the tests check which combinations fail and what
 * the file holds afterwards. Injected faults show that an error from a file call comes back to the
 * caller unchanged. The last tests cover temporary files and folders: their names, their
 * permission bits, and the refusal to use a private folder that others can write to.
 */
#include "platform/util/local_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "platform/util/file_calls.h"

namespace plat {
namespace {

// The span borrows the text, which must outlive its use; the callers pass string literals.
std::span<const uint8_t> FileBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

class LocalFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (temp_.Path() / name).string(); }

    // The stream is a temporary, so the text is flushed and the file closed by the end of the
    // statement, before a test opens it again.
    void WriteText(const std::string& name, const std::string& text) const { std::ofstream(PathOf(name)) << text; }

    // Returns what a single Read gives, at most 64 bytes, which is enough for the short texts used
    // here. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::string ReadText(const std::string& path) {
        LocalFile file;
        EXPECT_EQ(file.Open(path, file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting), 0);
        std::string text(64, '\0');
        size_t got = 0;
        EXPECT_EQ(file.Read({reinterpret_cast<uint8_t*>(text.data()), text.size()}, &got), 0);
        text.resize(got);
        return text;
    }

    test_support::TempFolder temp_{"kelto-local-file-test"};
};

TEST_F(LocalFileTest, CreationModes) {
    struct Case {
        FileCreation creation;
        bool exists;
        int error;
        std::string contentAfter;  // of an existing "old" file
    };
    const Case cases[] = {
        {FileCreation::kCreateNew, true, EEXIST, "old"},    {FileCreation::kCreateNew, false, 0, ""},
        {FileCreation::kCreateAlways, true, 0, ""},         {FileCreation::kOpenExisting, false, ENOENT, ""},
        {FileCreation::kOpenExisting, true, 0, "old"},      {FileCreation::kOpenAlways, false, 0, ""},
        {FileCreation::kTruncateExisting, true, 0, ""},     {FileCreation::kTruncateExisting, false, ENOENT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.creation));
        const std::string path = PathOf("f");
        // All cases share one path, so what the previous case left must go first; removing a
        // missing file is no error.
        std::filesystem::remove(path);
        if (c.exists) WriteText("f", "old");
        LocalFile file;
        EXPECT_EQ(file.Open(path, file_access::kRead | file_access::kWrite, FileSharing::kExclusive, c.creation), c.error);
        if (c.error == 0) {
            // The file was opened exclusively, so it must be closed before ReadText can open it
            // again.
            EXPECT_EQ(file.Close(), 0);
            EXPECT_EQ(ReadText(path), c.contentAfter);
        }
    }
    LocalFile reader;  // emptying needs write access
    // The last case left no file at this path, yet the answer is EACCES and not ENOENT: the access
    // is checked before the file is looked up.
    EXPECT_EQ(reader.Open(PathOf("f"), file_access::kRead, FileSharing::kShared, FileCreation::kTruncateExisting), EACCES);
}

TEST_F(LocalFileTest, SeekReadWriteAndSharing) {
    LocalFile file;
    ASSERT_EQ(file.Open(PathOf("f"), file_access::kRead | file_access::kWrite, FileSharing::kExclusive,
                        FileCreation::kCreateNew),
              0);
    ASSERT_EQ(file.Write(FileBytes("0123456789")), 0);
    int64_t position = 0;
    // Four back from the end of ten bytes is position 6.
    ASSERT_EQ(file.Seek(-4, SeekFrom::kEnd, &position), 0);
    EXPECT_EQ(position, 6);
    // A seek to before the start fails and leaves the position alone, as the read below still
    // begins at byte 6.
    EXPECT_EQ(file.Seek(-1, SeekFrom::kStart, &position), EINVAL);
    uint8_t out[8] = {};
    size_t got = 0;
    // Only four bytes remain for a buffer of eight; a short read at the end is a success, and got
    // tells its length.
    ASSERT_EQ(file.Read(out, &got), 0);
    EXPECT_EQ(std::string_view(reinterpret_cast<char*>(out), got), "6789");

    LocalFile second;
    // An exclusive open keeps out a second LocalFile even within the same process, and fails at
    // once instead of waiting.
    EXPECT_EQ(second.Open(PathOf("f"), file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting),
              EWOULDBLOCK);
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(second.Open(PathOf("f"), file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting), 0);
    EXPECT_EQ(second.Write(FileBytes("x")), EBADF);  // opened for reading only
}

TEST_F(LocalFileTest, OnlyRegularFilesOpen) {
    // A plain blocking open of a pipe for reading waits until a writer comes. None ever does here,
    // so Open has to refuse the pipe without waiting.
    ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
    LocalFile file;
    EXPECT_EQ(file.Open(PathOf("pipe"), file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting), EINVAL);
    EXPECT_EQ(file.Open(temp_.Path().string(), file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting),
              EINVAL);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(LocalFileTest, InjectedFaultsReachTheCaller) {
    WriteText("f", "data");
    for (uint64_t nth = 1; nth <= 2; ++nth) {  // the open, then the read
        SCOPED_TRACE(nth);
        LocalFile file;
        ScopedFileFault fault(nth, EIO, FileFaultKind::Once);
        int error = file.Open(PathOf("f"), file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting);
        if (error == 0) {
            uint8_t out[4] = {};
            // Starts at a value no read of four bytes could give, so the zero below shows that a
            // failed Read sets it.
            size_t got = 99;
            error = file.Read(out, &got);
            EXPECT_EQ(got, 0u);
        }
        EXPECT_EQ(error, EIO);
        // Without this, an error from some other cause could pass for the injected one.
        EXPECT_TRUE(fault.Hit());
    }
    {
        LocalFile file;
        ASSERT_EQ(file.Open(PathOf("f"), file_access::kWrite, FileSharing::kExclusive, FileCreation::kOpenExisting), 0);
        // Set only after the file is open, so that the first call it counts is the write.
        ScopedFileFault fault(1, ENOSPC, FileFaultKind::Once);
        EXPECT_EQ(file.Write(FileBytes("more")), ENOSPC);
    }
    ScopedFileFault fault(1, EIO, FileFaultKind::Once);
    EXPECT_EQ(RenameLocalFile(PathOf("f"), PathOf("g")), EIO);
    // A failed rename must leave the source under its old name.
    EXPECT_TRUE(std::filesystem::exists(PathOf("f")));
}

TEST_F(LocalFileTest, DeleteAndRenameOverAnExistingFile) {
    WriteText("a", "new");
    WriteText("b", "old");
    ASSERT_EQ(RenameLocalFile(PathOf("a"), PathOf("b")), 0);
    EXPECT_EQ(ReadText(PathOf("b")), "new");
    EXPECT_EQ(DeleteLocalFile(PathOf("b")), 0);
    EXPECT_EQ(DeleteLocalFile(PathOf("b")), ENOENT);
}

TEST_F(LocalFileTest, TemporaryFilesAreNewUniqueAndPrivate) {
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string path;
        ASSERT_EQ(MakeTemporaryFile(temp_.Path().string(), "QTMP", &path), 0);
        // Searching backwards from position 0 can match only there, so this tests that the name
        // starts with the prefix.
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("QTMP", 0), 0u);
        struct stat status {};
        // lstat does not follow links, so a symbolic link in place of the file would fail the next
        // check.
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        EXPECT_EQ(status.st_size, 0);
        // The set merges equal paths, so a size of 20 at the end means that no name came twice.
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 20u);

    std::string path;
    for (const char* bad : {"a/b", "..", "a-prefix-much-too-long"}) EXPECT_EQ(MakeTemporaryFile("", bad, &path), EINVAL);
    ASSERT_EQ(MakeTemporaryFile("", "QTMP", &path), 0);  // the private folder
    struct stat folder {};
    ASSERT_EQ(::lstat(std::filesystem::path(path).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(DeleteLocalFile(path), 0);
}

TEST_F(LocalFileTest, TemporaryFoldersArePrivateAndGoWithWhatTheyHold) {
    std::string first;
    std::string second;
    for (const char* bad : {"a/b", "..", "a-prefix-much-too-long"}) EXPECT_EQ(MakeTemporaryFolder(bad, &first), EINVAL);
    ASSERT_EQ(MakeTemporaryFolder("QDIR", &first), 0);
    ASSERT_EQ(MakeTemporaryFolder("QDIR", &second), 0);
    EXPECT_NE(first, second);
    struct stat folder {};
    ASSERT_EQ(::lstat(first.c_str(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // What the folder holds goes with it; a link inside is removed, not followed.
    const std::string outside = PathOf("outside.txt");
    std::ofstream(outside) << "kept";
    std::filesystem::create_directory(first + "/inner");
    std::ofstream(first + "/inner/file.txt") << "gone";
    // The link leads to the folder that holds outside.txt, so a removal that followed it would
    // delete that file too.
    std::filesystem::create_symlink(temp_.Path(), first + "/link");
    EXPECT_EQ(RemoveFolderTree(first), 0);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_EQ(RemoveFolderTree(second), 0);
}

TEST_F(LocalFileTest, PrivateFolderMustBeOursAlone) {
    const std::string tmp = (temp_.Path() / "tmp").string();
    std::filesystem::create_directory(tmp);
    const std::string shared = tmp + "/kelto-" + std::to_string(::getuid());
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    // The umask may have taken bits from the mode given to mkdir, for example 0777 to 0755 under
    // 022; chmod is not subject to it.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const char* before = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards before only tells
    // whether the variable was set.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    std::string path;
    EXPECT_EQ(MakeTemporaryFile("", "QTMP", &path), EPERM);
    EXPECT_EQ(MakeTemporaryFolder("QDIR", &path), EPERM);
    before ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace plat
