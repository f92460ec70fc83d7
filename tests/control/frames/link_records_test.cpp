/*
 * Checks how hyperlink, clickable-map and source records turn into chunk bodies and back, and when
 * a record counts as present. Two helpers build a small valid map block and a hyperlink record
 * with one string left unset. The tests write a body from a record, read it into a fresh one and
 * compare, then shorten, lengthen or spoil such bodies. A body begins with a 4-byte frame index,
 * followed by the record's data. Reads and writes return 1 on success, and a refused read returns
 * 0 and must leave its target record unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/frames/link_records.h"

namespace vlk {
namespace {

// A map block of one whole-object region without strings.
std::vector<uint8_t> SmallMap() {
    std::vector<uint8_t> block(16 + 12 + 4, 0);
    // The size is 32, so it fits the first byte of its field and the bytes after it stay zero.
    block[0] = static_cast<uint8_t>(block.size());
    block[4] = 1;
    block[12] = 16;
    block[16 + 1] = 4;  // whole object
    block[16 + 4] = 1;  // address: its terminator only
    block[16 + 6] = 1;
    return block;
}

CHyperlinkRecord Hyperlink() {
    CHyperlinkRecord record;
    EXPECT_EQ(record.Address.Set(u"http://example.test/a"), 1);
    EXPECT_EQ(record.SubAddress.Set(u""), 1);
    return record;  // Caption stays unset
}

TEST(LinkRecords, ChunkBodiesRoundTrip) {
    std::vector<uint8_t> body;
    ASSERT_EQ(WriteHyperlinkBody(7, Hyperlink(), body), 1);
    // index, Address (2 + 2 x 21 + 2), SubAddress (2 + 2), Caption (2)
    EXPECT_EQ(body.size(), 4u + 46u + 4u + 2u);
    EXPECT_EQ(ReadLinkBodyFrameIndex(body), 7);
    CHyperlinkRecord hyperlink;
    ASSERT_EQ(ReadHyperlinkBody(body, hyperlink), 1);
    EXPECT_EQ(hyperlink.Address.View(), u"http://example.test/a");
    EXPECT_TRUE(hyperlink.SubAddress.IsSet());
    EXPECT_FALSE(hyperlink.Caption.IsSet());

    CClickableMapRecord map;
    ASSERT_EQ(map.SetMap(SmallMap()), 1);
    body.clear();
    ASSERT_EQ(WriteClickableMapBody(3, map, body), 1);
    CClickableMapRecord readMap;
    ASSERT_EQ(ReadClickableMapBody(body, readMap), 1);
    EXPECT_TRUE(std::ranges::equal(readMap.GetBlock(), SmallMap()));

    CSourceRecord source;
    ASSERT_EQ(source.SourceUrl.Set(u"file.vir"), 1);
    // A negative value, to show that the sign survives the four bytes it is stored in.
    source.FileNameStatus = -2;
    body.clear();
    ASSERT_EQ(WriteSourceBody(1, source, body), 1);
    EXPECT_EQ(body.size(), 4u + (2u * 8 + 4) + 4u);
    CSourceRecord readSource;
    ASSERT_EQ(ReadSourceBody(body, readSource), 1);
    EXPECT_EQ(readSource.SourceUrl.View(), u"file.vir");
    EXPECT_EQ(readSource.FileNameStatus, -2);
}

TEST(LinkRecords, ShortLongAndEmptyBodiesFailAndLeaveTheRecord) {
    std::vector<uint8_t> hyperlinkBody;
    ASSERT_EQ(WriteHyperlinkBody(7, Hyperlink(), hyperlinkBody), 1);
    std::vector<uint8_t> sourceBody;
    CSourceRecord source;
    source.FileNameStatus = 5;
    ASSERT_EQ(WriteSourceBody(1, source, sourceBody), 1);
    // The body is put together by hand from a 4-byte index and the block, so this case does not
    // depend on the writer.
    std::vector<uint8_t> mapBody{0, 0, 0, 1};
    const std::vector<uint8_t> block = SmallMap();
    mapBody.insert(mapBody.end(), block.begin(), block.end());

    // 0 and 3 are the number of bytes kept, nothing at all and one byte less than the index. 1
    // instead stands for a body that lacks only its last byte.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{1}}) {
        SCOPED_TRACE(cut);
        const auto shortened = [&](const std::vector<uint8_t>& body) {
            return cut == 1 ? std::vector<uint8_t>(body.begin(), body.end() - 1)
                            : std::vector<uint8_t>(body.begin(), body.begin() + static_cast<ptrdiff_t>(cut));
        };
        CHyperlinkRecord hyperlink = Hyperlink();
        // The body holds an unset caption, so a reader that stored fields before checking the
        // whole body would wipe this text.
        ASSERT_EQ(hyperlink.Caption.Set(u"kept"), 1);
        EXPECT_EQ(ReadHyperlinkBody(shortened(hyperlinkBody), hyperlink), 0);
        EXPECT_EQ(hyperlink.Caption.View(), u"kept");
        CSourceRecord readSource;
        readSource.FileNameStatus = 9;
        EXPECT_EQ(ReadSourceBody(shortened(sourceBody), readSource), 0);
        EXPECT_EQ(readSource.FileNameStatus, 9);
        CClickableMapRecord map;
        EXPECT_EQ(ReadClickableMapBody(shortened(mapBody), map), 0);
        EXPECT_FALSE(map.IsPresent());
    }
    // A string count beyond the body and bytes left over.
    std::vector<uint8_t> longCount = hyperlinkBody;
    // Raises the Address count to at least 127 characters, 254 bytes, in a body of 56.
    longCount[4] = 0x7F;
    std::vector<uint8_t> extra = sourceBody;
    extra.push_back(0);
    CHyperlinkRecord hyperlink;
    EXPECT_EQ(ReadHyperlinkBody(longCount, hyperlink), 0);
    EXPECT_EQ(ReadSourceBody(extra, source), 0);
}

TEST(LinkRecords, PresenceFollowsTheStrings) {
    CHyperlinkRecord hyperlink;
    ASSERT_EQ(hyperlink.Caption.Set(u"only a caption"), 1);
    ASSERT_EQ(hyperlink.Address.Set(u""), 1);
    // A caption does not make a hyperlink, nor does an Address that is set but empty. A source
    // record differs: setting its URL is enough, even to an empty string.
    EXPECT_FALSE(hyperlink.IsPresent());
    ASSERT_EQ(hyperlink.SubAddress.Set(u"part"), 1);
    EXPECT_TRUE(hyperlink.IsPresent());
    CSourceRecord source;
    EXPECT_FALSE(source.IsPresent());
    ASSERT_EQ(source.SourceUrl.Set(u""), 1);
    EXPECT_TRUE(source.IsPresent());
}

}  // namespace
}  // namespace vlk
