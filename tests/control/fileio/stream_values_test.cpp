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
    size_t position = 0;
    size_t capacity = SIZE_MAX;
    size_t failFromCall = SIZE_MAX;
    std::vector<uint32_t> calls;

    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    HRESULT Read(void* buffer, uint32_t byteCount, uint32_t* bytesRead) override {
        calls.push_back(byteCount);
        if (calls.size() > failFromCall) return STG_E_READFAULT;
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
    stream.bytes.resize(128 + 71);  // the second piece ends in half a unit
    std::vector<char16_t> units(200);
    uint32_t read = 0;
    EXPECT_EQ(ReadStreamWideChars(&stream, units.data(), 200, &read), S_OK);
    EXPECT_EQ(stream.calls, (std::vector<uint32_t>{128, 128}));
    EXPECT_EQ(read, 64u + 35u);

    RecordingStream failing;
    failing.bytes = BigEndianUnits(100, 4);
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

}  // namespace
