/*
 * Checks the functions that move integers and wide characters between memory and a stream or a
 * local file. RecordingStream takes the place of a real stream: its byte vector shows the byte
 * order, its call list shows the pieces of at most 128 bytes, and its two limits provoke short
 * transfers and failures. Array functions report how many whole values were moved, even when a
 * later piece fails. Tests set the stream's position by hand, since its Seek is not implemented.
 */
#include "control/fileio/stream_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/util/byte_order.h"

namespace {

using namespace plat;
using namespace vlk;

// A stream over a byte vector that records the size of every call, can hold a limited number
// of bytes (writes beyond it come back short) and can fail from a given call on.
class RecordingStream final : public IStream {
public:
    std::vector<uint8_t> bytes;
    // Shared by reads and writes, so a test that reads back what it wrote must set it to 0 first.
    size_t position = 0;
    // Where the room ends, in bytes from the start, not how many may still be written.
    size_t capacity = SIZE_MAX;
    // Number of calls that succeed before the failures begin, reads and writes together: 1 lets
    // the first through and fails the second, 0 fails from the start.
    size_t failFromCall = SIZE_MAX;
    std::vector<uint32_t> calls;

    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    // Delivers what is left, perhaps nothing, and still returns S_OK. A failing call leaves the
    // count and the buffer untouched.
    HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override {
        calls.push_back(byteCount);
        if (calls.size() > failFromCall) return STG_E_READFAULT;
        // The inner minimum keeps the subtraction from wrapping when position lies past the end.
        const size_t count = std::min<size_t>(byteCount, bytes.size() - std::min(position, bytes.size()));
        if (count) std::memcpy(buffer, bytes.data() + position, count);
        position += count;
        *bytesRead = static_cast<uint32_t>(count);
        return S_OK;
    }
    HRESULT Write(const void* data, uint32_t byteCount, uint32_t* bytesWritten) override {
        calls.push_back(byteCount);
        if (calls.size() > failFromCall) return STG_E_MEDIUMFULL;
        const size_t count = std::min<size_t>(byteCount, capacity - std::min(position, capacity));
        if (bytes.size() < position + count) bytes.resize(position + count);
        if (count) std::memcpy(bytes.data() + position, data, count);
        position += count;
        *bytesWritten = static_cast<uint32_t>(count);
        return S_OK;
    }
    HRESULT Seek(int64_t, uint32_t, uint64_t*) override { return E_NOTIMPL; }
    HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
    HRESULT Commit(uint32_t) override { return S_OK; }
    HRESULT Stat(StatStg*, uint32_t) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }
};

// Builds expected bytes without the functions under test. Two-byte units take the low half of the
// value, so the first is 03 04 and the second 06 08; the first four-byte one is 01 02 03 04.
std::vector<uint8_t> BigEndianUnits(uint32_t count, uint32_t unitSize) {
    std::vector<uint8_t> bytes(size_t{count} * unitSize);
    for (uint32_t i = 0; i < count; ++i) {
        plat::StoreUnsigned<plat::ByteOrder::kBig>(bytes.data() + i * unitSize, 0x01020304u * (i + 1), unitSize);
    }
    return bytes;
}

TEST(StreamValues, WideCharReadsGoInPiecesOf128Bytes) {
    struct Case {
        uint32_t units;
        std::vector<uint32_t> calls;
    };
    // 100 units are 200 bytes, read as 128 and 72. Exactly 64 units need no second call, while a
    // count of 0 still makes one call of zero bytes.
    for (const Case& c : {Case{100, {128, 72}}, Case{64, {128}}, Case{0, {0}}, Case{65, {128, 2}}}) {
        RecordingStream stream;
        stream.bytes = BigEndianUnits(c.units, 2);
        std::vector<char16_t> units(c.units + 1, 0xFFFF);
        uint32_t read = 99;
        EXPECT_EQ(ReadStreamWideChars(&stream, units.data(), c.units, &read), S_OK);
        EXPECT_EQ(stream.calls, c.calls) << c.units;
        EXPECT_EQ(read, c.units);
        for (uint32_t i = 0; i < c.units; ++i) ASSERT_EQ(units[i], static_cast<char16_t>(0x01020304u * (i + 1)));
        EXPECT_EQ(units[c.units], 0xFFFF);  // nothing past the count
    }
}

TEST(StreamValues, ReadsStopAfterTheFirstShortPiece) {
    RecordingStream stream;
    stream.bytes = BigEndianUnits(200, 2);
    // Of the 400 bytes wanted 199 are there: 64 units in the first piece, then 71 bytes that hold
    // 35 units and an odd byte. The short piece ends the loop without a third call.
    stream.bytes.resize(128 + 71);  // the second piece ends in half a unit
    std::vector<char16_t> units(200);
    uint32_t read = 0;
    EXPECT_EQ(ReadStreamWideChars(&stream, units.data(), 200, &read), S_OK);
    EXPECT_EQ(stream.calls, (std::vector<uint32_t>{128, 128}));
    EXPECT_EQ(read, 64u + 35u);

    RecordingStream failing;
    failing.bytes = BigEndianUnits(100, 4);
    // The first piece of 128 bytes brings 32 values; the second fails, and the error comes back
    // together with that count.
    failing.failFromCall = 1;
    std::vector<uint32_t> values(100);
    EXPECT_EQ(ReadStreamU32Array(&failing, values.data(), 100, &read), STG_E_READFAULT);
    EXPECT_EQ(read, 32u);
}

TEST(StreamValues, U32ArraysMove32ValuesAPieceAndComeBackEqual) {
    std::vector<uint32_t> values(40);
    for (uint32_t i = 0; i < values.size(); ++i) values[i] = 0x01020304u * (i + 1);
    RecordingStream stream;
    uint32_t count = 0;
    ASSERT_EQ(WriteStreamU32Array(&stream, values.data(), 40, &count), S_OK);
    EXPECT_EQ(count, 40u);
    EXPECT_EQ(stream.calls, (std::vector<uint32_t>{128, 32}));
    EXPECT_EQ(stream.bytes, BigEndianUnits(40, 4));

    stream.position = 0;
    stream.calls.clear();
    std::vector<uint32_t> back(40);
    ASSERT_EQ(ReadStreamU32Array(&stream, back.data(), 40, &count), S_OK);
    EXPECT_EQ(stream.calls, (std::vector<uint32_t>{128, 32}));
    EXPECT_EQ(back, values);
}

TEST(StreamValues, WritersStopAtAFailingOrShortWrite) {
    std::vector<char16_t> text(100, u'字');
    RecordingStream failing;
    failing.failFromCall = 1;
    uint32_t written = 99;
    EXPECT_EQ(WriteStreamWideChars(&failing, text.data(), 100, &written), STG_E_MEDIUMFULL);
    EXPECT_EQ(written, 64u);
    EXPECT_EQ(failing.calls.size(), 2u);

    RecordingStream full;
    // Room for 131 bytes takes the first 128 and three more, which is one whole unit and a half.
    // The half is not counted, and the short write is no error here.
    full.capacity = 131;
    EXPECT_EQ(WriteStreamWideChars(&full, text.data(), 100, &written), S_OK);
    EXPECT_EQ(written, 65u);
    EXPECT_EQ(full.calls.size(), 2u);

    RecordingStream empty;
    EXPECT_EQ(WriteStreamWideChars(&empty, text.data(), 0, &written), S_OK);
    EXPECT_EQ(written, 0u);
}

TEST(StreamValues, SingleValuesAreBigEndianWithTheirTwoResultForms) {
    RecordingStream stream;
    // The plain names return 1 or 0 and the BE names an HRESULT; the bytes have the same order in
    // both.
    EXPECT_EQ(WriteStreamU16(&stream, 0x1234), 1);
    EXPECT_EQ(WriteStreamU32(&stream, 0x56789ABC), 1);
    EXPECT_EQ(WriteStreamU16BE(&stream, 0xDEF0), S_OK);
    EXPECT_EQ(WriteStreamU32BE(&stream, 0x11223344), S_OK);
    EXPECT_EQ(stream.bytes, (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33,
                                                  0x44, }));
    stream.position = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    EXPECT_EQ(ReadStreamU16(&stream, &u16), 1);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(ReadStreamU32(&stream, &u32), 1);
    EXPECT_EQ(u32, 0x56789ABCu);
    stream.position = 8;
    EXPECT_EQ(ReadStreamU32BE(&stream, &u32), S_OK);
    EXPECT_EQ(u32, 0x11223344u);

    // Short transfers: 0, or STG_E_ACCESSDENIED so that the file code maps them to -41.
    stream.position = 10;
    EXPECT_EQ(ReadStreamU32(&stream, &u32), 0);
    stream.position = 10;
    EXPECT_EQ(ReadStreamU32BE(&stream, &u32), STG_E_ACCESSDENIED);
    RecordingStream full;
    full.capacity = 3;
    EXPECT_EQ(WriteStreamU32(&full, 1), 0);
    // The short write before moved the position to 3, so it goes back to give this one room for
    // three of its four bytes.
    full.position = 0;
    EXPECT_EQ(WriteStreamU32BE(&full, 1), STG_E_ACCESSDENIED);
    full.position = 2;
    EXPECT_EQ(WriteStreamU16BE(&full, 1), STG_E_ACCESSDENIED);
    // A failing call keeps its own result in the HRESULT form.
    RecordingStream failing;
    failing.failFromCall = 0;
    EXPECT_EQ(ReadStreamU32BE(&failing, &u32), STG_E_READFAULT);
    EXPECT_EQ(WriteStreamU32BE(&failing, 1), STG_E_MEDIUMFULL);
    EXPECT_EQ(ReadStreamU16(&failing, &u16), 0);
}

// The document file code's functions: little-endian but for the single 16-bit reader.
TEST(StreamValues, DocumentFunctionsKeepTheirByteOrders) {
    RecordingStream stream;
    EXPECT_EQ(StreamWriteU16(&stream, 0x1234), S_OK);
    EXPECT_EQ(StreamWriteU32(&stream, 0x56789ABC), S_OK);
    const uint16_t pair[2] = {0x0102, 0x0304};
    uint32_t count = 0;
    EXPECT_EQ(StreamWriteU16s(&stream, pair, 2, &count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(stream.bytes, (std::vector<uint8_t>{0x34, 0x12, 0xBC, 0x9A, 0x78, 0x56, 0x02, 0x01, 0x04, 0x03}));

    stream.position = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    EXPECT_EQ(StreamReadU16(&stream, &u16), S_OK);
    EXPECT_EQ(u16, 0x3412);  // the first byte is the high byte
    EXPECT_EQ(StreamReadU32(&stream, &u32), S_OK);
    EXPECT_EQ(u32, 0x56789ABCu);
    uint16_t back[2] = {};
    // The array reader is little-endian, unlike the single 16-bit reader above, so the pair comes
    // back as it was written.
    EXPECT_EQ(StreamReadU16s(&stream, back, 2, &count), S_OK);
    EXPECT_EQ(back[0], 0x0102);
    EXPECT_EQ(back[1], 0x0304);

    // Short or failed single transfers: STG_E_ACCESSDENIED, the value left alone.
    stream.position = 9;
    u16 = 7;
    EXPECT_EQ(StreamReadU16(&stream, &u16), STG_E_ACCESSDENIED);
    EXPECT_EQ(u16, 7);
    RecordingStream failing;
    failing.failFromCall = 0;
    // The stream's own STG_E_READFAULT is replaced here, whereas ReadStreamU32BE passes it on.
    EXPECT_EQ(StreamReadU32(&failing, &u32), STG_E_ACCESSDENIED);
    EXPECT_EQ(StreamWriteU16(&failing, 1), STG_E_ACCESSDENIED);
    RecordingStream full;
    full.capacity = 3;
    EXPECT_EQ(StreamWriteU32(&full, 1), STG_E_ACCESSDENIED);
}

TEST(StreamValues, DocumentBulkFunctionsMove128BytesAPiece) {
    // 100 values whose second piece comes back one byte short: 99 values, the odd byte dropped.
    RecordingStream stream;
    // Value i is stored low byte first as 0xA000 + i, so the last whole one, number 98, reads
    // 0xA062.
    for (uint32_t i = 0; i < 100; ++i) {
        stream.bytes.push_back(static_cast<uint8_t>(i));
        stream.bytes.push_back(0xA0);
    }
    stream.bytes.resize(128 + 71);
    std::vector<uint16_t> values(101, 0xFFFF);
    uint32_t count = 0;
    EXPECT_EQ(StreamReadU16s(&stream, values.data(), 100, &count), S_OK);
    EXPECT_EQ(stream.calls, (std::vector<uint32_t>{128, 72}));
    EXPECT_EQ(count, 99u);
    EXPECT_EQ(values[98], 0xA062);
    EXPECT_EQ(values[99], 0xFFFF);

    RecordingStream empty;
    count = 5;
    EXPECT_EQ(StreamReadU16s(&empty, values.data(), 0, &count), S_OK);
    EXPECT_EQ(empty.calls, (std::vector<uint32_t>{0}));
    EXPECT_EQ(count, 0u);

    std::vector<uint32_t> longs(33, 0x01020304);
    RecordingStream out;
    // The stream writes through its count pointer unconditionally, so the function has to pass one
    // of its own when the caller gives null.
    EXPECT_EQ(StreamWriteU32s(&out, longs.data(), 33, nullptr), S_OK);
    EXPECT_EQ(out.calls, (std::vector<uint32_t>{128, 4}));

    // A failure in the middle stops the loop with the values written so far.
    std::vector<uint16_t> shorts(200, 1);
    RecordingStream failing;
    failing.failFromCall = 1;
    EXPECT_EQ(StreamWriteU16s(&failing, shorts.data(), 200, &count), STG_E_MEDIUMFULL);
    EXPECT_EQ(failing.calls.size(), 2u);
    EXPECT_EQ(count, 64u);
}

TEST(StreamValues, SourceReadU16sStopsAtTheEndOfTheFile) {
    std::string path;
    ASSERT_EQ(MakeTemporaryFile("", "u16s", &path), 0);
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < 70; ++i) {
        bytes.push_back(static_cast<uint8_t>(i));
        bytes.push_back(0x30);
    }
    bytes.push_back(0x99);  // half a value at the end
    {
        // The block ends the exclusive writer before the file is opened again for reading.
        LocalFile file;
        ASSERT_EQ(file.Open(path, file_access::kWrite, FileSharing::kExclusive, FileCreation::kTruncateExisting), 0);
        ASSERT_EQ(file.Write(bytes), 0);
        ASSERT_EQ(file.Close(), 0);
    }
    LocalFile file;
    ASSERT_EQ(file.Open(path, file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting), 0);
    std::vector<uint16_t> values(100, 0);
    // The return value is the number of whole values, 70 from 141 bytes; the lone last byte is
    // dropped and values[70] keeps its 0. The order is little-endian: bytes 0x45, 0x30 give
    // 0x3045.
    EXPECT_EQ(SourceReadU16s(file, values.data(), 100), 70u);
    EXPECT_EQ(values[0], 0x3000);
    EXPECT_EQ(values[69], 0x3045);
    EXPECT_EQ(values[70], 0);
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(DeleteLocalFile(path), 0);
}

}  // namespace
