// The library's error table: each index's message, category, status and number.
#include <gtest/gtest.h>

#include "library/frame/library_errors.h"

namespace klib::test {
namespace {

TEST(LibraryErrorTableTest, EntriesCarryTheirCodes) {
    struct Expected {
        uint32_t index;
        uint32_t category;
        uint32_t status;
        int32_t number;
    };
    // A sample of rows, not the whole table, which is why each row carries its index. Several
    // indexes share one set of codes: 12, 27 and 78 all give category 2 and number 800.
    static constexpr Expected kExpected[] = {
        {0, 6, 0x80020006, 104},  {1, 11, 0x800704C7, 200}, {2, 9, 0x8001FFFF, 980},  {12, 2, 0x8007000D, 800},
        {27, 2, 0x8007000D, 800}, {78, 2, 0x8007000D, 800}, {81, 7, 0x8007000D, 800}, {84, 9, 0x8001FFFF, 980},
        {88, 2, 0x8007007B, 101}, {89, 5, 0x80010101, 1},   {90, 5, 0x8007000E, 1},   {94, 4, 0x80070013, 351},
    };
    for (const Expected& expected : kExpected) {
        const LibraryError& entry = LibraryErrorTable[expected.index];
        // The index is added to the failure text, since the loop would otherwise not tell which
        // row is wrong.
        EXPECT_EQ(entry.category, expected.category) << expected.index;
        EXPECT_EQ(entry.status, expected.status) << expected.index;
        EXPECT_EQ(entry.number, expected.number) << expected.index;
    }
    // The string views compare the characters; comparing plain pointers would compare addresses.
    EXPECT_EQ(std::u16string_view(LibraryErrorTable[0].message), u"指定したオブジェクトは無効なオブジェクトです。");
    EXPECT_EQ(std::u16string_view(LibraryErrorTable[94].message), u"参照専用のため上書き保存できません。");
    // Walks the entire table, so entries missing from the sample above are at least known to have
    // a message.
    for (const LibraryError& entry : LibraryErrorTable) EXPECT_NE(std::u16string_view(entry.message), u"");
}

}  // namespace
}  // namespace klib::test
