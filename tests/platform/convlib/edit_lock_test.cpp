/*
 * Checks that a document can be locked for editing by one holder at a time, both inside a process
 * and between processes. The fixture gives the tests a folder of their own and forks a child when
 * a second process is needed. A lock is taken by Acquire, which returns 0 or an errno value, and
 * is released when its EditLock is destroyed.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/convlib/edit_lock.h"

namespace plat {
namespace {

class EditLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() / ("kelto-edit-lock-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        document_ = (folder_ / "doc.qkd").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Whether a child process can take the document's lock (its exit status: 0 taken, 1 refused).
    int ChildAcquire() const {
        const pid_t child = ::fork();
        if (child == 0) {
            // The child ends through _exit, so this lock's destructor does not run and the test
            // framework's own cleanup is not repeated in the child.
            EditLock lock;
            const int error = lock.Acquire(document_);
            ::_exit(error == 0 ? 0 : (error == EWOULDBLOCK ? 1 : 2));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit status and gives -1, which matches neither
        // expected answer.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
    std::string document_;
};

TEST_F(EditLockTest, HoldersOfOnePathExcludeEachOtherInOneProcessAndAcrossProcesses) {
    {
        EditLock first;
        // The document itself does not exist yet, so locking needs just its path.
        ASSERT_EQ(first.Acquire(document_), 0);
        // Asking again on the object that holds the lock gives EBUSY, while another object or
        // process gets EWOULDBLOCK.
        EXPECT_EQ(first.Acquire(document_), EBUSY);
        EditLock second;
        EXPECT_EQ(second.Acquire(document_), EWOULDBLOCK);
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(ChildAcquire(), 1);
        EXPECT_TRUE(std::filesystem::exists(EditLockPath(document_)));
    }
    // Released: the lock file is gone and anyone may take the lock.
    EXPECT_FALSE(std::filesystem::exists(EditLockPath(document_)));
    EXPECT_EQ(ChildAcquire(), 0);
    // The child took the lock and ended without releasing it, so the lock has to end with its
    // process.
    EditLock again;
    EXPECT_EQ(again.Acquire(document_), 0);
}

TEST_F(EditLockTest, EveryNameOfTheFileSharesOneLock) {
    { std::FILE* file = std::fopen(document_.c_str(), "w"); std::fclose(file); }
    // The folder must exist, or the path through sub/.. would lead nowhere.
    std::filesystem::create_directories(folder_ / "sub");
    std::filesystem::create_symlink(document_, folder_ / "link.qkd");
    EditLock lock;
    ASSERT_EQ(lock.Acquire(document_), 0);
    for (const std::filesystem::path& other : {folder_ / "link.qkd", folder_ / "sub" / ".." / "doc.qkd"}) {
        EditLock second;
        EXPECT_EQ(second.Acquire(other.string()), EWOULDBLOCK) << other;
    }
}

TEST_F(EditLockTest, ALockFileLeftByAnEndedHolderDoesNotBlock) {
    std::filesystem::create_directories(folder_);
    { std::FILE* stale = std::fopen(EditLockPath(document_).c_str(), "w"); std::fclose(stale); }
    // The file is there but nobody holds it, so its presence alone must not count as a lock.
    EditLock lock;
    EXPECT_EQ(lock.Acquire(document_), 0);
}

TEST_F(EditLockTest, LongNamesGetAHashedLockName) {
    // A name of 250 bytes leaves 5 of the usual 255 for anything a lock name adds.
    const std::string longName(250, 'x');
    const std::filesystem::path lockPath = EditLockPath((folder_ / longName).string());
    EXPECT_LE(lockPath.filename().string().size(), 255u);
    EXPECT_EQ(lockPath.parent_path(), folder_);
    EditLock lock;
    EXPECT_EQ(lock.Acquire((folder_ / longName).string()), 0);
}

}  // namespace
}  // namespace plat
