/*
 * Checks the stored form of figure anchors and the lookups that run on a loaded list. Anchors
 * appended to one list are saved to a storage as up to two streams, and a second list loads them
 * back into a single array, first stream's anchors ahead of the second's. The lookups then walk
 * that array with a cursor owned by the caller, inside the window chosen by SetWindow, and turn
 * each match into a placement. Taking an anchor also numbers it, so the order of lookups matters
 * to later checks.
 */
#include "control/frames/figure_anchor_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/hresult.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Offset, remainder and size use the stored unit, which the placement tests scale by 5 / 2: width
// 100 becomes 250 and offset 40 becomes 100.
CFigureAnchor Anchor(uint16_t key, uint16_t figureNumber, uint8_t mark = 0) {
    CFigureAnchor anchor;
    anchor.key = key;
    anchor.lineCount = 2;
    anchor.offset = 40;
    anchor.remainder = 8;
    anchor.figureNumber = figureNumber;
    anchor.width = 100;
    anchor.height = 60;
    anchor.mark = mark;
    return anchor;
}

// A function that returns a value cannot use the ASSERT macros, so a failed creation is only
// recorded here and the caller receives whatever the pointer then holds.
plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    return storage;
}

// A failed ASSERT leaves only this helper; the calling test carries on.
void PutStream(plat::IStorage* storage, const std::u16string& name, const std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(plat::Succeeded(storage->CreateStream(
        name.c_str(), plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out())));
    uint32_t written = 0;
    ASSERT_TRUE(plat::Succeeded(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
}

TEST(FigureAnchorStreamNameTest, AnchorStreamsHaveEighteenCharacterNames) {
    EXPECT_EQ(FigureAnchorStreamName(kFirstAnchorStreamKind), u"VLSG_0001002500011");
    EXPECT_EQ(FigureAnchorStreamName(kSecondAnchorStreamKind), u"VLSG_0001002900011");
    EXPECT_EQ(FigureAnchorStreamName(kFirstAnchorStreamKind).size(), 18u);
    // Each of the first three numbers fills four hex digits, while the last keeps only its low
    // digit, so 0x1F ends the name as F. That keeps the length fixed at 5 + 12 + 1 = 18.
    EXPECT_EQ(RecordStreamName(0xABC, 0xFFFF, 0, 0x1F), u"VLSG_0ABCFFFF0000F");
}

TEST(FigureAnchorStreamTest, SixByteStreamHoldsNoAnchors) {
    std::vector<CFigureAnchor> anchors;
    // The smallest valid image: a four-byte length, high byte first, that counts itself, then no
    // records, then a two-byte count of 0.
    EXPECT_TRUE(ReadFigureAnchorStream(std::vector<uint8_t>{0, 0, 0, 6, 0, 0}, anchors));
    EXPECT_TRUE(anchors.empty());
}

TEST(FigureAnchorStreamTest, MalformedStreamsAreRefusedWhole) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(EncodeFigureAnchorStream(std::vector<CFigureAnchor>{Anchor(3, 1), Anchor(4, 2)}, good));
    // Two records of 16 bytes plus the 6 bytes of length and count give 38; the patches below rely
    // on the length's low byte being at 3 and the count's at 37.
    ASSERT_EQ(good.size(), 38u);
    const auto patched = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0, 0, 0},
        {0, 0, 0, 5, 0},                                  // length below the frame
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // length beyond the image
        patched(3, 37),                                   // not 16 n + 6
        patched(37, 3),                                   // count word says 3 for 2 records
        patched(0, 0x10),                                 // a huge length
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        // The list starts with one unrelated anchor so that a refused image can be seen to leave
        // the caller's list as it was, neither cleared nor partly filled.
        std::vector<CFigureAnchor> anchors{Anchor(9, 9)};
        EXPECT_FALSE(ReadFigureAnchorStream(bad[i], anchors)) << "case " << i;
        EXPECT_EQ(anchors.size(), 1u) << "case " << i;
    }
}

TEST(FigureAnchorListTest, SavesAndLoadsBothStreams) {
    auto storage = NewStorage();
    CFigureAnchorList out(nullptr);
    ASSERT_EQ(out.Prepare(), 1);
    ASSERT_EQ(out.AppendAnchor(Anchor(3, 0, 1)), 0);
    ASSERT_EQ(out.AppendAnchor(Anchor(5, 1)), 1);
    // Export anchors are numbered on their own, so this one gets 0 although two anchors were
    // appended before it.
    ASSERT_EQ(out.AppendExportAnchor(Anchor(7, 0)), 0);
    // With true only the first stream's two anchors are counted; with false the export anchor is
    // added, and the load below reads the result of that second save.
    EXPECT_EQ(out.Save(storage.Get(), true), 2);
    EXPECT_EQ(out.Save(storage.Get(), false), 3);

    CFigureAnchorList in(nullptr);
    EXPECT_EQ(in.GetFirstStreamCount(), -1);
    ASSERT_EQ(in.Load(storage.Get()), 1);
    EXPECT_EQ(in.GetFirstStreamCount(), 2);
    ASSERT_EQ(in.GetAnchorCount(), 3);
    EXPECT_EQ(in.GetAnchor(0)->mark, 1);
    EXPECT_EQ(in.GetAnchor(2)->key, 7);
    // The imported-entry array has the last stream's size.
    in.NoteImported(11);
    // The second stream held one anchor, so there is one slot: 11 takes it, 12 finds no room, and
    // reading slot 1 gives -1.
    in.NoteImported(12);
    EXPECT_EQ(in.GetImported(0), 11);
    EXPECT_EQ(in.GetImported(1), -1);

    CFigureAnchorList empty(nullptr);
    EXPECT_EQ(empty.Load(NewStorage().Get()), 1);
    EXPECT_EQ(empty.GetAnchorCount(), 0);

    auto damaged = NewStorage();
    // A length of 22 fits one record, 16 + 6, but only six bytes follow the name, so the load
    // fails. An absent stream, as in the empty storage above, is no error.
    PutStream(damaged.Get(), FigureAnchorStreamName(kSecondAnchorStreamKind), {0, 0, 0, 22, 1, 2});
    EXPECT_EQ(CFigureAnchorList(nullptr).Load(damaged.Get()), 0);
}

class FigureAnchorLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto storage = NewStorage();
        CFigureAnchorList writer(nullptr);
        // The array becomes keys 3, 5, 5 from the first stream and 5 from the second, at indexes 0
        // to 3; figure number 8 tells the last one apart.
        for (uint16_t key : {3, 5, 5}) ASSERT_GE(writer.AppendAnchor(Anchor(key, key)), 0);
        ASSERT_GE(writer.AppendExportAnchor(Anchor(5, 8)), 0);
        ASSERT_EQ(writer.Save(storage.Get(), false), 4);
        ASSERT_EQ(list.Load(storage.Get()), 1);
        list.SetWindow(false);
    }
    CFigureAnchorList list{nullptr};
};

TEST_F(FigureAnchorLookupTest, AtKeyTakesEqualKeysInOrderWithinTheWindow) {
    FigureAnchorPosition position;
    position.key = 5;
    FigureAnchorPlacement placement;
    int32_t cursor = 0;
    ASSERT_EQ(list.NextAnchorAtKey(position, placement, cursor), 1);
    // The cursor is left one past the match: index 0 has key 3 and is passed over, index 1
    // matches, so the next search starts at 2.
    EXPECT_EQ(cursor, 2);
    ASSERT_EQ(list.NextAnchorAtKey(position, placement, cursor), 1);
    EXPECT_EQ(cursor, 3);
    // The second stream's anchor of key 5 lies outside the first stream's window.
    EXPECT_EQ(list.NextAnchorAtKey(position, placement, cursor), 0);
    // Anchors are numbered from 0 in the order they are taken, not by their index.
    EXPECT_EQ(list.GetAnchor(1)->importNumber, 0);
    EXPECT_EQ(list.GetAnchor(2)->importNumber, 1);

    list.SetWindow(true);
    // The cursor has to be reset when a new search starts, since it still stands where the last
    // one ended.
    cursor = 0;
    ASSERT_EQ(list.NextAnchorAtKey(position, placement, cursor), 1);
    EXPECT_EQ(placement.figureNumber, 8);
}

TEST_F(FigureAnchorLookupTest, FromKeyTakesTheFirstKeyAtLeastThePositions) {
    FigureAnchorPosition position;
    position.key = 4;
    position.step = 100;
    position.origin = 1000;
    position.pitch = 300;
    position.numerator = 1;
    position.denominator = 2;
    FigureAnchorPlacement placement;
    int32_t cursor = 0;
    ASSERT_EQ(list.NextAnchorFromKey(position, placement, cursor), 1);
    EXPECT_EQ(cursor, 2);
    // d = 300 * 2 + 8 * 5 / 2 = 620; left = d + d / 2; top = origin + one step + 40 * 5 / 2.
    EXPECT_EQ(placement.left, 930);
    EXPECT_EQ(placement.top, 1000 + 100 + 100);
    // The size is scaled alone, without pitch or fraction: 100 * 5 / 2 = 250 and 60 * 5 / 2 = 150.
    EXPECT_EQ(placement.width, 250);
    EXPECT_EQ(placement.height, 150);
}

TEST_F(FigureAnchorLookupTest, ZeroDenominatorAddsNothing) {
    FigureAnchorPosition position;
    position.key = 3;
    position.pitch = 300;
    position.numerator = 7;
    position.denominator = 0;
    FigureAnchorPlacement placement;
    int32_t cursor = 0;
    ASSERT_EQ(list.NextAnchorAtKey(position, placement, cursor), 1);
    // The fraction 7 / 0 is left out instead of being divided, so left is just 300 * 2 + 8 * 5 / 2
    // = 620.
    EXPECT_EQ(placement.left, 620);
    EXPECT_EQ(placement.top, 100);
    EXPECT_EQ(list.FindImportNumber(3), 0);
    // The list holds 4 anchors, so 5 is out of range even though anchors with key and figure
    // number 5 exist.
    EXPECT_EQ(list.FindImportNumber(5), -1);  // not below the number of anchors
}

}  // namespace
}  // namespace vlk
