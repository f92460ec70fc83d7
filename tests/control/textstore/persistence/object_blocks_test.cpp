#include <gtest/gtest.h>

#include <vector>

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_object_blocks.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/control/textstore/persistence/text_fixtures.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::ByteStream;

constexpr uint32_t kPayload = 0xA1B2C3D4;

// Writes kind 1 and one 32-bit word for the texts it has, reads that word back.
class FakeObjectBlocks final : public ITextObjectBlocks {
public:
    std::vector<uint32_t> textsWithObjects;
    bool readSucceeds = true;
    std::vector<uint32_t> textsRead;
    std::vector<uint64_t> bytesLeftSeen;

    bool WriteTextBlock(CBufStreamWriter& writer, uint32_t textId) override {
        if (std::ranges::find(textsWithObjects, textId) == textsWithObjects.end()) return false;
        writer.WriteU16(kRuledLineBlock).WriteU32(kPayload);
        return true;
    }
    bool ReadTextBlock(CBufStreamBase& reader, uint64_t bytesLeft, uint32_t textId) override {
        textsRead.push_back(textId);
        bytesLeftSeen.push_back(bytesLeft);
        return reader.ReadU32() == kPayload && readSucceeds;
    }
};

class ObjectBlocksTest : public ::testing::Test {
protected:
    ObjectBlocksTest() {
        test::Append(doc.Body(), test::Letters(20));
        doc.Stores().SetObjectBlocks(&blocks);
    }
    ~ObjectBlocksTest() override { doc.Stores().SetObjectBlocks(nullptr); }

    // The body's position segment, written and opened again for reading.
    void SaveBody() {
        ASSERT_TRUE(segments.Attach(&positions, false, CSegmentStream::kWriteMode));
        ASSERT_TRUE(doc.Body().SavePositionEntries(segments, 0, 0));
        ASSERT_TRUE(segments.Detach(true));
        ASSERT_TRUE(segments.Attach(&positions, true, 0));
    }

    test::TestDocument doc;
    FakeObjectBlocks blocks;
    ByteStream positions;
    CSegmentStream segments;
};

// A text without marks keeps its segment for its object block: tag, version, the block and the
// end word; the reader hands the block to the keeper with the bytes that follow its kind word.
TEST_F(ObjectBlocksTest, ObjectBlockAloneKeepsTheSegmentAndIsReadBack) {
    blocks.textsWithObjects = {0};
    SaveBody();
    uint64_t size = 0;
    ASSERT_TRUE(segments.GetSegmentSizeOf(0, size));
    EXPECT_EQ(size, 8u + 2u + 4u + 2u);

    ASSERT_TRUE(doc.Body().LoadPositionEntries(segments, 0));
    EXPECT_EQ(blocks.textsRead, std::vector<uint32_t>{0});
    EXPECT_EQ(blocks.bytesLeftSeen, std::vector<uint64_t>{6});
}

TEST_F(ObjectBlocksTest, TextWithoutMarksOrObjectsKeepsNoSegment) {
    SaveBody();
    EXPECT_FALSE(segments.HasSegment(0));
}

// A block that the keeper cannot read fails the load; without a keeper it ends the segment.
TEST_F(ObjectBlocksTest, DamagedBlockFailsTheLoadAndAnUnreadBlockEndsTheSegment) {
    blocks.textsWithObjects = {0};
    SaveBody();
    blocks.readSucceeds = false;
    EXPECT_FALSE(doc.Body().LoadPositionEntries(segments, 0));

    doc.Stores().SetObjectBlocks(nullptr);
    EXPECT_TRUE(doc.Body().LoadPositionEntries(segments, 0));
    EXPECT_EQ(blocks.textsRead.size(), 1u);
}

}  // namespace
}  // namespace vlk
