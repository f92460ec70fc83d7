#pragma once
// Buffered readers of the document's big-endian streams: a 256-byte buffer between the byte
// order of the stream and the values of the record formats, over a compound-file stream
// (CBufStreamReader), one segment of a segment stream (CSegmentReader) or bytes already read
// (CByteSpanReader).
//
// A fixed-size value that the source cannot complete raises the class library's archive
// exception; the counted reads report a short count instead. A reader never owns its source.

#include <cstdint>
#include <span>

#include "platform/storage/storage.h"

namespace vlk {

class CSegmentStream;
class CWString;

class CBufStreamBase {
public:
    static constexpr uint32_t kBufferSize = 256;

    virtual ~CBufStreamBase() = default;
    CBufStreamBase(const CBufStreamBase&) = delete;
    CBufStreamBase& operator=(const CBufStreamBase&) = delete;

    // Forgets the source.
    virtual void Detach() {}
    // Moves the unread bytes to the front and fills the rest from the source. When nothing
    // comes, the buffer is emptied and, with mustHave, the archive exception is raised.
    void Refill(bool mustHave);

    uint8_t ReadByte();
    uint16_t ReadU16();
    uint32_t ReadU32();
    // Counted reads: the number of whole items read, fewer only at the end of the source.
    [[nodiscard]] uint32_t ReadChars(char16_t* units, uint32_t n);
    [[nodiscard]] uint32_t ReadBytes(void* buffer, uint32_t n);
    [[nodiscard]] uint32_t ReadU32Array(uint32_t* values, uint32_t n);
    // A 32-bit count, then that many units. The string grows only as units arrive, so a
    // damaged count cannot make it allocate more than the source holds; a short source raises
    // the archive exception.
    void ReadCountedString(CWString& string);
    // Units up to and including a 0 unit into a buffer of `capacity` units; a string that does
    // not end within the buffer raises the archive exception.
    void ReadSz(char16_t* units, uint32_t capacity);

    // Bytes held in the buffer and not yet read.
    uint32_t BufferedBytes() const { return fill_ - position_; }

protected:
    CBufStreamBase() = default;
    // Up to n bytes from the source; 0 at its end, on failure or without a source.
    [[nodiscard]] virtual uint32_t ReadFromSource(uint8_t* into, uint32_t n) = 0;

private:
    // Counted reads of items of `itemSize` bytes; `take` consumes `count` items from `bytes`.
    template <class TakeFn>
    [[nodiscard]] uint32_t ReadItems(uint32_t itemSize, uint32_t n, TakeFn take);
    void Require(uint32_t bytes);

    uint8_t buffer_[kBufferSize] = {};
    uint32_t fill_ = 0;
    uint32_t position_ = 0;
};

// Reads a compound-file stream; a failed read counts as the end.
class CBufStreamReader final : public CBufStreamBase {
public:
    explicit CBufStreamReader(plat::IStream* stream) : stream_(stream) {}
    void Detach() override { stream_ = nullptr; }

protected:
    [[nodiscard]] uint32_t ReadFromSource(uint8_t* into, uint32_t n) override;

private:
    plat::IStream* stream_;
};

// Reads the current segment of a segment stream.
class CSegmentReader final : public CBufStreamBase {
public:
    explicit CSegmentReader(CSegmentStream* segments) : segments_(segments) {}
    void Detach() override { segments_ = nullptr; }

protected:
    [[nodiscard]] uint32_t ReadFromSource(uint8_t* into, uint32_t n) override;

private:
    CSegmentStream* segments_;
};

// Reads bytes held in memory.
class CByteSpanReader final : public CBufStreamBase {
public:
    explicit CByteSpanReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    void Detach() override { bytes_ = {}; }

protected:
    [[nodiscard]] uint32_t ReadFromSource(uint8_t* into, uint32_t n) override;

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace vlk
