// The host's key-table file: a table written and read back whole, the bytes that are not one,
// and the codes a load and a save answer for a missing file, a damaged one and no folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/objects/key_table_file.h"
#include "platform/util/file_io.h"

namespace khost {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(KeyTableFileTest, ATableWrittenReadsBackWhole) {
    KeyAssignments keys;
    keys[{0x70, 0}] = {10, u"太字"};
    keys[{66, 2}] = {20, u"INITKELTOSTATUS"};
    keys[{67, 3}] = {1, u"a\tb"};  // a tab inside the script stays
    const std::vector<uint8_t> bytes = EncodeKeyTable(keys);
    const std::optional<KeyAssignments> read = ParseKeyTable(bytes, 16);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, keys);
    EXPECT_TRUE(ParseKeyTable(Bytes("KELTO KEY TABLE 1\n"), 16)->empty());
}

TEST(KeyTableFileTest, BytesThatAreNotATableAreRefused) {
    const char* const damaged[] = {
        "",                                      // no header
        "KELTO KEY TABLE 2\n",                   // another version
        "KELTO KEY TABLE 1",                     // header without its line end
        "KELTO KEY TABLE 1\n112\t0\t10\tx",      // last line cut
        "KELTO KEY TABLE 1\n112\t0\tx\n",        // fields missing
        "KELTO KEY TABLE 1\n112\t0\tten\tx\n",   // a kind that is no number
        "KELTO KEY TABLE 1\n112\t0\t0\tx\n",     // kind 0 assigns nothing
        "KELTO KEY TABLE 1\n99999999999\t0\t1\tx\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseKeyTable(Bytes(text), 16));
    }
    // More keys than the table may hold.
    EXPECT_FALSE(ParseKeyTable(Bytes("KELTO KEY TABLE 1\n1\t0\t1\ta\n2\t0\t1\tb\n"), 1));
}

TEST(KeyTableFileTest, LoadAndSaveAnswerTheKeyTableCodes) {
    char folder[] = "/tmp/key_table_XXXXXX";
    const std::string base = ::mkdtemp(folder);
    const std::u16string file = std::u16string(base.begin(), base.end()) + u"/user.key";
    KeyAssignments keys;
    keys[{0x71, 1}] = {10, u"斜体"};

    KeyAssignments loaded;
    EXPECT_EQ(LoadKeyTableFile(file, 16, loaded), key_table_code::kMissing);
    EXPECT_EQ(SaveKeyTableFile(file, keys), key_table_code::kOk);
    EXPECT_EQ(LoadKeyTableFile(file, 16, loaded), key_table_code::kOk);
    EXPECT_EQ(loaded, keys);

    const std::string local = base + "/user.key";
    ASSERT_EQ(plat::ReplaceFileAtomically(local, Bytes("not a table\n"), plat::NewFileAccess::Shared), 0);
    KeyAssignments kept = keys;
    EXPECT_EQ(LoadKeyTableFile(file, 16, kept), key_table_code::kDamaged);
    EXPECT_EQ(kept, keys);  // a failed load changes nothing

    const std::u16string noFolder = std::u16string(base.begin(), base.end()) + u"/gone/user.key";
    EXPECT_EQ(SaveKeyTableFile(noFolder, keys), key_table_code::kNoSaveFolder);

    std::remove(local.c_str());
    ::rmdir(base.c_str());
}

}  // namespace
}  // namespace khost
