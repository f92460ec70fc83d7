// The "AbstractRange" stream and the picked-out ranges written for the summary.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/abstract_range_table.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace abstract_range_stream_test {
namespace {

using plat::ComPtr;

constexpr int16_t kPicked = CAbstractRangeTable::kPickedOut;
constexpr int16_t kHidden = CAbstractRangeTable::kHiddenBySelectList;
// STGM_CREATE replaces an element of the same name, so a test may put one stream after another
// into the same storage.
constexpr uint32_t kWriteMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

// The bytes of a stream, built field by field, big-endian.
class Bytes {
public:
    // Returns the object itself so that fields can be chained. The chain ends in ".bytes", which
    // is copied out before the temporary object dies at the end of the full expression.
    Bytes& U16(uint16_t value) {
        plat::BigEndianAppender(bytes).Append(value);
        return *this;
    }
    Bytes& U32(uint32_t value) {
        plat::BigEndianAppender(bytes).Append(value);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// Two 16-bit words, the first of them the version, then the length of the whole stream. That
// length counts these 8 header bytes too.
std::vector<uint8_t> Header(uint32_t total) {
    return Bytes().U16(0).U16(0).U32(total).bytes;
}

std::vector<uint8_t> Join(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A valid stream: key 1 with (1, 3) and the empty (6, 5), key 2 with (8, 9).
std::vector<uint8_t> ValidStream() {
    // A section's length counts its own tag and length field, 6 bytes, and 8 for each range: 6 + 2
    // * 8 = 22 for key 1 and 6 + 8 = 14 for key 2. With the header's 8 and the closing 4 the total
    // is 48.
    return Join({Header(8 + 22 + 14 + 4), Bytes().U16(0x5001).U32(22).U32(1).U32(3).U32(6).U32(5).bytes,
                 Bytes().U16(0x5002).U32(14).U32(8).U32(9).bytes, Bytes().U16(0xFFFF).U16(0).bytes});
}

class AbstractRangeStreamTest : public ::testing::Test {
protected:
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    AbstractRangeStreamTest() { EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK); }

    void PutStream(const std::vector<uint8_t>& bytes) {
        ComPtr<plat::IStream> stream;
        // The stream pointer is local, so it is released on return, before a test opens the
        // element again in exclusive mode.
        ASSERT_EQ(storage->CreateStream(u"AbstractRange", kWriteMode, stream.Out()), plat::S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
    }
    ComPtr<plat::IStream> OpenRangeStream() {
        ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->OpenStream(u"AbstractRange", plat::STGM_SHARE_EXCLUSIVE, stream.Out()), plat::S_OK);
        return stream;
    }
    bool HasStream() {
        ComPtr<plat::IStream> stream;
        // A failed open is a valid answer here, so it sets no expectation, unlike OpenRangeStream.
        return plat::Succeeded(storage->OpenStream(u"AbstractRange", plat::STGM_SHARE_EXCLUSIVE, stream.Out()));
    }
    std::vector<uint8_t> StreamContent() {
        ComPtr<plat::IStream> stream = OpenRangeStream();
        // Room for more than any stream built in these tests. The vector is then cut to the count
        // really read, and stays empty if the stream did not open.
        std::vector<uint8_t> bytes(4096);
        uint32_t read = 0;
        if (stream) { EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK); }
        bytes.resize(read);
        return bytes;
    }
    int32_t Load(CAbstractRangeTable& table, const std::vector<uint8_t>& bytes) {
        PutStream(bytes);
        ComPtr<plat::IStream> stream = OpenRangeStream();
        return table.LoadRanges(stream.Get());
    }
    // Start and end of each range in turn, in group order, so (1, 3) and (6, 5) give 1, 3, 6, 5. A
    // key without a group has the count 0 and gives an empty list.
    static std::vector<int32_t> Flat(const CAbstractRangeTable& table, int16_t key) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < table.RangeCount(key); ++i) {
            values.push_back(table.GetRange(i, key)->start);
            values.push_back(table.GetRange(i, key)->end);
        }
        return values;
    }

    ComPtr<plat::IStorage> storage;
};

}  // namespace

TEST_F(AbstractRangeStreamTest, SavedRangesAndEmptyGroupsLoadBackAsTheyWere) {
    CAbstractRangeTable table(nullptr);
    ASSERT_EQ(table.AddRange(1, 3, kPicked), 1);
    ASSERT_EQ(table.AddRange(6, 5, kPicked), 1);  // an empty range is kept and saved
    // GetGroup makes the group when it is missing. This one stays without ranges, yet is saved
    // because the other group has some.
    ASSERT_NE(table.GetGroup(kHidden), nullptr);
    ASSERT_EQ(table.SaveRanges(storage.Get()), engine_result::kOk);
    // The group without ranges is a bare tag and length, 6 bytes, so the total is 8 + 22 + 6 + 4 =
    // 40.
    const std::vector<uint8_t> expected = Join({Header(8 + 22 + 6 + 4), Bytes().U16(0x5001).U32(22).U32(1).U32(3).U32(6).U32(5).bytes,
                                                Bytes().U16(0x5002).U32(6).bytes, Bytes().U16(0xFFFF).U16(0).bytes});
    EXPECT_EQ(StreamContent(), expected);

    CAbstractRangeTable loaded(nullptr);
    ComPtr<plat::IStream> stream = OpenRangeStream();
    ASSERT_EQ(loaded.LoadRanges(stream.Get()), engine_result::kOk);
    EXPECT_EQ(Flat(loaded, kPicked), (std::vector<int32_t>{1, 3, 6, 5}));
    EXPECT_NE(loaded.GetGroup(kHidden), nullptr);
}

TEST_F(AbstractRangeStreamTest, ADocumentWithoutRangesSavesNoElementAndRemovesAnOldOne) {
    PutStream(ValidStream());
    CAbstractRangeTable table(nullptr);
    // The group exists but holds no range, and no other group does either. Such a table counts as
    // having nothing to save, and the stream put there before must go so that a later load does
    // not bring its ranges back.
    ASSERT_NE(table.GetGroup(kPicked), nullptr);
    EXPECT_EQ(table.SaveRanges(storage.Get()), engine_result::kOk);
    EXPECT_FALSE(HasStream());
}

TEST_F(AbstractRangeStreamTest, AGroupOfAnotherKeyStopsTheSave) {
    CAbstractRangeTable table(nullptr);
    // AddRange takes a key of 3, but the stream has tags for the keys 1 and 2 alone. The save
    // reports a failure instead of leaving the group out.
    ASSERT_EQ(table.AddRange(1, 3, 3), 1);
    EXPECT_EQ(table.SaveRanges(storage.Get()), engine_result::kWriteFailed);
}

TEST_F(AbstractRangeStreamTest, LoadAppendsToTheGroupsOfTheirKeysInFileOrder) {
    CAbstractRangeTable table(nullptr);
    // A range that is there before the load must stay in front: the hidden group ends as (0, 0),
    // then (8, 9) from the stream.
    ASSERT_EQ(table.AddRange(0, 0, kHidden), 1);
    ASSERT_EQ(Load(table, ValidStream()), engine_result::kOk);
    EXPECT_EQ(Flat(table, kPicked), (std::vector<int32_t>{1, 3, 6, 5}));
    EXPECT_EQ(Flat(table, kHidden), (std::vector<int32_t>{0, 0, 8, 9}));
}

TEST_F(AbstractRangeStreamTest, TheClosingWordsMayBeMissing) {
    std::vector<uint8_t> bytes = ValidStream();
    // Cuts the 4 closing bytes while the header still states 48, so a stream that ends right after
    // its last section loads although its stated total is not reached.
    bytes.resize(bytes.size() - 4);
    CAbstractRangeTable table(nullptr);
    EXPECT_EQ(Load(table, bytes), engine_result::kOk);
    EXPECT_EQ(Flat(table, kHidden), (std::vector<int32_t>{8, 9}));
}

// Bad streams give their code and leave the table as it was.
TEST_F(AbstractRangeStreamTest, BadStreamsAreRefusedWholly) {
    const std::vector<uint8_t> closing = Bytes().U16(0xFFFF).U16(0).bytes;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // The version has a code of its own; every other fault in the cases gives kBadData.
        int32_t result;
    };
    // The stated totals fit the sections, 8 + 14 + 4 = 26, so each case fails for the reason in
    // its name. The range (5, 3) is refused because an empty range ends just one before its start,
    // as (6, 5) does. The start 0x80000000 has a larger end, so the order of the two cannot reveal
    // it. The length 0xFFFFFFF6 less 6 divides by 8, so it must fail against the stream's length;
    // 13 less 6 leaves 7 bytes, no whole range.
    const Case cases[] = {
        {"another version", Join({Bytes().U16(1).U16(0).U32(12).bytes, closing}), engine_result::kUnsupportedVersion},
        {"a short header", Bytes().U16(0).U16(0).bytes, engine_result::kBadData},
        {"a total shorter than the header", Header(4), engine_result::kBadData},
        {"another tag", Join({Header(26), Bytes().U16(0x5003).U32(14).U32(1).U32(2).bytes, closing}), engine_result::kBadData},
        {"a range ending before its start", Join({Header(26), Bytes().U16(0x5001).U32(14).U32(5).U32(3).bytes, closing}),
         engine_result::kBadData},
        {"a start beyond 31 bits", Join({Header(26), Bytes().U16(0x5001).U32(14).U32(0x80000000u).U32(0x80000001u).bytes, closing}),
         engine_result::kBadData},
        {"ranges out of order", Join({Header(34), Bytes().U16(0x5001).U32(22).U32(5).U32(6).U32(1).U32(2).bytes, closing}),
         engine_result::kBadData},
        {"a section longer than the stream says", Join({Header(26), Bytes().U16(0x5001).U32(0xFFFFFFF6u).U32(1).U32(2).bytes}),
         engine_result::kBadData},
        {"a section length that is no whole range", Join({Header(25), Bytes().U16(0x5001).U32(13).U32(1).U32(2).bytes}),
         engine_result::kBadData},
        {"a section cut short", Join({Header(26), Bytes().U16(0x5001).U32(14).U32(1).bytes}), engine_result::kBadData},
        {"wrong closing words", Join({Header(26), Bytes().U16(0x5001).U32(14).U32(1).U32(2).bytes, Bytes().U16(0xFFFF).U16(1).bytes}),
         engine_result::kBadData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAbstractRangeTable table(nullptr);
        // One range is there beforehand, so the checks below notice a load that clears the table
        // as well as one that keeps part of a bad stream.
        ASSERT_EQ(table.AddRange(0, 0, kPicked), 1);
        EXPECT_EQ(Load(table, c.bytes), c.result);
        EXPECT_EQ(Flat(table, kPicked), (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(table.RangeCount(kHidden), 0);
    }
}

TEST_F(AbstractRangeStreamTest, PickedOutRangesAreWrittenForTheSummary) {
    ComPtr<plat::IStream> stream;
    ASSERT_EQ(storage->CreateStream(u"AbstractRange", kWriteMode, stream.Out()), plat::S_OK);
    CAbstractRangeTable table(nullptr);
    // A running length that the call adds to. It starts at 10 rather than 0 so that an overwritten
    // value would show.
    uint32_t length = 10;
    ASSERT_EQ(table.WritePickedOut(stream.Get(), length), engine_result::kOk);  // no group: nothing
    EXPECT_EQ(length, 10u);
    ASSERT_EQ(table.AddRange(4, 7, kPicked), 1);
    ASSERT_EQ(table.AddRange(1, 2, kPicked), 1);
    ASSERT_EQ(table.AddRange(9, 9, kHidden), 1);
    ASSERT_EQ(table.WritePickedOut(stream.Get(), length), engine_result::kOk);
    // Two ranges take a 4-byte count and 2 * 8 bytes, 20 in all, and 10 + 20 = 30. The hidden
    // range adds nothing.
    EXPECT_EQ(length, 30u);
    // The stream was opened for exclusive use and must be released before StreamContent opens it
    // again.
    stream.Reset();
    // The count comes first, then the ranges in position order: (1, 2) precedes (4, 7) although it
    // was added later.
    EXPECT_EQ(StreamContent(), Bytes().U32(2).U32(1).U32(2).U32(4).U32(7).bytes);
}

}  // namespace abstract_range_stream_test
}  // namespace vlk
