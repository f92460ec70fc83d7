/*
 * Exercises the legacy reader module, whose answers come from a script set by the test and not
 * from real documents. The fixture loads the module into its own table, and Convert calls the load
 * entry with a kind, a path, a password buffer and an output folder. Script and call counters are
 * shared outside the fixture, so TearDown clears the script for the next test.
 */
#include "platform/modules/converters/legacy_reader_library.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace plat {
namespace {

class LegacyReaderLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureLegacyReaderLibraryRegistered(table_));
        module_ = table_.Load(kLegacyReaderLibraryName);
        ASSERT_NE(module_, nullptr);
        // An all-null buffer is the empty password, and it also ends any shorter password copied
        // in later.
        password_.fill('\0');
    }
    void TearDown() override {
        static_cast<void>(table_.Free(module_));
        SetLegacyReaderScript({});
    }
    // The entry's answer is in the low 16 bits of the returned word, so it is narrowed before
    // comparing. Callers pass the folder with its closing slash.
    int16_t Convert(ModuleWord kind, const char* path, const char* password, const char* folder) {
        const ModuleWord arguments[] = {kind, reinterpret_cast<ModuleWord>(path),
                                        reinterpret_cast<ModuleWord>(password), reinterpret_cast<ModuleWord>(folder)};
        return static_cast<int16_t>(*table_.GetEntry(module_, kLegacyToVersion6Entry)->Call(arguments));
    }

    ModuleTable table_;
    ModuleTable::Handle module_ = nullptr;
    std::array<char, kLegacyPasswordBufferSize> password_{};
    test_support::TempFolder folder_{"kelto-reader"};
};

TEST_F(LegacyReaderLibraryTest, WithoutAScriptNothingIsRead) {
    const std::string folder = folder_.Path().string() + "/";
    EXPECT_EQ(Convert(0, "/x/old.jx3", password_.data(), folder.c_str()), legacy_answer::kCannotRead);
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
    const ModuleWord save[] = {reinterpret_cast<ModuleWord>("/x/v6.QBW"), 5};
    EXPECT_EQ(static_cast<int16_t>(*table_.GetEntry(module_, kVersion6ToVersion4Entry)->Call(save)),
              legacy_answer::kCannotRead);
    // Refused calls are counted as well, one for each direction.
    EXPECT_EQ(GetLegacyReaderCalls().loads, 1u);
    EXPECT_EQ(GetLegacyReaderCalls().saves, 1u);
}

TEST_F(LegacyReaderLibraryTest, AScriptedConversionLeavesTheVersion6DocumentInTheFolder) {
    LegacyReaderScript script;
    script.loadAnswer = legacy_answer::kDone;
    script.version6Bytes = {1, 2, 3};
    script.password = "key";
    SetLegacyReaderScript(script);
    const std::string folder = folder_.Path().string() + "/";
    // The buffer is still empty while the script wants "key", so the first try fails on the
    // password alone.
    EXPECT_EQ(Convert(1, "C:\\docs\\old.jx4", password_.data(), folder.c_str()), legacy_answer::kWrongPassword);
    std::copy_n("key", 3, password_.begin());
    EXPECT_EQ(Convert(1, "C:\\docs\\old.jx4", password_.data(), folder.c_str()), legacy_answer::kDone);
    // The output takes the source's base name, found after the last backslash, with the new
    // extension: old.jx4 becomes old.QBW.
    std::ifstream in(folder_.Path() / "old.QBW", std::ios::binary);
    EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}), (std::vector<char>{1, 2, 3}));
    EXPECT_EQ(GetLegacyReaderCalls().lastKind, 1);
}

TEST_F(LegacyReaderLibraryTest, BadArgumentsAreRefused) {
    // The script would accept a conversion with an empty password, so each refusal below is caused
    // by the one bad argument.
    SetLegacyReaderScript({legacy_answer::kDone, {1}, "", legacy_answer::kDone});
    const std::string folder = folder_.Path().string() + "/";
    std::array<char, kLegacyPasswordBufferSize> unterminated;
    // No null anywhere in the buffer, so the reader must stop at the buffer's size and refuse, not
    // read on.
    unterminated.fill('x');
    // One byte over the longest path allowed.
    const std::string tooLong(kLegacyMaxPathBytes + 1, 'a');
    EXPECT_EQ(Convert(2, "/x/a.jx3", password_.data(), folder.c_str()), legacy_answer::kCannotRead);
    EXPECT_EQ(Convert(0, nullptr, password_.data(), folder.c_str()), legacy_answer::kCannotRead);
    EXPECT_EQ(Convert(0, "/x/a.jx3", unterminated.data(), folder.c_str()), legacy_answer::kCannotRead);
    EXPECT_EQ(Convert(0, tooLong.c_str(), password_.data(), folder.c_str()), legacy_answer::kCannotRead);
    EXPECT_EQ(Convert(0, "/x/a.jx3", password_.data(), "/no/such/folder/"), legacy_answer::kCannotRead);
    // In code page 932, 0x81 begins a two-byte character, and here the second byte is missing.
    EXPECT_EQ(Convert(0, "/x/\x81", password_.data(), folder.c_str()), legacy_answer::kCannotRead)
        << "not code page 932";
    // No refused call may leave a file behind, not even a partial one.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

}  // namespace
}  // namespace plat
