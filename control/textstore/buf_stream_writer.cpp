/*
 * Gathers big-endian values in a buffer and passes them to a sink in larger pieces. The write
 * methods make room by calling WriteOut, which hands the pending bytes to the virtual WriteToSink
 * and throws if fewer are taken. A full buffer stays pending until the next write, so the last
 * bytes reach the sink only through Detach, FlushPending or WriteOut.
 */
#include "control/textstore/buf_stream_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/util/byte_order.h"
#include "control/textstore/segment_stream.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CBufStreamWriter::Detach() {
    // The flush needs the sink, so it must come before ForgetSink. If it throws, the sink stays
    // attached.
    FlushPending();
    ForgetSink();
}

void CBufStreamWriter::WriteOut() {
    const uint32_t pending = fill_;
    // The buffer counts as empty even when the write below fails, so a later flush does not send
    // the same bytes again.
    fill_ = 0;
    if (WriteToSink(buffer_, pending) != pending) {
        throw plat::CArchiveException(plat::CArchiveException::genericException);
    }
}

template <class Value>
CBufStreamWriter& CBufStreamWriter::WriteValue(Value value) {
    // A value is never split between two write-outs: with 254 bytes pending, a 32-bit value first
    // sends those 254 and then starts at the front.
    if (kBufferSize - fill_ < sizeof(Value)) WriteOut();
    plat::StoreBig(buffer_ + fill_, value);
    fill_ += sizeof(Value);
    return *this;
}

CBufStreamWriter& CBufStreamWriter::WriteByte(uint8_t value) { return WriteValue(value); }
CBufStreamWriter& CBufStreamWriter::WriteU16(uint16_t value) { return WriteValue(value); }
CBufStreamWriter& CBufStreamWriter::WriteU32(uint32_t value) { return WriteValue(value); }

uint32_t CBufStreamWriter::WriteChars(const char16_t* units, uint32_t n) {
    for (uint32_t done = 0; done < n;) {
        // With 255 bytes pending, the one free byte cannot hold a unit, so room is 0 and the
        // buffer goes out before it is full.
        uint32_t room = (kBufferSize - fill_) / 2;
        if (room == 0) {
            WriteOut();
            room = kBufferSize / 2;
        }
        const uint32_t count = std::min(room, n - done);
        plat::StoreInts<plat::ByteOrder::kBig>(buffer_ + fill_, std::span<const char16_t>(units + done, count));
        fill_ += 2 * count;
        done += count;
    }
    return n;
}

uint32_t CBufStreamWriter::WriteBytes(const void* bytes, uint32_t n) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (uint32_t done = 0; done < n;) {
        if (fill_ == kBufferSize) WriteOut();
        const uint32_t count = std::min(kBufferSize - fill_, n - done);
        std::memcpy(buffer_ + fill_, in + done, count);
        fill_ += count;
        done += count;
    }
    // The result is always n, because a sink that falls short raises an exception in WriteOut.
    return n;
}

void CBufStreamWriter::WriteCountedString(std::u16string_view string) {
    WriteU32(static_cast<uint32_t>(string.size()));
    // the writer raises on a failed write
    static_cast<void>(WriteChars(string.data(), static_cast<uint32_t>(string.size())));
}

uint32_t CBufStreamWriter::WriteToSink(const uint8_t* bytes, uint32_t n) {
    if (stream_ == nullptr) return 0;
    uint32_t written = 0;
    if (plat::Failed(stream_->Write(bytes, n, &written))) return 0;
    return written;
}

uint32_t CSegmentWriter::WriteToSink(const uint8_t* bytes, uint32_t n) {
    return segments_ == nullptr ? 0 : segments_->Write(bytes, n);
}

}  // namespace vlk
