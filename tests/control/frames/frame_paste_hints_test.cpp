// Paste hints of a transfer storage and the scan of a Frame stream for the paste check.

#include <gtest/gtest.h>

#include "control/frames/frame_paste_hints.h"
#include "control/frames/frame_stream_scanner.h"
#include "storage_bytes.h"

namespace vlk {
namespace {

using test::AppendBig16;
using test::AppendBig32;
using test::AppendChunk;

// The previous link is derived from the index, so a hint for frame 4 carries 3, which the
// read-back below checks. The kind and the next link are the same in every hint.
CFramePasteHint Hint(int32_t index, int16_t type, FrameRect rect) {
    CFramePasteHint hint;
    hint.frameIndex = index;
    hint.kind = 2;
    hint.type = type;
    hint.prevLink = index - 1;
    hint.nextLink = -1;
    hint.rect = rect;
    return hint;
}

TEST(FramePasteHintsTest, HintsWriteAsCountAndThirtyTwoByteRecordsAndReadBack) {
    auto storage = test::NewMemoryStorage();
    CFramePasteHints hints;
    ASSERT_TRUE(hints.Append(Hint(1, 0, {10, 20, 30, 40})));
    ASSERT_TRUE(hints.Append(Hint(4, 1, {-5, 0, 5, 7})));
    ASSERT_TRUE(hints.Append(Hint(6, 2, {0, 0, 1, 1})));
    ASSERT_EQ(hints.Write(storage.Get()), 1);

    const auto bytes = test::StreamBytes(storage.Get(), kPasteHintStreamName);
    // The count takes 4 bytes and each record 32, so three hints give 4 + 96 = 100.
    ASSERT_EQ(bytes.size(), 4u + 3 * CFramePasteHint::kRecordSize);
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 36);
    // All numbers are big-endian. The first record reads index 1, kind 2 and type 0 in two bytes
    // each, previous link 0, next link -1 as four 0xFF bytes, then left, top, right and bottom.
    EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 3,                                             //
                                          0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  //
                                          0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40}));

    CFramePasteHints loaded;
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    ASSERT_EQ(loaded.GetCount(), 3);
    // A negative coordinate has to survive the four-byte form with its sign.
    EXPECT_EQ(loaded.GetAt(1)->rect.left, -5);
    EXPECT_EQ(loaded.GetAt(1)->prevLink, 3);
    EXPECT_EQ(loaded.GetFirstType(), 0);
    ASSERT_NE(loaded.FindByFrameIndex(6), nullptr);
    EXPECT_EQ(loaded.FindByFrameIndex(6)->type, 2);
    EXPECT_EQ(loaded.FindByFrameIndex(5), nullptr);
    EXPECT_EQ(loaded.GetAt(3), nullptr);
}

TEST(FramePasteHintsTest, ManyLoadedHintsAreFoundByIndexWithoutAWalkOverAll) {
    // A paste looks up the hint of each of its frames: that must not cost a walk over every hint.
    constexpr int32_t kCount = 100000;
    CFramePasteHints hints;
    // Appending from the highest index down makes position and frame index differ: frame 0 lies at
    // position 99999. A lookup that took the index for a position would fail here.
    for (int32_t i = kCount - 1; i >= 0; --i) ASSERT_TRUE(hints.Append(Hint(i, 0, {})));
    // Two hints now name frame 7, with types 0 and 2. The first one appended wins, which the type
    // 0 found after loading confirms.
    ASSERT_TRUE(hints.Append(Hint(7, 2, {})));  // a later hint of the same frame does not count
    auto storage = test::NewMemoryStorage();
    ASSERT_EQ(hints.Write(storage.Get()), 1);
    CFramePasteHints loaded;
    ASSERT_EQ(loaded.Load(storage.Get()), 1);
    for (int32_t i = 0; i < kCount; ++i) {
        const CFramePasteHint* hint = loaded.FindByFrameIndex(i);
        ASSERT_NE(hint, nullptr);
        ASSERT_EQ(hint->frameIndex, i);
    }
    EXPECT_EQ(loaded.FindByFrameIndex(7)->type, 0);
    EXPECT_EQ(loaded.FindByFrameIndex(kCount), nullptr);
}

TEST(FramePasteHintsTest, DamagedHintStreamsLoadNothing) {
    std::vector<uint8_t> oneRecord;
    AppendBig32(oneRecord, 1);
    // A whole record of zeros backs the count of 1, so this is a valid stream from which each
    // damaged one is made by a single change.
    oneRecord.resize(4 + CFramePasteHint::kRecordSize, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> countTooLarge = oneRecord;
    // Byte 3 is the lowest of the big-endian count, so the stream now claims two records but holds
    // one.
    countTooLarge[3] = 2;
    std::vector<uint8_t> hugeCount = oneRecord;
    // The count becomes 0xFF000001, which must be refused by comparing it with the bytes present,
    // before it is used to reserve memory.
    hugeCount[0] = 0xFF;
    std::vector<uint8_t> shortRecord = oneRecord;
    shortRecord.pop_back();
    const Case cases[] = {{"empty", {}},
                          {"short count", {0, 0, 1}},
                          {"count past the records", countTooLarge},
                          {"huge count", hugeCount},
                          {"short record", shortRecord}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto storage = test::NewMemoryStorage();
        test::PutStream(storage.Get(), kPasteHintStreamName, c.bytes);
        CFramePasteHints hints;
        // The list is filled first because a failed load must also drop what was there; keeping
        // the old hint would mix it with another storage's paste.
        ASSERT_TRUE(hints.Append(Hint(1, 1, {})));
        EXPECT_EQ(hints.Load(storage.Get()), 0);
        EXPECT_EQ(hints.GetCount(), 0);
    }
    CFramePasteHints hints;
    EXPECT_EQ(hints.Load(test::NewMemoryStorage().Get()), 0);  // no stream
}

// The hints move as one group: a single shift is worked out from the union of their rectangles, so
// their distances to each other stay the same.
TEST(FramePasteHintsTest, MoveToPlacesTheUnionAtThePoint) {
    CFramePasteHints hints;
    ASSERT_TRUE(hints.Append(Hint(0, 0, {100, 50, 200, 80})));
    ASSERT_TRUE(hints.Append(Hint(1, 0, {150, 20, 300, 60})));
    // With true the point gives the right edge: the shift is 1000 - 300 = 700 across and 500 - 20
    // = 480 down. The first hint goes from 100, 50 to 800, 530.
    hints.MoveTo({1000, 500}, true);  // union 100,20 - 300,80: right edge to 1000, top to 500
    EXPECT_EQ(hints.GetAt(0)->rect.left, 800);
    EXPECT_EQ(hints.GetAt(0)->rect.top, 530);
    EXPECT_EQ(hints.GetAt(1)->rect.right, 1000);
    EXPECT_EQ(hints.GetAt(1)->rect.top, 500);
    // With false the point gives the left edge. The union now starts at 800, 500, so both of its
    // near edges come to 0.
    hints.MoveTo({0, 0}, false);
    EXPECT_EQ(hints.GetAt(0)->rect.left, 0);
    EXPECT_EQ(hints.GetAt(1)->rect.top, 0);
    // The offset is subtracted, not added: 0 - 10 gives -10 and 0 - (-10) gives 10.
    hints.OffsetBy({10, -10});
    EXPECT_EQ(hints.GetAt(0)->rect.left, -10);
    EXPECT_EQ(hints.GetAt(1)->rect.top, 10);
}

// Type 0 may go into every context from 0 to 10, Type 1 into all of them but 9, and Type 2 into
// context 2 alone.
TEST(FramePasteHintsTest, TypeClassesArePasteableByContext) {
    for (int32_t context = 0; context <= 10; ++context) {
        SCOPED_TRACE(context);
        EXPECT_EQ(IsFrameTypePasteable(0, context), 1);
        EXPECT_EQ(IsFrameTypePasteable(1, context), context == 9 ? 0 : 1);
        EXPECT_EQ(IsFrameTypePasteable(2, context), context == 2 ? 1 : 0);
    }
}

// A Frame stream: an optional header of the version, the count, then one record per Type.
std::vector<uint8_t> FrameStream(int32_t version, uint32_t count, const std::vector<uint16_t>& types) {
    std::vector<uint8_t> bytes;
    // A negative version leaves the header chunk out altogether, which is how the tests build a
    // stream without one.
    if (version >= 0) AppendChunk(bytes, 0x0001, {0, static_cast<uint8_t>(version), 0, 1});
    std::vector<uint8_t> countBody;
    // The count is a separate argument and need not match the number of types, so a test can claim
    // more records than it writes.
    AppendBig32(countBody, count);
    AppendChunk(bytes, 0x0101, countBody);
    int32_t index = 0;
    for (uint16_t type : types) {
        std::vector<uint8_t> body;
        AppendBig32(body, static_cast<uint32_t>(index++));
        AppendBig16(body, 2);  // kind
        AppendBig32(body, 1);  // saved order
        AppendBig16(body, 0);  // layer
        AppendBig16(body, type);
        // The Type sits at byte 12, after 4 + 2 + 4 + 2 bytes, and the padding brings the body to
        // 14 + 42 = 56 bytes.
        body.resize(body.size() + 42, 0);  // the rest of the property block
        AppendChunk(bytes, 0x0102, body);
    }
    return bytes;
}

struct ScanResult {
    int32_t header = 0;
    int32_t count = 0;
    int32_t types = 0;
};

// Runs the scanner's steps in the order it needs: open, version header, count, types. Each later
// step runs only if the one before it succeeded, so a 0 in the result means that the step failed
// or was not reached. The scanner belongs to the caller, who can question it afterwards.
ScanResult Scan(const std::vector<uint8_t>& bytes, CFrameStreamScanner& scanner) {
    auto storage = test::NewMemoryStorage();
    test::PutStream(storage.Get(), u"Frame", bytes);
    ScanResult result;
    EXPECT_EQ(scanner.Open(storage.Get()), 1);
    result.header = scanner.ReadVersionHeader();
    if (result.header != 0) result.count = scanner.ReadCount();
    if (result.count != 0) result.types = scanner.ScanTypes();
    return result;
}

TEST(FrameStreamScannerTest, TypesOfTheFramesDecideThePaste) {
    struct Case {
        const char* name;
        std::vector<uint16_t> types;
        // The codes are expanded in the loop below: for 9, the expected answer is 0 in context 9
        // and 1 elsewhere; for -2 it is 1 in context 2 alone.
        int32_t refusedContext;  // -1: allowed everywhere; -2: allowed in context 2 only
    };
    // The last row holds all three types, and the strictest one decides for the whole stream: one
    // Type-2 frame is enough to limit the paste to context 2.
    const Case cases[] = {{"only Type 0", {0, 0}, -1}, {"a Type-1 frame", {0, 1}, 9}, {"a Type-2 frame", {1, 2, 0}, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameStreamScanner scanner;
        const ScanResult result = Scan(FrameStream(2, static_cast<uint32_t>(c.types.size()), c.types), scanner);
        ASSERT_EQ(result.types, 1);
        for (int32_t context = 0; context <= 10; ++context) {
            const int32_t expected = c.refusedContext == -1   ? 1
                                     : c.refusedContext == -2 ? (context == 2 ? 1 : 0)
                                                              : (context == c.refusedContext ? 0 : 1);
            EXPECT_EQ(scanner.IsPasteAllowed(context), expected) << context;
        }
    }
}

TEST(FrameStreamScannerTest, HeadersCountsAndRecordsAreReadWithinTheStream) {
    {
        CFrameStreamScanner scanner;  // no header: read from the start as version 0
        const ScanResult result = Scan(FrameStream(-1, 1, {1}), scanner);
        EXPECT_EQ(result.types, 1);
        EXPECT_EQ(scanner.GetVersion(), 0);
        EXPECT_TRUE(scanner.HasType1());
    }
    {
        CFrameStreamScanner scanner;
        // Version 2 is read in the other cases, so 3 is the first one refused; the scan stops at
        // the header.
        EXPECT_EQ(Scan(FrameStream(3, 1, {0}), scanner).header, 0);  // too new
    }
    {
        CFrameStreamScanner scanner;  // a count the records do not back
        const ScanResult result = Scan(FrameStream(2, 0xFFFFFFFF, {0, 2}), scanner);
        // This is ReadCount's success result, not the number of frames. The huge count is accepted
        // here, and ScanTypes fails when it runs out of records after the second.
        EXPECT_EQ(result.count, 1);
        EXPECT_EQ(result.types, 0);
    }
    {
        CFrameStreamScanner scanner;  // another chunk where a frame record belongs
        std::vector<uint8_t> bytes = FrameStream(2, 2, {0});
        // The count promises two frames, and the second chunk is complete but has another tag. The
        // scan must fail instead of skipping over it in search of a frame record.
        AppendChunk(bytes, 0x0201, std::vector<uint8_t>(8, 0));
        EXPECT_EQ(Scan(bytes, scanner).types, 0);
    }
    {
        CFrameStreamScanner scanner;  // a record too short to hold its Type
        std::vector<uint8_t> bytes = FrameStream(2, 1, {});
        // Eleven bytes end before the Type at byte 12, so the scan must check the chunk's length
        // before reading it.
        AppendChunk(bytes, 0x0102, std::vector<uint8_t>(11, 0));
        EXPECT_EQ(Scan(bytes, scanner).types, 0);
    }
    auto storage = test::NewMemoryStorage();
    test::PutStream(storage.Get(), u"Frame", FrameStream(2, 3, {0, 1, 2}));
    CFrameStreamScanner scanner;
    // HasFrameRecord takes the storage itself and needs no Open beforehand. The three records have
    // indices 0 to 2, so 2 is found and 3 is not.
    EXPECT_EQ(scanner.HasFrameRecord(storage.Get(), 2), 1);
    EXPECT_EQ(scanner.HasFrameRecord(storage.Get(), 3), 0);
    // A storage without a Frame stream fails at Open, even on a scanner that has already been
    // used.
    EXPECT_EQ(scanner.Open(test::NewMemoryStorage().Get()), 0);
}

}  // namespace
}  // namespace vlk
