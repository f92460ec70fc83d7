#include "platform/util/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

TEST_F(FileIoTest, AtomicWriteReplacesTheFileAndCreatesPrivateFolders) {
    const std::string path = (folder_ / "a" / "b" / "settings.json").string();
    ASSERT_TRUE(plat::WriteFileAtomically(path, "first"));
    ASSERT_TRUE(plat::WriteFileAtomically(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(plat::ReadFileBounded(path, 100), std::string("second\0bytes", 12));

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder_ / "a").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "a" / "b"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(FileIoTest, AFailedWriteLeavesTheOldFile) {
    const std::string path = (folder_ / "kept.txt").string();
    ASSERT_TRUE(plat::WriteFileAtomically(path, "old"));
    const std::filesystem::path blocker = folder_ / "blocker";
    std::ofstream(blocker) << "a file where a folder is needed";
    EXPECT_FALSE(plat::WriteFileAtomically((blocker / "x.txt").string(), "new"));
    EXPECT_FALSE(plat::WriteFileAtomically(folder_.string() + "/", "new"));
    EXPECT_EQ(plat::ReadFileBounded(path, 100), "old");
}

TEST_F(FileIoTest, BoundedReadRefusesLargeAndSpecialFiles) {
    const std::string path = (folder_ / "data").string();
    ASSERT_TRUE(plat::WriteFileAtomically(path, "12345"));
    EXPECT_EQ(plat::ReadFileBounded(path, 5), "12345");
    EXPECT_EQ(plat::ReadFileBounded(path, 4), std::nullopt);
    EXPECT_EQ(plat::ReadFileBounded((folder_ / "missing").string(), 100), std::nullopt);
    EXPECT_EQ(plat::ReadFileBounded(folder_.string(), 100), std::nullopt);

    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(plat::ReadFileBounded(fifo, 100), std::nullopt);  // returns at once rather than wait
}

}  // namespace file_io_test
