// The piece index of an edited version-5/6 text: pieces of the main and appended text in reading
// order after the edits, edits that name pieces the tables do not hold, and reads across pieces.

#include "control/mergedata/merge_source_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/records/record_streams.h"
#include "control/records/segment_streams.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/support/merge_table_document.h"

namespace vlk {

bool operator==(const MergeTextPiece& a, const MergeTextPiece& b) {
    return a.source == b.source && a.offset == b.offset && a.length == b.length;
}

namespace {

// A piece table of short entries with the given lengths.
std::vector<uint8_t> PieceTable(const std::vector<uint16_t>& lengths) {
    std::vector<uint8_t> content;
    plat::LittleEndianAppender out(content);
    out.Append(static_cast<uint16_t>(lengths.size()));
    for (const uint16_t length : lengths) {
        out.Append(length);
        out.Append(uint16_t{0});
    }
    return test_support::LengthPrefixed(content);
}

std::vector<uint8_t> EditList(const std::vector<SegmentEdit>& edits) {
    std::vector<uint8_t> content;
    plat::LittleEndianAppender out(content);
    for (const SegmentEdit& edit : edits) {
        out.Append(edit.mainIndex);
        out.Append(edit.replacedCount);
        out.Append(edit.firstAdded);
        out.Append(edit.addedCount);
    }
    return test_support::LengthPrefixed(content);
}

class PieceIndexTest : public ::testing::Test {
protected:
    plat::ComPtr<plat::IStream> Stream(uint16_t kind, const std::vector<uint8_t>& bytes) {
        if (storage_.Get() == nullptr) EXPECT_EQ(plat::CreateMemoryStorage(storage_.Out()), plat::S_OK);
        const RecordStreamId id = RecordStreamId::OfKind(kind);
        EXPECT_EQ(WriteRecordBytes(CreateRecordStream(storage_.Get(), id).Get(), bytes), 1);
        return OpenRecordStream(storage_.Get(), id);
    }
    int32_t Build(const std::vector<uint16_t>& main, const std::vector<SegmentEdit>& edits,
                  const std::vector<uint16_t>& appended) {
        main_ = edits_ = appended_ = nullptr;
        main_ = Stream(0x0E, PieceTable(main));
        edits_ = Stream(0x11, EditList(edits));
        appended_ = Stream(0x14, PieceTable(appended));
        return BuildPieceIndex(main_.Get(), edits_.Get(), appended_.Get(), index_);
    }

    plat::ComPtr<plat::IStorage> storage_;
    plat::ComPtr<plat::IStream> main_, edits_, appended_;
    std::vector<MergeTextPiece> index_;
};

TEST_F(PieceIndexTest, AnEditReplacingTwoPiecesPutsTheAppendedPieceFirst) {
    // Main pieces of 3, 4, 5 bytes; at 0, two are deleted and one appended piece of 6 inserted.
    ASSERT_EQ(Build({3, 4, 5}, {{0, 2, 0, 1}}, {6}), 1);
    EXPECT_EQ(index_, (std::vector<MergeTextPiece>{{kPieceFromAppendedText, 0, 6}, {kPieceFromMainText, 7, 5}}));
}

TEST_F(PieceIndexTest, EditsNamingPiecesTheTablesLackAreBadData) {
    // More appended pieces inserted than the appended table holds, and more main pieces
    // deleted than there are: the index never grows past the two tables' pieces.
    EXPECT_EQ(Build({3}, {{0, 0, 0, 5}}, {1}), -2);
    EXPECT_EQ(Build({3}, {{0, 9, 0, 0}}, {}), 1) << "nothing is left to index";
    EXPECT_TRUE(index_.empty());
    EXPECT_EQ(Build({3, 4}, {{0, 0, 0, 0xFFFF}, {0, 0, 0, 0xFFFF}}, {2, 2}), -2);
}

TEST_F(PieceIndexTest, ReadsRunAcrossPiecesOfBothStreams) {
    ASSERT_EQ(Build({3, 4, 5}, {{1, 1, 0, 1}}, {2}), 1);
    // Main text "abc" "defg" "hijkl", appended "XY": reading order abc XY hijkl.
    const auto mainText = Stream(0x02, test_support::LengthPrefixed({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}));
    const auto addedText = Stream(0x12, test_support::LengthPrefixed({'X', 'Y'}));
    CPieceTextReader reader(index_, mainText.Get(), addedText.Get());
    std::string read(10, '\0');
    size_t got = 0;
    ASSERT_EQ(reader.Read(0, std::span(reinterpret_cast<uint8_t*>(read.data()), read.size()), got), 1);
    EXPECT_EQ(read.substr(0, got), "abcXYhijkl");
    ASSERT_EQ(reader.Read(4, std::span(reinterpret_cast<uint8_t*>(read.data()), 3), got), 1);
    EXPECT_EQ(read.substr(0, got), "Yhi");
    EXPECT_EQ(reader.Read(10, std::span(reinterpret_cast<uint8_t*>(read.data()), 3), got), 1) << "at the end";
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(reader.Read(11, std::span(reinterpret_cast<uint8_t*>(read.data()), 3), got), -32) << "beyond the end";
}

}  // namespace
}  // namespace vlk
