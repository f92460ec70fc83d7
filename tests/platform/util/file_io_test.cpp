/*
 * Runs the atomic replace, the bounded read and the piecewise replacement against real files in a
 * temporary folder. New bytes gather in a temporary beside the target and reach its name at the
 * end, so the checks look both at the target, which holds the old or the new bytes whole, and at
 * the folder listing, which shows leftovers. Success is 0 and failure an errno value. The fault
 * test makes one numbered file call after another fail, to stop a save at one step after the next.
 */
#include "platform/util/file_io.h"
#include "tests/support/temp_folder.h"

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
#include <set>
#include <utility>

#include "platform/util/file_calls.h"
#include "platform/util/temporary_file.h"

namespace file_io_test {

class FileIoTest : public ::testing::Test {
protected:

    // Must stay ahead of folder_, whose initializer calls temp_.Path(); members are initialized in
    // the order they are declared.
    test_support::TempFolder temp_{"kelto-file-io-test"};
    std::filesystem::path folder_ = temp_.Path();
};

// A view, not a copy: the text must outlive the call it is passed to. A string made in the
// argument itself does, as it lasts to the end of the full expression.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A failed read gives a marker text rather than an empty string, so it cannot pass for an empty
// file. The code goes to error when asked for, 0 on success.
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
    // The length is given because the text holds a zero byte: 6 + 1 + 5 = 12. Without it the view
    // would end after "second".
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
    // A mode set by hand between the two saves, so the second has to take it from the file it
    // replaces.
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
    // The trailing slash leaves no file name to write.
    EXPECT_NE(plat::ReplaceFileAtomically(folder_.string() + "/", Bytes("new"), plat::NewFileAccess::Private), 0);
    EXPECT_EQ(ReadText(path, 100), "old");
}

TEST_F(FileIoTest, BoundedReadRefusesLargeAndSpecialFiles) {
    const std::string path = (folder_ / "data").string();
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("12345"), plat::NewFileAccess::Private), 0);
    int error = 0;
    // The limit is inclusive: five bytes pass at 5 and give EFBIG at 4.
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

    // A reader of the file at any offset opens with the same refusals.
    plat::FileReader reader;
    EXPECT_EQ(reader.Open(path, 4, false), EFBIG);
    EXPECT_EQ(reader.Open(fifo, 100, false), EINVAL);
    EXPECT_EQ(reader.Open((folder_ / "missing").string(), 100, false), ENOENT);
}

std::set<std::string> Entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A replacement written in pieces (out of order, one over another, cut short) reaches the file
// only at its commit; one dropped uncommitted leaves the old file and no temporary. A reader
// reads any stretch of the file as it was at its open, and no further.
TEST_F(FileIoTest, AReplacementWrittenInPiecesReachesTheFileAtItsCommitAndAReaderReadsAnyStretch) {
    const std::string path = (folder_ / "doc.bin").string();
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("old"), plat::NewFileAccess::Shared), 0);
    {
        plat::FileReplacement dropped;
        ASSERT_EQ(dropped.Begin(path, plat::NewFileAccess::Shared), 0);
        ASSERT_EQ(dropped.WriteAt(0, Bytes("never")), 0);
        // doc.bin and the temporary with the uncommitted bytes; leaving the block without a commit
        // removes the latter.
        EXPECT_EQ(Entries(folder_).size(), 2u);
    }
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"doc.bin"});
    EXPECT_EQ(ReadText(path, 100), "old");

    plat::FileReplacement replacement;
    ASSERT_EQ(replacement.Begin(path, plat::NewFileAccess::Shared), 0);
    // Seven bytes go in at 6, the gap before them is filled, then h is overwritten by H. That
    // makes 13 bytes, "Hello world!!", and the resize to 12 cuts the last mark.
    ASSERT_EQ(replacement.WriteAt(6, Bytes("world!!")), 0);
    ASSERT_EQ(replacement.WriteAt(0, Bytes("hello ")), 0);
    ASSERT_EQ(replacement.WriteAt(0, Bytes("H")), 0);
    ASSERT_EQ(replacement.Resize(12), 0);
    uint8_t back[16] = {};
    size_t got = 0;
    ASSERT_EQ(replacement.ReadAt(6, back, &got), 0);
    EXPECT_EQ(std::string(back, back + got), "world!");
    EXPECT_EQ(ReadText(path, 100), "old");
    ASSERT_EQ(replacement.Commit(), 0);
    EXPECT_EQ(ReadText(path, 100), "Hello world!");
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"doc.bin"});

    plat::FileReader reader;
    ASSERT_EQ(reader.Open(path, 100, false), 0);
    // The name now leads to a new 21-byte file, while the open reader keeps the 12-byte one it
    // opened.
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("Hello world! and more"), plat::NewFileAccess::Shared), 0);
    EXPECT_EQ(reader.Size(), 12u);
    // With a six-byte buffer, offset 11 gives one byte, and offsets at or past the end, 12 and 99,
    // give none and still succeed.
    const std::pair<uint64_t, std::string_view> stretches[] = {{0, "Hello "}, {6, "world!"}, {11, "!"}, {12, ""}, {99, ""}};
    for (const auto& [offset, expected] : stretches) {
        uint8_t buffer[6] = {};
        ASSERT_EQ(reader.ReadAt(offset, buffer, &got), 0) << offset;
        EXPECT_EQ(std::string(buffer, buffer + got), expected) << offset;
    }
}

// Every injected failure of every file call of a replacement, once or as a crash: the old file
// stays byte for byte; a single failure leaves no temporary, and the save after a crash removes
// the one the crash left. Long names fall back to a short temporary name.
TEST_F(FileIoTest, EveryFailedStepOfAReplaceLeavesTheOldFile) {
    struct Case {
        std::string name;
        int error;
        plat::FileFaultKind kind;
    };
    // 250 characters fit the usual limit of 255 for a name, but not with the leading dot, the
    // 11-character marker and the six-character ending of a temporary: 1 + 250 + 11 + 6 = 268.
    const std::string longName(250, 'n');
    const Case cases[] = {
        {"doc.bin", ENOSPC, plat::FileFaultKind::Once},
        {"doc.bin", EIO, plat::FileFaultKind::Crash},
        {longName, EDQUOT, plat::FileFaultKind::Once},
        {longName, EIO, plat::FileFaultKind::Crash},
    };
    // Lengths and letters differ, so a cut file or a mix of old and new cannot equal either.
    const std::string old(5000, 'o');
    const std::string replacement(9000, 'r');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 10) + " errno " + std::to_string(c.error));
        const std::string path = (folder_ / c.name).string();
        ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes(old), plat::NewFileAccess::Shared), 0);
        bool saved = false;
        // nth is the file call that fails. It rises by one until a save succeeds, as it does once
        // nth lies beyond the last call; the bound of 100 keeps a save that never succeeds from
        // looping forever.
        for (uint64_t nth = 1; nth < 100 && !saved; ++nth) {
            int error = 0;
            bool hit = false;
            {
                // The block ends the fault before the checks below, whose own file calls must
                // work.
                plat::ScopedFileFault fault(nth, c.error, c.kind);
                error = plat::ReplaceFileAtomically(path, Bytes(replacement), plat::NewFileAccess::Shared);
                hit = fault.Hit();
            }
            saved = error == 0;
            // A save that failed without reaching the fault broke for some other reason.
            EXPECT_TRUE(hit || saved) << "call " << nth;
            if (saved) break;
            EXPECT_EQ(error, c.error) << "call " << nth;
            EXPECT_EQ(ReadText(path, 100000), old) << "call " << nth;
            if (c.kind == plat::FileFaultKind::Once) {
                EXPECT_EQ(Entries(folder_), std::set<std::string>{c.name}) << "call " << nth;
            } else {
                // After a crash the temporary may still lie there. This save without a fault
                // clears it and writes the old bytes again, so the next nth starts from the same
                // state.
                ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes(old), plat::NewFileAccess::Shared), 0);
                EXPECT_EQ(Entries(folder_), std::set<std::string>{c.name}) << "call " << nth;
            }
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadText(path, 100000), replacement);
        // The folder listing is compared with a single name, so the next case needs an empty
        // folder.
        std::filesystem::remove(path);
    }
}

TEST_F(FileIoTest, ANameTooLongIsANameErrorAndTheFolderStaysClean) {
    // Here the target's own name is over the limit, so a shorter temporary name cannot help, and
    // none may be left behind.
    const std::string path = (folder_ / std::string(300, 'n')).string();
    EXPECT_EQ(plat::ReplaceFileAtomically(path, Bytes("x"), plat::NewFileAccess::Shared), ENAMETOOLONG);
    EXPECT_EQ(plat::CheckFileReplaceable(path), ENAMETOOLONG);
    EXPECT_TRUE(Entries(folder_).empty());
}

TEST_F(FileIoTest, ReplacingThroughALinkWritesItsTargetAndKeepsTheLink) {
    std::filesystem::create_directories(folder_ / "real");
    const std::filesystem::path target = folder_ / "real" / "doc.bin";
    ASSERT_EQ(plat::ReplaceFileAtomically(target.string(), Bytes("old"), plat::NewFileAccess::Shared), 0);
    // Relative links resolve from the folder that holds them: first leads to second, which leads
    // to real/doc.bin. Renaming over first itself would turn the link into a plain file and leave
    // the target old.
    std::filesystem::create_symlink("real/doc.bin", folder_ / "second");
    std::filesystem::create_symlink("second", folder_ / "first");
    ASSERT_EQ(plat::ReplaceFileAtomically((folder_ / "first").string(), Bytes("new"), plat::NewFileAccess::Shared), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "first"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "second"));
    EXPECT_EQ(ReadText(target.string(), 100), "new");
    EXPECT_EQ(Entries(folder_ / "real"), std::set<std::string>{"doc.bin"});
    EXPECT_EQ(Entries(folder_), (std::set<std::string>{"first", "real", "second"}));

    // A link to a file not there yet makes it; a loop of links is refused.
    std::filesystem::create_symlink("real/later.bin", folder_ / "dangling");
    ASSERT_EQ(plat::ReplaceFileAtomically((folder_ / "dangling").string(), Bytes("made"), plat::NewFileAccess::Shared),
              0);
    EXPECT_EQ(ReadText((folder_ / "real" / "later.bin").string(), 100), "made");
    std::filesystem::create_symlink("loop", folder_ / "loop");
    EXPECT_EQ(plat::ReplaceFileAtomically((folder_ / "loop").string(), Bytes("x"), plat::NewFileAccess::Shared), ELOOP);
}

TEST_F(FileIoTest, ReplaceKeepsTheOwnerAndGroupWhereItMaySetThem) {
    const std::string path = (folder_ / "doc.bin").string();
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("v1"), plat::NewFileAccess::Shared), 0);
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    // Root may give a file to any ids, so made-up ones will do. Another user keeps itself as owner
    // and can pick just a group it belongs to.
    if (owner == 0) {
        owner = 4321;
        group = 8765;
    } else {
        gid_t groups[256];
        const int count = ::getgroups(256, groups);
        // Stops at the first group other than the current one. A failed getgroups returns -1, so
        // the loop does not run and the test is skipped.
        for (int i = 0; i < count && group == ::getegid(); ++i) group = groups[i];
        if (group == ::getegid()) GTEST_SKIP() << "no second group to give the file";
    }
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_EQ(plat::ReplaceFileAtomically(path, Bytes("v2"), plat::NewFileAccess::Shared), 0);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
}

TEST_F(FileIoTest, OnlyStaleTemporariesOfTheSameTargetAreRemoved) {
    const std::filesystem::path target = folder_ / "doc.bin";
    ASSERT_EQ(plat::ReplaceFileAtomically(target.string(), Bytes("v1"), plat::NewFileAccess::Shared), 0);
    // Stays in scope through the save below, so its file is still in use then and must survive.
    plat::TemporaryFile live;  // another writer's save in progress
    ASSERT_EQ(live.Create(target), 0);
    const std::set<std::string> kept = {"doc.bin", live.Path().substr(folder_.string().size() + 1),
                                        ".other.bin.kelto-tmp-AAAAAA", ".doc.bin.kelto-tmp-toolong"};
    std::ofstream(folder_ / ".other.bin.kelto-tmp-AAAAAA") << "another target's";
    std::ofstream(folder_ / ".doc.bin.kelto-tmp-toolong") << "not one of ours";
    // Same target and a six-character ending, like a real temporary, but with no writer behind it.
    // The ending "toolong" has seven characters, so that file is not taken for one.
    std::ofstream(folder_ / ".doc.bin.kelto-tmp-BBBBBB") << "stale";
    ASSERT_EQ(plat::ReplaceFileAtomically(target.string(), Bytes("v2"), plat::NewFileAccess::Shared), 0);
    EXPECT_EQ(Entries(folder_), kept);
}

}  // namespace file_io_test
