#pragma once
// Buffered writers of the document's big-endian streams: values go into a 256-byte buffer
// that is written out whole to a compound-file stream (CBufStreamWriter) or to the current
// segment of a segment stream (CSegmentWriter). A sink that does not take a full buffer raises
// the class library's archive exception. A writer never owns its sink; Detach writes out what
// is pending, and the destructor does not.

#include <cstdint>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class CSegmentStream;

class CBufStreamWriter {
public:
    static constexpr uint32_t kBufferSize = 256;

    explicit CBufStreamWriter(plat::IStream* stream) : stream_(stream) {}
    virtual ~CBufStreamWriter() = default;
    CBufStreamWriter(const CBufStreamWriter&) = delete;
    CBufStreamWriter& operator=(const CBufStreamWriter&) = delete;

    // Writes out what is pending, then forgets the sink.
    void Detach();
    // Writes the buffered bytes to the sink and empties the buffer.
    void WriteOut();
    void FlushPending() {
        if (fill_ > 0) WriteOut();
    }

    CBufStreamWriter& WriteByte(uint8_t value);
    CBufStreamWriter& WriteU16(uint16_t value);
    CBufStreamWriter& WriteU32(uint32_t value);
    [[nodiscard]] uint32_t WriteChars(const char16_t* units, uint32_t n);
    [[nodiscard]] uint32_t WriteBytes(const void* bytes, uint32_t n);
    // The length as a 32-bit value, then the units.
    void WriteCountedString(std::u16string_view string);

    uint32_t PendingBytes() const { return fill_; }

protected:
    // Bytes the sink took; fewer than n (or a missing sink) is a failure.
    [[nodiscard]] virtual uint32_t WriteToSink(const uint8_t* bytes, uint32_t n);
    virtual void ForgetSink() { stream_ = nullptr; }

private:
    template <class Value>
    CBufStreamWriter& WriteValue(Value value);

    plat::IStream* stream_;
    uint8_t buffer_[kBufferSize] = {};
    uint32_t fill_ = 0;
};

// Writes into the current segment of a segment stream.
class CSegmentWriter final : public CBufStreamWriter {
public:
    explicit CSegmentWriter(CSegmentStream* segments) : CBufStreamWriter(nullptr), segments_(segments) {}

protected:
    [[nodiscard]] uint32_t WriteToSink(const uint8_t* bytes, uint32_t n) override;
    void ForgetSink() override { segments_ = nullptr; }

private:
    CSegmentStream* segments_;
};

}  // namespace vlk
