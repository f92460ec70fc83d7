#include "platform/util/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>
#include <filesystem>
#include <fstream>

namespace file_io_test {

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelto-file-io-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string ReadText(const std::string& path, size_t maxBytes, int* error = nullptr) {
    std::vector<uint8_t> bytes;
    const int result = plat::ReadWholeFile(path, maxBytes, false, bytes);
    if (error) *error = result;
    return result == 0 ? std::string(bytes.begin(), bytes.end()) : std::string("<error>");
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
}

TEST_F(FileIoTest, PrivateReplaceWritesTheFileAndCreatesPrivateFolders) {
    const std::string path = (folder_ / "a" / "b" / "settings.json").string();
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("first"), plat::NewFileAccess::Private), 0);
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes(std::string_view("second\0bytes", 12)),
                                          plat::NewFileAccess::Private),
              0);
    EXPECT_EQ(ReadText(path, 100), std::string("second\0bytes", 12));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(folder_ / "a"), 0700u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "a" / "b"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

TEST_F(FileIoTest, SharedReplaceKeepsTheModeOfTheReplacedFile) {
    const std::string path = (folder_ / "doc.bin").string();
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("v1"), plat::NewFileAccess::Shared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("v2"), plat::NewFileAccess::Shared), 0);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(ReadText(path, 100), "v2");
    // Shared writes do not create folders.
    EXPECT_EQ(plat::ReplaceFileAtomically((folder_ / "none" / "x").string(), Bytes("x"), plat::NewFileAccess::Shared),
              ENOENT);
}

TEST_F(FileIoTest, AFailedWriteLeavesTheOldFile) {
    const std::string path = (folder_ / "kept.txt").string();
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("old"), plat::NewFileAccess::Private), 0);
    const std::filesystem::path blocker = folder_ / "blocker";
    std::ofstream(blocker) << "a file where a folder is needed";
    EXPECT_NE(plat::ReplaceFileAtomically((blocker / "x.txt").string(), Bytes("new"), plat::NewFileAccess::Private), 0);
    EXPECT_NE(plat::ReplaceFileAtomically(folder_.string() + "/", Bytes("new"), plat::NewFileAccess::Private), 0);
    EXPECT_EQ(ReadText(path, 100), "old");
}

TEST_F(FileIoTest, BoundedReadRefusesLargeAndSpecialFiles) {
    const std::string path = (folder_ / "data").string();
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("12345"), plat::NewFileAccess::Private), 0);
    int error = 0;
    EXPECT_EQ(ReadText(path, 5), "12345");
    ReadText(path, 4, &error);
    EXPECT_EQ(error, EFBIG);
    ReadText((folder_ / "missing").string(), 100, &error);
    EXPECT_EQ(error, ENOENT);
    ReadText(folder_.string(), 100, &error);
    EXPECT_NE(error, 0);

    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ReadText(fifo, 100, &error);  // returns at once rather than wait for a writer
    EXPECT_EQ(error, EINVAL);
}

}  // namespace file_io_test
