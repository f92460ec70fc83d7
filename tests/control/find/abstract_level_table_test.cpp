// The select list's level table: its levels, the strings of the older record format and the
// "AbstractLevel" stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/search/abstract_level_table.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace abstract_level_table_test {
namespace {

using plat::ComPtr;

constexpr uint32_t kWriteMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

// Gives each test an empty memory storage and helpers that write, read back and load its
// "AbstractLevel" stream. A failed ASSERT in PutStream leaves that helper alone, and the calling
// test runs on.
class LevelStreamTest : public ::testing::Test {
protected:
    // The ASSERT macros return from the function, which a constructor does not allow, so a failure
    // is recorded with EXPECT.
    LevelStreamTest() { EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK); }

    // The create mode replaces a stream of the same name, so a test may call this repeatedly. The
    // stream is released on return, which lets the next exclusive open succeed.
    void PutStream(const std::vector<uint8_t>& bytes) {
        ComPtr<plat::IStream> stream;
        ASSERT_EQ(storage->CreateStream(u"AbstractLevel", kWriteMode, stream.Out()), plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
    }
    bool HasStream() {
        ComPtr<plat::IStream> stream;
        return plat::Succeeded(storage->OpenStream(u"AbstractLevel", plat::STGM_SHARE_EXCLUSIVE, stream.Out()));
    }
    std::vector<uint8_t> StreamContent() {
        ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->OpenStream(u"AbstractLevel", plat::STGM_SHARE_EXCLUSIVE, stream.Out()), plat::S_OK);
        // Room for 4096 bytes, far above what these tests save; a longer stream would come back
        // cut.
        std::vector<uint8_t> bytes(4096);
        uint32_t read = 0;
        // After a failed open nothing is read, and the result is an empty vector instead of a null
        // dereference.
        if (stream) { EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK); }
        bytes.resize(read);
        return bytes;
    }
    // Replaces the stored stream with the given bytes, then loads the table from it, so the result
    // depends on these bytes and not on what an earlier save left.
    int32_t Load(CAbstractLevelTable& table, const std::vector<uint8_t>& bytes) {
        PutStream(bytes);
        ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->OpenStream(u"AbstractLevel", plat::STGM_SHARE_EXCLUSIVE, stream.Out()), plat::S_OK);
        return table.LoadLevels(stream.Get());
    }

    ComPtr<plat::IStorage> storage;
};

// Builds stream bytes from 16-bit words, high byte first: the word 4 becomes the bytes 0 and 4.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> bytes;
    plat::BigEndianAppender out(bytes);
    for (uint16_t word : words) out.Append(word);
    return bytes;
}

TEST(AbstractLevelTableTest, LevelsOutsideOneToNineAreAbsentAndLongStringsAreCut) {
    CAbstractLevelTable table(nullptr);
    EXPECT_FALSE(table.StoreLevel(0, u"a", false));
    EXPECT_FALSE(table.StoreLevel(10, u"a", false));
    // 300 units go in and 256 stay; the store still succeeds, so a caller is not told of the cut
    // by the return value.
    ASSERT_TRUE(table.StoreLevel(1, std::u16string(300, u'字'), true));
    ASSERT_TRUE(table.StoreLevel(2, u"二", false));
    EXPECT_EQ(table.GetLevelString(1)->size(), 256u);
    EXPECT_TRUE(table.GetLevelFlag(1));
    EXPECT_FALSE(table.GetLevelFlag(2));
    EXPECT_EQ(table.GetLevelCount(), 2);
    // Levels out of range and levels in range that were not stored both answer null, so callers
    // have to test the pointer before they use it.
    EXPECT_EQ(table.GetLevelString(0), nullptr);
    EXPECT_EQ(table.GetLevelString(10), nullptr);
    EXPECT_EQ(table.GetLevelString(3), nullptr);
    // Level 1 itself is kept; what lies above the given level goes.
    table.DropLevelsAbove(1);
    EXPECT_EQ(table.GetLevelCount(), 1);
    EXPECT_EQ(table.GetLevelString(2), nullptr);
    EXPECT_EQ(table.Clear(), 1);
    EXPECT_EQ(table.GetLevelString(1), nullptr);
    EXPECT_FALSE(table.GetLevelFlag(1));
}

TEST(AbstractLevelTableTest, ByteLevelStringsUnescapeTheExpressionCharacters) {
    struct Case {
        std::string bytes;
        int32_t level;
        int32_t result;
        std::u16string text;
    };
    // The byte 0xFE and the byte behind it become a backslash and one expression character, so
    // 0xFE with t gives \{. The third case puts a two-byte character in front, which must be
    // converted without upsetting the escape behind it. In the fourth the literal is split because
    // b is a hexadecimal digit and would otherwise join the \xFE escape. The last two hold valid
    // text but levels outside 1 to 9.
    const Case cases[] = {
        {"\xFEt\xFEu\xFEv\xFEw", 1, 1, u"\\{\\}\\&\\|"},
        {"\xFEy\xFEz\xFE{\xFE~\xFE\x7F", 9, 1, u"\\:\\t\\?\\(\\)"},
        {"\x82\xA0\xFEt", 1, 1, u"あ\\{"},
        {"a\xFE" "b", 1, 0, u""},  // no escape: 0xFE stays, and is no code page 932 text
        {"a", 0, 0, u""},
        {"a", 10, 0, u""},
    };
    for (const Case& c : cases) {
        CAbstractLevelTable table(nullptr);
        EXPECT_EQ(table.StoreByteLevelString(c.bytes, c.level), c.result) << c.bytes;
        const std::u16string* text = table.GetLevelString(c.level);
        // A refused string leaves its level absent, which is compared here as empty text.
        EXPECT_EQ(text != nullptr ? *text : u"", c.text) << c.bytes;
    }
}

TEST_F(LevelStreamTest, SavedLevelsLoadBackWithCountCurrentAndFlags) {
    CAbstractLevelTable table(nullptr);
    ASSERT_TRUE(table.StoreLevel(1, u"りんご", true));
    ASSERT_TRUE(table.StoreLevel(2, u"ab", false));
    table.SetCurrentLevel(1);
    ASSERT_EQ(table.SaveLevels(storage.Get()), engine_result::kOk);
    // After the header words 1, 4, 1, 1 comes the size in two words, here 23: a fixed 14, 5 for
    // the units of both strings and 2 for each string's length word. Then follow the count 2, the
    // current level 1, the strings with their lengths 3 and 2, and last the flags word, 1 because
    // level 1 alone is flagged.
    const std::vector<uint8_t> expected =
        Words({1, 4, 1, 1, 0, 14 + 5 + 4, 2, 1, 3, u'り', u'ん', u'ご', 2, u'a', u'b', 1});
    EXPECT_EQ(StreamContent(), expected);

    CAbstractLevelTable loaded(nullptr);
    // Loading from the written-out words checks the reader against the format itself and not just
    // against the writer.
    ASSERT_EQ(Load(loaded, expected), engine_result::kOk);
    EXPECT_EQ(loaded.GetLevelCount(), 2);
    EXPECT_EQ(loaded.GetCurrentLevel(), 1);
    EXPECT_EQ(*loaded.GetLevelString(1), u"りんご");
    EXPECT_EQ(*loaded.GetLevelString(2), u"ab");
    EXPECT_TRUE(loaded.GetLevelFlag(1));
    EXPECT_FALSE(loaded.GetLevelFlag(2));
}

// If the older stream stayed, a later load could bring back levels the table no longer has.
TEST_F(LevelStreamTest, SavingWithoutLevelsRemovesAnOlderStream) {
    PutStream(Words({1, 4, 1, 1}));
    CAbstractLevelTable table(nullptr);
    ASSERT_EQ(table.SaveLevels(storage.Get()), engine_result::kOk);
    EXPECT_FALSE(HasStream());
}

TEST_F(LevelStreamTest, BadStreamsAreRefusedAndLeaveTheTableAsItWas) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
    };
    // A complete header with another fourth word is an unsupported version; the rest is bad data.
    // The string claims 0xFFFF units where one follows, ten levels exceed the nine a table holds,
    // and a current level of 1 cannot stand with a count of 0.
    const Case cases[] = {
        {"another header", Words({1, 4, 1, 2, 0, 14, 0, 0, 0}), engine_result::kUnsupportedVersion},
        {"short header", Words({1, 4}), engine_result::kBadData},
        {"string longer than the stream", Words({1, 4, 1, 1, 0, 30, 1, 1, 0xFFFF, u'a'}), engine_result::kBadData},
        {"ten levels", Words({1, 4, 1, 1, 0, 14, 10, 0}), engine_result::kBadData},
        {"current above the count", Words({1, 4, 1, 1, 0, 14, 0, 1}), engine_result::kBadData},
    };
    for (const Case& c : cases) {
        CAbstractLevelTable table(nullptr);
        // The level stored beforehand shows that a refused load neither clears the table nor fills
        // it in part.
        ASSERT_TRUE(table.StoreLevel(1, u"kept", false));
        EXPECT_EQ(Load(table, c.bytes), c.result) << c.what;
        EXPECT_EQ(*table.GetLevelString(1), u"kept") << c.what;
        EXPECT_EQ(table.GetLevelCount(), 1) << c.what;
    }
}

TEST_F(LevelStreamTest, AStreamWithoutTheFlagsWordLoadsWithFlagsOff) {
    CAbstractLevelTable table(nullptr);
    // The size is 12 + 3: the fixed part is 2 less than with a flags word, and the single string
    // adds 2 for its length and 1 for its unit. The stream simply ends behind the x, which is
    // accepted.
    ASSERT_EQ(Load(table, Words({1, 4, 1, 1, 0, 12 + 3, 1, 1, 1, u'x'})), engine_result::kOk);
    EXPECT_EQ(*table.GetLevelString(1), u"x");
    EXPECT_FALSE(table.GetLevelFlag(1));
    EXPECT_EQ(table.GetCurrentLevel(), 1);
}

}  // namespace
}  // namespace abstract_level_table_test
}  // namespace vlk
