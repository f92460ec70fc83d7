// Script files from the command line: only regular files, and none larger than the limit.
#include "host/script/script_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace khost::script {
namespace {

class ScriptFileTest : public ::testing::Test {
protected:

    std::string Write(const char* name, size_t size) {
        const std::string path = folder_ / name;
        // Binary mode keeps the size exact, which matters for files right at the limit; size 0
        // still creates the file.
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    test_support::TempFolder temp_{"kelto-script-file-test"};
    // Initialised from temp_, so it must stay declared after it.
    std::filesystem::path folder_ = temp_.Path();
};

TEST_F(ScriptFileTest, RegularFilesUpToTheLimitAreRead) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(ReadScriptFile(Write("empty.kls", 0), bytes, error));
    EXPECT_TRUE(bytes.empty());
    // A file of exactly kMaxScriptBytes is still accepted; the refusal begins one byte above, as
    // the large.kls case of the next test shows.
    EXPECT_TRUE(ReadScriptFile(Write("full.kls", kMaxScriptBytes), bytes, error));
    EXPECT_EQ(bytes.size(), kMaxScriptBytes);
}

TEST_F(ScriptFileTest, WhatIsNoRegularFileOrTooLargeIsRefusedWithItsReason) {
    const std::string fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // with no writer: reading it would wait for ever
    struct Case {
        std::string path;
        std::string reason;
    };
    // The table creates large.kls while it is being built, whereas missing.kls is only named and
    // never written.
    const Case cases[] = {
        {fifo, "not a regular file"},
        {folder_, "not a regular file"},
        {"/dev/zero", "not a regular file"},  // a device that never ends
        {Write("large.kls", kMaxScriptBytes + 1), "larger than 1 MiB"},
        {folder_ / "missing.kls", "No such file or directory"},
    };
    for (const Case& c : cases) {
        // The string starts with content, so that a refused read can be seen to leave the caller's
        // bytes alone instead of emptying them.
        std::string bytes = "kept";
        std::string error;
        EXPECT_FALSE(ReadScriptFile(c.path, bytes, error)) << c.path;
        // The reason is compared in full; for the missing file it is the system's own wording for
        // ENOENT.
        EXPECT_EQ(error, c.reason) << c.path;
        EXPECT_EQ(bytes, "kept") << c.path;
    }
}

}  // namespace
}  // namespace khost::script
