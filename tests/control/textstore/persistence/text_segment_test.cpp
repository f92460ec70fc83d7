/*
 * Saves CTextStore contents as segments, compares the bytes with the expected layout, loads them
 * back and feeds in damaged bytes. A stored text is a 12-byte head with a big-endian count, two
 * bytes a unit, and then items describing the records. SavedSegment and LoadBytes each use a
 * stream of their own, so most tests deal only in byte vectors; the compound file test goes
 * through a real file instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/util/byte_order.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_store.h"
#include "platform/storage/compound_file.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/control/textstore/persistence/text_fixtures.h"

namespace vlk {
namespace {

using test::ByteStream;
using test::TextContent;

// Reads the segment back through the same attachment, without a Detach in between.
std::vector<uint8_t> SavedSegment(CTextStore& store) {
    ByteStream stream;
    CSegmentStream segments;
    EXPECT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
    EXPECT_TRUE(store.SaveSegment(segments, 4));
    return test::SegmentBytes(segments, 4);
}

// Eight bytes of tag and version, then the element count in big-endian order at byte 8.
std::vector<uint8_t> TextHead(uint32_t count) {
    std::vector<uint8_t> bytes{'T', 'e', 'x', 't', 'V', '.', '0', '1', 0, 0, 0, 0};
    plat::StoreBig(bytes.data() + 8, count);
    return bytes;
}

// Loads segment bytes into a store; the store's result.
bool LoadBytes(CTextStore& store, const std::vector<uint8_t>& bytes) {
    ByteStream stream;
    CSegmentStream segments;
    EXPECT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
    EXPECT_TRUE(segments.CreateSegment(0));
    EXPECT_EQ(segments.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    // The segment has not been ended here, so LoadSegment starts while it is still open from the
    // write.
    return store.LoadSegment(segments, 0);
}

TEST(TextSegmentTest, BlankRecordsSaveAsOneRepeat) {
    CTextStore store(nullptr, 2, false);
    const std::u16string units(300, u'a');
    // InsertChars passes no records, so all 300 elements get blank ones.
    ASSERT_EQ(store.InsertChars(0, 300, units.data()), 300);
    std::vector<uint8_t> expected = TextHead(300);
    for (int i = 0; i < 300; ++i) expected.insert(expected.end(), {0x00, 0x61});
    // Item 0x00 repeats the current record, which starts out blank, for a four-byte count:
    // 0x0000012C is 300.
    expected.insert(expected.end(), {0x00, 0x00, 0x00, 0x01, 0x2C});
    EXPECT_EQ(SavedSegment(store), expected);
    // Has to follow the save above, which is what clears the modified state.
    EXPECT_FALSE(store.IsModified());
}

TEST(TextSegmentTest, ChangedRecordsSaveAsRepeatsAroundOneChangeItem) {
    CTextStore store(nullptr, 2, false);
    // A run of 100 is longer than the 20 elements, so the whole pattern is blank before the loop
    // sets bold.
    TextContent text = test::PatternText(20, 0, 100);
    for (int i = 10; i < 20; ++i) text.records[static_cast<size_t>(i)].SetBold(true);
    test::Append(store, text);
    const std::vector<uint8_t> saved = SavedSegment(store);
    // Skips the 12-byte head and 20 units of two bytes each.
    const std::vector<uint8_t> records(saved.begin() + 12 + 40, saved.end());
    EXPECT_EQ(records, (std::vector<uint8_t>{0x00, 0, 0, 0, 10,                              // ten blank
                                             0xFE, 20, 4, 0x84, 0x00, 0x00, 0x00, 0xFF, 0x00,  // Flags: bold
                                             0x00, 0, 0, 0, 9}));                             // nine more
}

TEST(TextSegmentTest, EmptyStoreSavesAnEmptySegmentAndLoadsEmpty) {
    CTextStore store(nullptr, 2, false);
    // An empty store writes no head at all, and loading zero bytes counts as success: it clears
    // the five old elements and leaves only the end-of-text unit.
    EXPECT_TRUE(SavedSegment(store).empty());
    CTextStore loaded(nullptr, 3, false);
    test::Append(loaded, test::PatternText(5, 0, 2));
    EXPECT_TRUE(LoadBytes(loaded, {}));
    EXPECT_EQ(loaded.GetCount(), 1);
}

TEST(TextSegmentTest, RoundTripsThroughACompoundFile) {
    const TextContent text = test::PatternText(3000, 7, 37);
    const std::string path = test::TempFilePath("text.vlk");
    {
        CTextStore store(nullptr, 2, false);
        test::Append(store, text);
        plat::ComPtr<plat::IStorage> root;
        ASSERT_EQ(plat::CreateCompoundFile(path, plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                           root.Out()),
                  plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        ASSERT_EQ(root->CreateStream(u"Footnote", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                     stream.Out()),
                  plat::S_OK);
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode));
        ASSERT_TRUE(store.SaveSegment(segments, 0));
        // Data moves down a layer at a time: Detach completes the segment table in the stream, the
        // stream is released, and Commit brings the storage into the file that is opened again
        // below.
        ASSERT_TRUE(segments.Detach(true));
        stream.Reset();
        ASSERT_EQ(root->Commit(0), plat::S_OK);
    }
    plat::ComPtr<plat::IStorage> root;
    ASSERT_EQ(plat::OpenCompoundFile(path, plat::STGM_READ, root.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> stream;
    ASSERT_EQ(root->OpenStream(u"Footnote", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()), plat::S_OK);
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(stream.Get(), true, 0));
    CTextStore loaded(nullptr, 1, false);
    ASSERT_TRUE(loaded.LoadSegment(segments, 0));
    EXPECT_EQ(test::ContentOf(loaded), text);
    // 3000 elements end up in huge storage after a load, while the 30 of the short text test do
    // not.
    EXPECT_TRUE(loaded.IsHugeStorage());
    EXPECT_FALSE(loaded.IsModified());
}

// A load takes each byte of the text's segment from the stream once: the records are checked
// before the units take memory without a second pass over the units.
TEST(TextSegmentTest, ALoadReadsEachByteOnce) {
    const TextContent text = test::PatternText(3000, 7, 37);
    CTextStore store(nullptr, 2, false);
    test::Append(store, text);
    ByteStream stream;
    {
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
        ASSERT_TRUE(store.SaveSegment(segments, 4));
        ASSERT_TRUE(segments.Detach(true));
    }
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(&stream, true, 0));
    // Drops the reads that Attach made for the header and the table, so that only the load is
    // counted.
    stream.reads.clear();
    CTextStore loaded(nullptr, 3, false);
    ASSERT_TRUE(loaded.LoadSegment(segments, 4));
    EXPECT_EQ(test::ContentOf(loaded), text);
    EXPECT_EQ(stream.MostReadsOfAByte(0, stream.bytes.size()), 1u);
}

TEST(TextSegmentTest, ShortTextReturnsToMemoryStorage) {
    CTextStore store(nullptr, 2, false);
    test::Append(store, test::PatternText(30, 0, 4));
    CTextStore loaded(nullptr, 3, false);
    ASSERT_TRUE(LoadBytes(loaded, SavedSegment(store)));
    EXPECT_FALSE(loaded.IsHugeStorage());
    EXPECT_EQ(test::ContentOf(loaded), test::ContentOf(store));
}

// Damaged segments fail the load and leave the store empty.
struct DamagedText {
    const char* what;
    std::vector<uint8_t> bytes;
};

class TextSegmentDamageTest : public ::testing::TestWithParam<DamagedText> {};

TEST_P(TextSegmentDamageTest, LoadFailsAndLeavesTheStoreEmpty) {
    CTextStore store(nullptr, 2, false);
    test::Append(store, test::PatternText(8, 0, 3));
    EXPECT_FALSE(LoadBytes(store, GetParam().bytes)) << GetParam().what;
    // The eight elements from before are gone too: a refused segment does not leave the old text
    // behind, only the end-of-text unit.
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_EQ(store.GetChar(0), 0xFFFF);
}

std::vector<uint8_t> Concat(std::vector<uint8_t> head, std::initializer_list<uint8_t> tail) {
    head.insert(head.end(), tail);
    return head;
}

// The first two cases are complete one-element texts with a single wrong character in the head. Of
// the others, a count of 3 needs six unit bytes and finds four, a repeat of 0xFFFFFFFF goes past
// two elements, a repeat of 1 covers only one of two, and the last change item announces four
// bytes but has two.
INSTANTIATE_TEST_SUITE_P(
    Damage, TextSegmentDamageTest,
    ::testing::Values(
        DamagedText{"version", {'T', 'e', 'x', 't', 'V', '.', '0', '2', 0, 0, 0, 1, 0, 0x41, 0, 0, 0, 0, 1}},
        DamagedText{"tag", {'T', 'e', 'x', 'T', 'V', '.', '0', '1', 0, 0, 0, 1, 0, 0x41, 0, 0, 0, 0, 1}},
        DamagedText{"count beyond the segment", Concat(TextHead(0x7FFFFFF0), {0, 0x41, 0, 0, 0, 0, 1})},
        DamagedText{"units cut short", Concat(TextHead(3), {0, 0x41, 0, 0x42})},
        DamagedText{"repeat beyond the count", Concat(TextHead(2), {0, 0x41, 0, 0x42, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        DamagedText{"unknown item", Concat(TextHead(1), {0, 0x41, 0x07})},
        DamagedText{"records cut short", Concat(TextHead(2), {0, 0x41, 0, 0x42, 0, 0, 0, 0, 1})},
        DamagedText{"change item without its end", Concat(TextHead(1), {0, 0x41, 0xFE, 15, 4, 1, 2})}));

}  // namespace
}  // namespace vlk
