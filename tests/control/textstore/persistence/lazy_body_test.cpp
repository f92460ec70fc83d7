/*
 * Checks how CLazyTextStore saves its body to a stream and loads it back, whole or piece by piece.
 * A long body becomes a piece table in segment 0 and one further segment for each piece; a short
 * one is kept as plain text form in segment 0. Tests usually save a patterned body first, then
 * apply the same edit to a loaded store and to the expected text, and compare the two. The read
 * and write logs of ByteStream show which pieces were touched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/util/byte_order.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/segment_stream.h"
#include "platform/storage/compound_file.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/control/textstore/persistence/text_fixtures.h"

namespace vlk {
namespace {

using test::ByteStream;
using test::TextContent;

// Lays the words out most significant byte first, the way a piece table is stored, for comparison
// with a whole segment.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t at = 0;
    for (const uint32_t word : words) plat::StoreBig(bytes.data() + 4 * at++, word);
    return bytes;
}

class LazyBodyTest : public ::testing::Test {
protected:
    // A saved body of n elements before its end-of-text unit.
    void SaveBody(int32_t n) {
        // Kept as the expected content; tests that edit the store make the same edit here.
        text = test::PatternText(n, 1, 1000);
        CLazyTextStore body(nullptr, 0, false);
        test::Append(body, text);
        ASSERT_TRUE(body.SaveBody(&stream, false));
    }

    std::vector<uint8_t> Segment(uint32_t id) {
        CSegmentStream segments;
        EXPECT_TRUE(segments.Attach(&stream, true, 0));
        return test::SegmentBytes(segments, id);
    }

    bool HasSegment(uint32_t id) {
        CSegmentStream segments;
        return segments.Attach(&stream, true, 0) && segments.HasSegment(id);
    }

    // Rewrites segment 0 with its last word (the load limit) replaced.
    void SetLoadLimit(uint32_t limit) {
        // The table has to be read before CreateSegment below starts the segment anew.
        std::vector<uint8_t> table = Segment(0);
        plat::StoreBig(table.data() + table.size() - 4, limit);
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(&stream, true, CSegmentStream::kWriteMode));
        ASSERT_TRUE(segments.CreateSegment(0));
        EXPECT_EQ(segments.Write(table.data(), static_cast<uint32_t>(table.size())), table.size());
        // Commits the new segment; the read-only uses above need no such step.
        ASSERT_TRUE(segments.Detach(true));
    }

    // Some read of `target` took a byte of a block of the segment as `target` lays it out now.
    static bool ReadAnyBlockOf(ByteStream& target, uint32_t id) {
        std::vector<uint32_t> blocks;
        {
            // Looking up the blocks reads the stream too. The log is cut back to its earlier
            // length so that these reads are not taken for the store's own.
            const size_t logged = target.reads.size();
            CSegmentStream segments;
            EXPECT_TRUE(segments.Attach(&target, true, 0));
            blocks = segments.GetSegmentBlocks(id);
            target.reads.resize(logged);
        }
        // With no blocks the search below would return false, and a check that a piece was not
        // read would pass without proving anything.
        EXPECT_FALSE(blocks.empty());
        return std::any_of(blocks.begin(), blocks.end(), [&](uint32_t block) {
            // Blocks of 256 bytes follow the first 20 bytes of the stream, so block 3 covers
            // offsets 788 to 1043.
            return target.WasRead(20 + size_t{256} * block, 20 + size_t{256} * (block + 1));
        });
    }

    ByteStream stream;
    TextContent text;
};

TEST_F(LazyBodyTest, LongBodySavesTwoPiecesAndThePieceTable) {
    SaveBody(40000);
    // The words are the tag, the version, the piece count, a length and segment id for each piece,
    // and the load limit. The limit is the index of the last piece that a lazy load reads at once.
    // The end-of-text unit is not part of the lengths.
    EXPECT_EQ(Segment(0), Words({plat::FourCharTag("QLST"), plat::FourCharTag("V.01"), 2, 20000, 1, 20000, 2, 1}));
    EXPECT_EQ(Segment(1).size(), Segment(2).size());

    CLazyTextStore loaded(nullptr, 0, false);
    ASSERT_TRUE(loaded.LoadBody(&stream, false));
    EXPECT_EQ(loaded.GetPieceCount(), 2u);
    EXPECT_EQ(test::ContentOf(loaded), text);
    EXPECT_FALSE(loaded.IsModified());
}

TEST_F(LazyBodyTest, BodyBelowTwoPiecesSavesTheTextForm) {
    // The piece counts expected in these tests (2 for 40000 elements, 3 for 50000, 4 for 70000)
    // fit one piece for each full 16000, and 31999 falls one short of two.
    SaveBody(31999);
    EXPECT_EQ(plat::LoadBig<uint32_t>(Segment(0).data()), plat::FourCharTag("Text"));
    EXPECT_FALSE(HasSegment(1));
    CLazyTextStore loaded(nullptr, 0, false);
    // Asking for a lazy load makes no difference to the text form, which has no pieces to leave
    // pending.
    ASSERT_TRUE(loaded.LoadBody(&stream, true));
    EXPECT_EQ(loaded.GetPieceCount(), 0u);
    EXPECT_EQ(test::ContentOf(loaded), text);
}

TEST_F(LazyBodyTest, IncrementalSaveRewritesOnlyTheChangedPiece) {
    SaveBody(40000);
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, false));
    const std::u16string typed = u"0123456789";
    // Position 25000 lies in the second piece, elements 20000 to 39999, so the first one stays
    // unchanged.
    ASSERT_EQ(body.InsertChars(25000, 10, typed.data()), 10);
    text.units.insert(25000, typed);
    text.records.insert(text.records.begin() + 25000, 10, CTextAttrRecord::Blank());

    CSegmentStream before;
    ASSERT_TRUE(before.Attach(&stream, true, 0));
    // Taken before the save, to know where the unchanged piece lay when the save began.
    const std::vector<uint32_t> firstPieceBlocks = before.GetSegmentBlocks(1);
    static_cast<void>(before.Detach(false));  // read-only: nothing to commit
    // Drops the offsets logged by the first save, which did write these blocks.
    stream.writeOffsets.clear();
    ASSERT_TRUE(body.SaveBody(&stream, true));
    for (const size_t offset : stream.writeOffsets) {
        for (const uint32_t block : firstPieceBlocks) {
            EXPECT_FALSE(offset >= 20 + size_t{256} * block && offset < 20 + size_t{256} * (block + 1))
                << "block " << block << " of the clean piece was written";
        }
    }
    // Only the second length grows, by the ten typed characters; both pieces keep their segment
    // ids.
    EXPECT_EQ(Segment(0), Words({plat::FourCharTag("QLST"), plat::FourCharTag("V.01"), 2, 20000, 1, 20010, 2, 1}));
    CLazyTextStore loaded(nullptr, 0, false);
    ASSERT_TRUE(loaded.LoadBody(&stream, false));
    EXPECT_EQ(test::ContentOf(loaded), text);
}

TEST_F(LazyBodyTest, EmptiedPieceLosesItsSegmentAtTheNextSave) {
    SaveBody(40000);
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, false));
    ASSERT_EQ(body.DeleteChars(0, 20000), 20000);
    // The emptied piece stays in the list with length 0 until the save drops it from the table.
    EXPECT_EQ(body.GetPiece(0).Length, 0);
    ASSERT_TRUE(body.SaveBody(&stream, true));
    EXPECT_FALSE(HasSegment(1));
    // The remaining piece keeps segment id 2 instead of being renumbered to 1, and the load limit
    // falls to 0, the index of the only piece.
    EXPECT_EQ(Segment(0), Words({plat::FourCharTag("QLST"), plat::FourCharTag("V.01"), 1, 20000, 2, 0}));
    CLazyTextStore loaded(nullptr, 0, false);
    ASSERT_TRUE(loaded.LoadBody(&stream, false));
    EXPECT_EQ(test::ContentOf(loaded).units, text.units.substr(20000));
}

TEST_F(LazyBodyTest, LazyLoadReadsTheRestWhenItIsReachedFor) {
    SaveBody(40000);
    SetLoadLimit(0);
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, true));
    EXPECT_TRUE(body.HasPendingPieces());
    // The count covers pending pieces as well, since their lengths are in the table: 40000
    // elements and the end-of-text unit.
    EXPECT_EQ(body.GetCount(), 40001);
    EXPECT_EQ(body.GetLastLoaded(), 19999);
    // Changing the storage mode is refused in this state, with the second piece still pending.
    EXPECT_FALSE(body.SetStorageMode(false));

    // Element 39999 is in the pending piece, so this single read has to load it first.
    EXPECT_EQ(body.GetChar(39999), text.units[39999]);
    EXPECT_FALSE(body.HasPendingPieces());
    EXPECT_EQ(test::ContentOf(body), text);
}

// Four pieces of 17,500 elements in segments 1-4.
TEST_F(LazyBodyTest, LazyLoadReadsThePiecesUpToTheLimitAndNoMore) {
    SaveBody(70000);
    SetLoadLimit(1);
    // Setting the limit read the stream as well; those reads must not count as the load's.
    stream.reads.clear();
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, true));
    // Limit 1 takes in pieces 0 and 1, and 2 * 17500 elements end at index 34999.
    EXPECT_EQ(body.GetLastLoaded(), 34999);
    EXPECT_TRUE(ReadAnyBlockOf(stream, 1));
    EXPECT_TRUE(ReadAnyBlockOf(stream, 2));
    EXPECT_FALSE(ReadAnyBlockOf(stream, 3));
    EXPECT_FALSE(ReadAnyBlockOf(stream, 4));

    // Element 40000 lies in the third piece, 35000 to 52499, so the fourth must still be left
    // alone.
    EXPECT_EQ(body.GetChar(40000), text.units[40000]);
    EXPECT_TRUE(ReadAnyBlockOf(stream, 3));
    EXPECT_FALSE(ReadAnyBlockOf(stream, 4));
    EXPECT_EQ(test::ContentOf(body), text);
}

// A whole load takes each byte of the pieces from the stream once: no pass to check a piece
// before the pass that loads it. (The hashes it takes on the way keep clean pieces at the next
// save: IncrementalSaveRewritesOnlyTheChangedPiece.)
TEST_F(LazyBodyTest, AWholeLoadReadsEachByteOfThePiecesOnce) {
    SaveBody(70000);
    // Collected before the log is cleared, because attaching for the lookup reads the stream too.
    std::vector<uint32_t> blocks;
    {
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(&stream, true, 0));
        for (uint32_t id = 1; id <= 4; ++id) {
            const std::vector<uint32_t> of = segments.GetSegmentBlocks(id);
            blocks.insert(blocks.end(), of.begin(), of.end());
        }
    }
    ASSERT_FALSE(blocks.empty());
    stream.reads.clear();
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, false));
    EXPECT_EQ(test::ContentOf(body), text);
    for (const uint32_t block : blocks) {
        // A count of 0 would mean a block was skipped, and 2 or more that some byte was read in a
        // second pass.
        EXPECT_EQ(stream.MostReadsOfAByte(20 + size_t{256} * block, 20 + size_t{256} * (block + 1)), 1u) << block;
    }
}

TEST_F(LazyBodyTest, SavesReadNoPieceTheyDoNotNeed) {
    SaveBody(70000);
    SetLoadLimit(0);
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, true));
    const std::u16string typed = u"typed";
    // The edit falls in the first piece, the only one loaded under limit 0.
    ASSERT_EQ(body.InsertChars(10, 5, typed.data()), 5);
    text.units.insert(10, typed);
    text.records.insert(text.records.begin() + 10, 5, CTextAttrRecord::Blank());

    // Saved into the stream it came from, the pending pieces are neither read nor written.
    stream.reads.clear();
    ASSERT_TRUE(body.SaveBody(&stream, true));
    EXPECT_TRUE(body.HasPendingPieces());
    for (const uint32_t pending : {2u, 3u, 4u}) EXPECT_FALSE(ReadAnyBlockOf(stream, pending)) << pending;
    // A whole save writes the pieces without reading them back.
    ByteStream fresh;
    // The pending pieces still have to come from the original stream; it is the target that must
    // see no reads.
    ASSERT_TRUE(body.SaveBody(&fresh, false));
    EXPECT_EQ(fresh.BytesRead(), 0u);

    // Both streams must give the same text, though one still holds the old segments of the pending
    // pieces and the other was written in full.
    for (ByteStream* saved : {&stream, &fresh}) {
        CLazyTextStore loaded(nullptr, 0, false);
        ASSERT_TRUE(loaded.LoadBody(saved, false));
        EXPECT_EQ(test::ContentOf(loaded), text);
    }
}

TEST_F(LazyBodyTest, EditBeforeThePendingPiecesKeepsThemInPlace) {
    SaveBody(40000);
    SetLoadLimit(0);
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, true));
    // Removes elements 100 to 149 of the loaded piece, so the pending one now starts at 19950
    // instead of 20000.
    ASSERT_EQ(body.DeleteChars(100, 50), 50);
    text.units.erase(100, 50);
    text.records.erase(text.records.begin() + 100, text.records.begin() + 150);
    EXPECT_TRUE(body.HasPendingPieces());
    // A whole save loads the pending pieces first, each where the edit moved it.
    ByteStream saved;
    ASSERT_TRUE(body.SaveBody(&saved, false));
    EXPECT_FALSE(body.HasPendingPieces());
    EXPECT_EQ(test::ContentOf(body), text);
    CLazyTextStore loaded(nullptr, 0, false);
    ASSERT_TRUE(loaded.LoadBody(&saved, false));
    EXPECT_EQ(test::ContentOf(loaded), text);
}

TEST_F(LazyBodyTest, InsertAtTheStartOfAPendingPieceGoesBeforeIt) {
    SaveBody(40000);
    SetLoadLimit(0);
    CLazyTextStore body(nullptr, 0, false);
    ASSERT_TRUE(body.LoadBody(&stream, true));
    const std::u16string typed = u"xy";
    // Position 20000 is the border between the loaded and the pending piece. The new text takes
    // 20000 and 20001, and the pending elements must later load from 20002 on.
    ASSERT_EQ(body.InsertChars(20000, 2, typed.data()), 2);
    text.units.insert(20000, typed);
    text.records.insert(text.records.begin() + 20000, 2, CTextAttrRecord::Blank());
    EXPECT_EQ(test::ContentOf(body), text);
}

TEST_F(LazyBodyTest, DamagedPieceFailsTheLoadOrTheReadThatReachesIt) {
    SaveBody(40000);
    SetLoadLimit(0);
    // The second piece's records begin with an item that is neither a change nor a repeat.
    std::vector<uint8_t> piece = Segment(2);
    // The 20000 units take two bytes each, so the records start at byte 40000 of the segment.
    piece[40000] = 0x07;
    {
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(&stream, true, CSegmentStream::kWriteMode));
        ASSERT_TRUE(segments.CreateSegment(2));
        EXPECT_EQ(segments.Write(piece.data(), static_cast<uint32_t>(piece.size())), piece.size());
        ASSERT_TRUE(segments.Detach(true));
    }
    CLazyTextStore whole(nullptr, 0, false);
    EXPECT_FALSE(whole.LoadBody(&stream, false));
    // A failed load leaves an empty text, just the end-of-text unit, and not the piece that did
    // load.
    EXPECT_EQ(whole.GetCount(), 1);
    EXPECT_EQ(whole.GetChar(0), CTextStore::kEndOfText);

    CLazyTextStore lazy(nullptr, 0, false);
    // Succeeds because limit 0 reads only the undamaged first piece.
    ASSERT_TRUE(lazy.LoadBody(&stream, true));
    // The read that reaches the damage returns 0 and leaves the piece pending, while elements
    // already loaded can still be read.
    EXPECT_EQ(lazy.GetChar(30000), 0);
    EXPECT_TRUE(lazy.HasPendingPieces());
    EXPECT_EQ(lazy.GetChar(5), text.units[5]);
    // Clearing also drops the pending piece, otherwise the count would still include its elements.
    lazy.Clear();
    EXPECT_EQ(lazy.GetCount(), 1);
    EXPECT_EQ(lazy.GetChar(0), CTextStore::kEndOfText);
}

TEST_F(LazyBodyTest, IncrementalSaveToAnotherStreamWritesEveryPiece) {
    SaveBody(40000);
    const std::u16string typed = u"xy";
    TextContent edited = text;
    edited.units.insert(30000, typed);
    edited.records.insert(edited.records.begin() + 30000, 2, CTextAttrRecord::Blank());

    // A fresh stream, and one that holds another body of exactly the same layout.
    ByteStream fresh;
    ByteStream other;
    {
        CLazyTextStore stranger(nullptr, 0, false);
        // The same length gives the same table and layout, so only the content tells the two
        // bodies apart. If the save skipped the unchanged first piece here, the stranger's text
        // would remain in its place.
        test::Append(stranger, test::PatternText(40000, 9, 1000));
        ASSERT_TRUE(stranger.SaveBody(&other, false));
    }
    // Loaded whole, or only its first piece, whose hash is the only one known.
    SetLoadLimit(0);
    for (const bool lazy : {false, true}) {
        // In the second round both targets already hold the edited body from the first.
        for (ByteStream* target : {&fresh, &other}) {
            CLazyTextStore body(nullptr, 0, false);
            ASSERT_TRUE(body.LoadBody(&stream, lazy));
            // Position 30000 is in the second piece, which is still pending when the load was
            // lazy.
            ASSERT_EQ(body.InsertChars(30000, 2, typed.data()), 2);
            ASSERT_TRUE(body.SaveBody(target, true));
            CLazyTextStore loaded(nullptr, 0, false);
            ASSERT_TRUE(loaded.LoadBody(target, false));
            EXPECT_EQ(test::ContentOf(loaded), edited) << (lazy ? "lazy" : "whole");
        }
    }
}

TEST_F(LazyBodyTest, RoundTripsThroughACompoundFile) {
    text = test::PatternText(50000, 3, 777);
    const std::string path = test::TempFilePath("body.vlk");
    constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
    {
        // The inner block makes sure the exclusively opened storage is released before the file is
        // opened again for reading.
        CLazyTextStore body(nullptr, 0, false);
        test::Append(body, text);
        plat::ComPtr<plat::IStorage> root;
        ASSERT_EQ(plat::CreateCompoundFile(path, kCreate, root.Out()), plat::S_OK);
        plat::ComPtr<plat::IStream> file;
        ASSERT_EQ(root->CreateStream(u"DocumentText", kCreate, file.Out()), plat::S_OK);
        ASSERT_TRUE(body.SaveBody(file.Get(), false));
        file.Reset();
        ASSERT_EQ(root->Commit(0), plat::S_OK);
    }
    plat::ComPtr<plat::IStorage> root;
    ASSERT_EQ(plat::OpenCompoundFile(path, plat::STGM_READ, root.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> file;
    ASSERT_EQ(root->OpenStream(u"DocumentText", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, file.Out()), plat::S_OK);
    // Declared after the storage and the stream, so it is destroyed before them.
    CLazyTextStore loaded(nullptr, 0, false);
    ASSERT_TRUE(loaded.LoadBody(file.Get(), true));
    EXPECT_EQ(loaded.GetPieceCount(), 3u);
    EXPECT_EQ(test::ContentOf(loaded), text);
}

// Damaged piece tables fail the load before anything is read for them.
struct DamagedPieceTable {
    const char* what;
    // Index in 32-bit words: 2 is the piece count, 3 and 4 the length and segment id of the first
    // piece, 5 and 6 those of the second.
    size_t word;  // of segment 0
    uint32_t value;
};

class LazyBodyDamageTest : public LazyBodyTest, public ::testing::WithParamInterface<DamagedPieceTable> {};

TEST_P(LazyBodyDamageTest, LoadFails) {
    SaveBody(40000);
    std::vector<uint8_t> table = Segment(0);
    // Changes one word and keeps the table's size, so the load must fail on the value itself.
    plat::StoreBig(table.data() + 4 * GetParam().word, GetParam().value);
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(&stream, true, CSegmentStream::kWriteMode));
    ASSERT_TRUE(segments.CreateSegment(0));
    EXPECT_EQ(segments.Write(table.data(), static_cast<uint32_t>(table.size())), table.size());
    ASSERT_TRUE(segments.Detach(true));

    CLazyTextStore body(nullptr, 0, false);
    EXPECT_FALSE(body.LoadBody(&stream, true)) << GetParam().what;
    // As with a damaged piece, the store ends up empty, with nothing left pending.
    EXPECT_EQ(body.GetCount(), 1);
    EXPECT_FALSE(body.HasPendingPieces());
}

// Each case breaks one rule: a piece count from 1 up to what the segment can hold, lengths that
// fit their segments, and ids that exist, are not 0 and are not used twice. In the last case
// 0x7FFFFFF0 plus the first piece's 20000 passes the largest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(Damage, LazyBodyDamageTest,
                         ::testing::Values(DamagedPieceTable{"piece count beyond the segment", 2, 0x01000000},
                                           DamagedPieceTable{"no pieces", 2, 0},
                                           DamagedPieceTable{"length beyond its segment", 3, 0x00100000},
                                           DamagedPieceTable{"absent segment", 4, 7},
                                           DamagedPieceTable{"the table's own segment", 4, 0},
                                           DamagedPieceTable{"segment of another piece", 6, 1},
                                           DamagedPieceTable{"total beyond a text", 5, 0x7FFFFFF0}));

}  // namespace
}  // namespace vlk
