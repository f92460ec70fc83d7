/*
 * Tests the tagged record lists kept in streams and the named streams that hold them. A list is a
 * 4-byte total followed by records, each with a 6-byte header (tag word, length) and a body; both
 * lengths count their own header bytes. Writing and reading are driven by callbacks: the writer's
 * callbacks supply bodies and report their lengths, and the reader's callback decides for each
 * record whether to handle it. The last test creates, reopens and deletes a stream through its
 * number set.
 */
#include "control/records/record_streams.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/records/record_fields.h"
#include "tests/control/records/record_body_fixture.h"

namespace vlk {
namespace {

using record_test::StreamFixture;

// A record list image: the total length, then (tag, length, body bytes) records.
std::vector<uint8_t> List(uint32_t total, std::vector<std::pair<uint16_t, uint32_t>> headers, size_t bodyBytes) {
    // The total and the lengths are written as given, not computed, so a caller can make a list
    // whose numbers disagree with its bytes. Every header is followed by the same number of zero
    // bytes.
    std::vector<uint8_t> bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(total >> shift));
    for (const auto& [tag, length] : headers) {
        bytes.push_back(static_cast<uint8_t>(tag));
        bytes.push_back(static_cast<uint8_t>(tag >> 8));
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(length >> shift));
        bytes.resize(bytes.size() + bodyBytes, 0);
    }
    return bytes;
}

TEST(RecordStreams, WrittenListsReadBackSkippingUnhandledTags) {
    auto buffer = plat::GrowableBuffer::Create();
    CRecordFields fields;
    ASSERT_EQ(fields.Attach(buffer.get(), false), 1);
    ASSERT_EQ(fields.DefineField(0, 1), 1);
    const std::vector<uint8_t> text = {'a', 'b', 'c'};
    ASSERT_EQ(fields.InsertUnits(0, 0, 3, text), 3u);

    StreamFixture out;
    // A body writer returns 1 on success and stores the bytes it wrote; WriteRecord adds the 6
    // header bytes to that length and to the running total.
    const auto writeBody = [&fields](plat::IStream* stream, uint32_t* length) {
        int32_t result = 0;
        *length = fields.WriteBody(stream, &result);
        return result;
    };
    const auto empty = [](plat::IStream*, uint32_t* length) {
        *length = 0;
        return 1;
    };
    // Each record is written only while the code is still 1, so the first failure would end the
    // list and be passed on.
    const int32_t written = WriteRecordList(out.Stream(), [&](plat::IStream* stream, uint32_t* total) {
        int32_t code = WriteRecord(stream, 0x4002, writeBody, total);
        // A record whose body writer reports length 0 is still written, as a bare header of 6
        // bytes.
        if (code == 1) code = WriteRecord(stream, 0x4001, empty, total);
        if (code == 1) code = WriteRecord(stream, 0x4003, writeBody, total);
        return code;
    });
    ASSERT_EQ(written, 1);
    const std::vector<uint8_t> bytes = out.Bytes();
    // 4 + (6 + 15) + 6 + (6 + 15), little-endian throughout.
    ASSERT_EQ(bytes.size(), 52u);
    // 52 is the whole list including its own 4 bytes; 21 is the first record including its header
    // (6 + 15).
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), std::vector<uint8_t>({52, 0, 0, 0, 0x02, 0x40, 21, 0, 0, 0}));

    std::vector<uint16_t> seen;
    auto readBuffer = plat::GrowableBuffer::Create();
    CRecordFields read;
    ASSERT_EQ(read.Attach(readBuffer.get(), false), 1);
    // The callback returns 1 for a record it has read, 0 to have it skipped, and another code to
    // stop. The length it gets is the body's alone: with the 6 header bytes added, ReadBody would
    // run past the end of this last record.
    const int32_t code = ReadRecordList(out.Stream(), [&](plat::IStream* stream, uint16_t tag, uint32_t length) {
        seen.push_back(tag);
        if (tag != 0x4003) return 0;  // not handled: skipped
        int32_t result = 0;
        (void)read.ReadBody(stream, length, &result);
        return result;
    });
    EXPECT_EQ(code, 1);
    // The callback is asked about all three records in stream order, including the one without a
    // body.
    EXPECT_EQ(seen, std::vector<uint16_t>({0x4002, 0x4001, 0x4003}));
    EXPECT_EQ(read.UnitCount(0), 3u);
}

// When the callback adds no record, the writer reports a code of its own instead of 1. On reading,
// a total of 4 covers just the total's own word, which is a good list with no records.
TEST(RecordStreams, EmptyListsWriteNothingAndReadNoRecords) {
    StreamFixture out;
    EXPECT_EQ(WriteRecordList(out.Stream(), [](plat::IStream*, uint32_t*) { return 1; }), kRecordNothingToWrite);
    StreamFixture in(List(4, {}, 0));
    int calls = 0;
    EXPECT_EQ(ReadRecordList(in.Stream(), [&](plat::IStream*, uint16_t, uint32_t) { return ++calls, 1; }), 1);
    EXPECT_EQ(calls, 0);
}

// A record length must be at least its 6-byte header and fit in what the total leaves, and the
// total must be at least 4 and within the stream.
TEST(RecordStreams, BadListsAreBadData) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t result;
    };
    // The limits follow from the sizes: a record of 10 after the 4-byte total ends at 14, past a
    // total of 12; a total of 8 leaves 4 bytes, too few for a header; 4 + 6 + 6 = 16 fits exactly.
    const std::vector<Case> cases = {
        {"record length 0", List(10, {{1, 0}}, 0), -2},
        {"record length 5", List(10, {{1, 5}}, 0), -2},
        {"record past the total", List(12, {{1, 10}}, 2), -2},
        {"header cut by the total", List(8, {{1, 6}}, 0), -2},
        {"total past the stream", List(100, {{1, 6}}, 0), -2},
        {"total below its own size", List(3, {}, 0), -2},
        {"stream shorter than the total's word", std::vector<uint8_t>{1, 0}, -2},
        {"two good records", List(16, {{1, 6}, {2, 6}}, 0), 1},
    };
    for (const Case& c : cases) {
        StreamFixture in(c.bytes);
        EXPECT_EQ(ReadRecordList(in.Stream(), [](plat::IStream*, uint16_t, uint32_t) { return 0; }), c.result) << c.what;
    }
    // A reader's failure ends the read with its code.
    StreamFixture in(List(16, {{1, 6}, {2, 6}}, 0));
    EXPECT_EQ(ReadRecordList(in.Stream(), [](plat::IStream*, uint16_t, uint32_t) { return -7; }), -7);
}

// The number set alone identifies the stream: opening fails before it is created and after it is
// deleted.
TEST(RecordStreams, StreamsAreFoundByTheirNumbers) {
    StreamFixture fixture;
    plat::IStorage* storage = fixture.Storage();
    const RecordStreamId id = RecordStreamId::OfKind(0x0D);
    EXPECT_FALSE(OpenRecordStream(storage, id));
    {
        // The streams are opened for exclusive use, so each pointer is released, by its scope or
        // by Reset, before the next open.
        plat::ComPtr<plat::IStream> created = CreateRecordStream(storage, id);
        ASSERT_TRUE(created);
        // The body length goes in as 0 and the stored length reads back as 6, since the header
        // counts itself.
        EXPECT_EQ(WriteRecordHeader(created.Get(), 7, 0), 6);
    }
    plat::ComPtr<plat::IStream> named;
    ASSERT_TRUE(plat::Succeeded(storage->OpenStream(u"VLSG_0000000D00011", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                                     named.Out())));
    named.Reset();
    {
        plat::ComPtr<plat::IStream> opened = OpenRecordStream(storage, id);
        ASSERT_TRUE(opened);
        std::vector<uint8_t> header(6);
        EXPECT_EQ(ReadRecordBytes(opened.Get(), header), 1);
        EXPECT_EQ(header, std::vector<uint8_t>({7, 0, 6, 0, 0, 0}));
    }
    EXPECT_TRUE(plat::Succeeded(DeleteRecordStream(storage, id)));
    EXPECT_FALSE(OpenRecordStream(storage, id));
}

}  // namespace
}  // namespace vlk
