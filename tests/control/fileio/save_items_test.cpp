/*
 * Pins the exact bytes of the small blocks that a save builds: a title cut for code page 932, the
 * version key, the position names and the element information record. The builders take plain
 * values and return containers, so no storage is needed and the tests do not depend on each other.
 * Changing an expected byte here means changing the layout that is written.
 */
#include "control/fileio/save_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util/utf16_string.h"

namespace {

using namespace vlk;

std::u16string Repeat(std::u16string_view piece, size_t times) {
    std::u16string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(SaveItems, TitlesAreCutToSixtyBytesOfWholeCodePage932Characters) {
    struct Case {
        const char* what;
        std::u16string title;
        std::u16string kept;
    };
    // Fifty-nine bytes leave one of the sixty free, and 漢 needs two, so the title ends at 59
    // instead of keeping a lone lead byte. From 58 the same character fits exactly.
    const std::u16string ascii59 = Repeat(u"a", 59);
    // A character without a code page form becomes one question mark: the surrogate pair in the
    // last case gives one, not two, and the lone surrogate gives another.
    const Case cases[] = {
        {"empty", u"", u""},
        {"60 single bytes", Repeat(u"a", 60), Repeat(u"a", 60)},
        {"61 single bytes", Repeat(u"a", 61), Repeat(u"a", 60)},
        {"30 double bytes", Repeat(u"漢", 30), Repeat(u"漢", 30)},
        {"31 double bytes", Repeat(u"漢", 31), Repeat(u"漢", 30)},
        {"lead byte at 59", ascii59 + u"漢", ascii59},
        {"lead byte at 58", Repeat(u"a", 58) + u"漢字", Repeat(u"a", 58) + u"漢"},
        {"half-width kana are single bytes", Repeat(u"ｱ", 61), Repeat(u"ｱ", 60)},
        {"no code page form", u"\U0001F600題\xD800", u"?題?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::Utf16ToUtf8(TitleForCodePage932(c.title)), plat::Utf16ToUtf8(c.kept)) << c.what;
    }
    // A long title costs no more than the sixty bytes it keeps.
    EXPECT_EQ(TitleForCodePage932(std::u16string(1'000'000, u'字')).size(), 30u);
}

TEST(SaveItems, TheVersionKeyCarriesTheVersionWordAndThePageLittleEndian) {
    const std::vector<std::pair<int32_t, uint16_t>> versions = {
        {2, 0x1481}, {3, 0x1581}, {4, 0x1681}, {5, 0x1781}, {6, 0x1801}};
    for (const auto& [code, word] : versions) {
        const std::optional<VersionKey> key = VersionKeyBlock(code, 0x0203);
        ASSERT_TRUE(key) << code;
        // The version word sits at bytes 2 and 3 and the page at 10 and 11, low byte first: code 2
        // gives 0x81, 0x14, and page 0x0203 gives 0x03, 0x02.
        const VersionKey expected = {0x01, 0x10, static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), 0, 0, 0, 0,
                                     0,    0,    0x03, 0x02, 0, 0, 0, 0};
        EXPECT_EQ(*key, expected) << code;
    }
    // The codes tried here outside 2 to 6 yield an empty optional, so a caller must test it before
    // use.
    for (const int32_t code : {-2, 1, 7, 8, 11, 18, 102}) EXPECT_FALSE(VersionKeyBlock(code, 1)) << code;
}

TEST(SaveItems, PositionNamesTakeSixtyFiveUnitsEachAndLongNamesAreCutAtWholeCharacters) {
    const std::u16string pairAt63 = Repeat(u"b", 63) + u"\U0001F600";  // the pair would take units 63 and 64
    const std::vector<std::u16string> names = {u"甲", Repeat(u"a", 70), pairAt63, Repeat(u"c", 64)};
    const std::vector<uint8_t> block = PositionNamesBlock(names, 1 << 16);
    // 65 units make 130 bytes, so the 1000-byte limit below holds seven entries (910 bytes), while
    // an eighth would need 1040.
    constexpr size_t kEntryBytes = kPositionNameUnits * 2;
    ASSERT_EQ(block.size(), names.size() * kEntryBytes);
    const std::u16string expected[] = {u"甲", Repeat(u"a", 64), Repeat(u"b", 63), Repeat(u"c", 64)};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::span<const uint8_t> entry(block.data() + i * kEntryBytes, kEntryBytes);
        const std::u16string text = TextOfBlock(entry);
        // Every entry ends in zeros: at least the terminating unit.
        EXPECT_EQ(plat::Utf16ToUtf8(text.substr(0, text.find(u'\0'))), plat::Utf16ToUtf8(expected[i])) << i;
        EXPECT_EQ(text.back(), u'\0') << i;
    }
    // A list that one item cannot hold keeps the names that fit.
    EXPECT_EQ(PositionNamesBlock(std::vector<std::u16string>(1000, u"x"), 1000).size(), 7 * kEntryBytes);
    EXPECT_TRUE(PositionNamesBlock({}, 1 << 16).empty());
    EXPECT_EQ(PositionOrderBlock(), (std::array<uint8_t, 4>{2, 0, 0, 0}));
}

TEST(SaveItems, TextAndElementInformationBlocksAreLittleEndian) {
    EXPECT_EQ(TextBlock(u"A字"), (std::vector<uint8_t>{0x41, 0x00, 0x57, 0x5B}));
    const std::vector<uint8_t> odd = {0x41, 0x00, 0x42};
    EXPECT_EQ(plat::Utf16ToUtf8(TextOfBlock(odd)), "A");

    CDocElementInfo info;
    info.kind = 7;
    info.flags = 1;
    // The seven versions fill bytes 2 to 15 and the value bytes 16 to 19, so byte 14 is the low
    // half of versions[6], 0x0106.
    for (uint16_t i = 0; i < 7; ++i) info.versions[i] = static_cast<uint16_t>(0x0100 + i);
    info.value = 0x0A0B0C0D;
    const auto block = ElementInfoBlock(info);
    EXPECT_EQ(block[0], 7);
    EXPECT_EQ(block[1], 1);
    EXPECT_EQ(block[2], 0x00);
    EXPECT_EQ(block[3], 0x01);
    EXPECT_EQ(block[14], 0x06);
    EXPECT_EQ(block[16], 0x0D);
    EXPECT_EQ(block[19], 0x0A);
}

}  // namespace
