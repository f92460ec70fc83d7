/*
 * Exercises CChunkBuffer against an in-memory stream, both composing chunks and taking values out
 * of them. A chunk is a big-endian two-byte tag, a two-byte body length and the body. Appends
 * collect a body that WriteChunk sends out with its head; ReadChunk loads the next body, from
 * which takes then consume values in order. A take past the end yields zero and marks the buffer
 * failed until another chunk is loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/frames/chunk_buffer.h"
#include "platform/storage/memory_storage.h"

namespace vlk {
namespace chunk_buffer_test {

constexpr uint32_t kStreamMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;

// A stream in a fresh memory storage holding bytes, positioned at its start.
class MemoryStream {
public:
    // Gives every test its own storage, so streams can share the name "s". Writing moves the
    // stream position to the end, hence the rewind before the stream is handed out.
    explicit MemoryStream(const std::vector<uint8_t>& bytes = {}) {
        EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage_.Out())));
        EXPECT_TRUE(plat::Succeeded(storage_->CreateStream(u"s", kStreamMode, stream_.Out())));
        uint32_t written = 0;
        if (!bytes.empty()) {
            EXPECT_TRUE(plat::Succeeded(stream_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written)));
        }
        Rewind();
    }
    void Rewind() { EXPECT_TRUE(plat::Succeeded(stream_->Seek(0, plat::STREAM_SEEK_SET, nullptr))); }
    // Returns the content from the start, up to 4096 bytes; a longer stream would come back cut.
    // It leaves the position after the bytes read, so a caller that goes on reading must rewind
    // first.
    std::vector<uint8_t> Bytes() {
        Rewind();
        std::vector<uint8_t> bytes(4096);
        uint32_t read = 0;
        EXPECT_TRUE(plat::Succeeded(stream_->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
        bytes.resize(read);
        return bytes;
    }
    plat::IStream* Get() const { return stream_.Get(); }

private:
    // Declared before the stream so that it is destroyed after it, as members go in reverse order.
    plat::ComPtr<plat::IStorage> storage_;
    plat::ComPtr<plat::IStream> stream_;
};

TEST(ChunkBuffer, WritesBigEndianChunksThatReadBack) {
    MemoryStream stream;
    CChunkBuffer out(CChunkBuffer::kWriterCapacity);
    out.AppendU32(0x01020304);
    out.AppendU16(0xA0B0);
    out.AppendByte(7);
    out.AppendUnits(std::u16string_view(u"\u3042b"));
    // Returns head and body together: 4 for the head, and 4 + 2 + 1 + 2 x 2 = 11 for the values
    // appended above.
    EXPECT_EQ(out.WriteChunk(stream.Get(), FrameChunkTag::kFrameName), 4u + 11u);
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0x07, 0x01, 0x00, 0x0B, 1, 2, 3, 4, 0xA0, 0xB0, 7, 0x30, 0x42, 0x00, 0x62}));

    stream.Rewind();
    CChunkBuffer in;
    uint16_t tag = 0;
    ASSERT_TRUE(in.ReadChunk(stream.Get(), tag));
    EXPECT_EQ(tag, 0x0701);
    EXPECT_EQ(in.TakeU32(), 0x01020304u);
    EXPECT_EQ(in.TakeU16(), 0xA0B0);
    EXPECT_EQ(in.TakeByte(), 7);
    char16_t units[2] = {};
    EXPECT_TRUE(in.TakeUnits(units));
    EXPECT_EQ(units[0], u'\u3042');
    EXPECT_EQ(units[1], u'b');
    // True only once all 11 body bytes have been consumed, which catches a take that reads too
    // few.
    EXPECT_TRUE(in.IsWhollyTaken());
}

TEST(ChunkBuffer, TakesStopAtTheEndOfTheBody) {
    MemoryStream stream({0x01, 0x02, 0x00, 0x03, 0xAA, 0xBB, 0xCC, 0x09, 0x09, 0x00, 0x00});
    CChunkBuffer in;
    uint16_t tag = 0;
    ASSERT_TRUE(in.ReadChunk(stream.Get(), tag));
    EXPECT_EQ(in.TakeU16(), 0xAABB);
    // Takes are all or nothing: with only CC left, a two-byte take gives 0 rather than a
    // half-filled value.
    EXPECT_EQ(in.TakeU16(), 0);  // one byte left
    EXPECT_FALSE(in.Ok());
    // CC is still unread, yet the take gives 0, so a caller can run a series of takes and check Ok
    // once at the end.
    EXPECT_EQ(in.TakeByte(), 0);  // stays failed
    // The next chunk is empty: every take fails, and it does not see the bytes of the one before.
    ASSERT_TRUE(in.ReadChunk(stream.Get(), tag));
    EXPECT_EQ(tag, 0x0909);
    // Loading a chunk clears the earlier failure, even when the new body has no bytes.
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.GetLength(), 0u);
    EXPECT_EQ(in.TakeByte(), 0);
    EXPECT_FALSE(in.Ok());
}

TEST(ChunkBuffer, ShortHeadsBodiesAndRawReadsFail) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty stream", {}},
        {"three head bytes", {0x01, 0x02, 0x00}},
        {"body shorter than its length", {0x01, 0x02, 0x00, 0x05, 1, 2, 3, 4}},
        {"length far beyond the stream", {0x01, 0x02, 0xFF, 0xFF, 1}},
    };
    for (const Case& c : cases) {
        MemoryStream stream(c.bytes);
        CChunkBuffer in;
        uint16_t tag = 0;
        EXPECT_FALSE(in.ReadChunk(stream.Get(), tag)) << c.name;
        // A failed read must leave no partial body behind, even where some body bytes did arrive,
        // as with 4 of the 5 announced.
        EXPECT_EQ(in.GetLength(), 0u) << c.name;
        EXPECT_FALSE(in.Ok()) << c.name;
    }
    MemoryStream raw({1, 2, 3, 4, 5});
    CChunkBuffer in;
    // Raw reads have no head; the caller gives the length. Asking for 100000 bytes of a five-byte
    // stream fails as a whole instead of returning the five.
    EXPECT_FALSE(in.ReadRaw(raw.Get(), 100000));
    EXPECT_EQ(in.GetLength(), 0u);
    // The failed read may have moved the position, so the next one starts over.
    raw.Rewind();
    ASSERT_TRUE(in.ReadRaw(raw.Get(), 4));
    EXPECT_EQ(in.TakeU32(), 0x01020304u);
}

TEST(ChunkBuffer, BodiesLongerThanAChunkAreNotWritten) {
    MemoryStream stream;
    CChunkBuffer out;
    // One byte over the limit. The refusal comes before anything is written, so not even a head
    // reaches the stream.
    out.AppendBytes(std::vector<uint8_t>(CChunkBuffer::kMaxBody + 1, 0));
    EXPECT_EQ(out.WriteChunk(stream.Get(), FrameChunkTag::kFrameRecord), 0u);
    EXPECT_TRUE(stream.Bytes().empty());
}

}  // namespace chunk_buffer_test
}  // namespace vlk
