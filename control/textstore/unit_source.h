#pragma once
// Sources of UTF-16 units for the plain-text import: a stream or a memory block (clipboard
// text) in UTF-16 of either byte order or in code page 932, read 256 units at a time.

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "platform/storage/storage.h"

namespace vlk {

class CUnitSource {
public:
    static constexpr uint32_t kBufferUnits = 256;

    virtual ~CUnitSource() = default;
    CUnitSource(const CUnitSource&) = delete;
    CUnitSource& operator=(const CUnitSource&) = delete;

    // The next unit, consumed or not; false at the end of the source.
    [[nodiscard]] bool Take(char16_t& unit) {
        if (!Available()) return false;
        unit = buffer_[index_++];
        return true;
    }
    [[nodiscard]] bool Look(char16_t& unit) {
        if (!Available()) return false;
        unit = buffer_[index_];
        return true;
    }

protected:
    CUnitSource() = default;
    // Refills the buffer; the number of units, 0 at the end.
    [[nodiscard]] virtual uint32_t Fill(char16_t (&buffer)[kBufferUnits]) = 0;

private:
    bool Available() { return index_ < count_ || Refill(); }
    // Fills the buffer anew; false at the end of the source.
    bool Refill();

    char16_t buffer_[kBufferUnits] = {};
    uint32_t count_ = 0;
    uint32_t index_ = 0;
};

// UTF-16 units of a stream, in the given byte order; a failed read is the end.
class CStreamSourceUtf16 : public CUnitSource {
protected:
    CStreamSourceUtf16(plat::IStream* stream, bool bigEndian) : stream_(stream), bigEndian_(bigEndian) {}
    [[nodiscard]] uint32_t Fill(char16_t (&buffer)[kBufferUnits]) override;

private:
    plat::IStream* stream_;
    bool bigEndian_;
};

class CStreamSourceUtf16BE final : public CStreamSourceUtf16 {
public:
    explicit CStreamSourceUtf16BE(plat::IStream* stream) : CStreamSourceUtf16(stream, true) {}
};

class CStreamSourceUtf16LE final : public CStreamSourceUtf16 {
public:
    explicit CStreamSourceUtf16LE(plat::IStream* stream) : CStreamSourceUtf16(stream, false) {}
};

// Code page 932 bytes of a stream; a lead byte at the end of a chunk is carried into the next,
// and a stream that ends inside a two-byte character raises the archive exception.
class CStreamSourceCp932 final : public CUnitSource {
public:
    explicit CStreamSourceCp932(plat::IStream* stream) : stream_(stream) {}

protected:
    [[nodiscard]] uint32_t Fill(char16_t (&buffer)[kBufferUnits]) override;

private:
    plat::IStream* stream_;
    bool carrying_ = false;
    uint8_t carried_ = 0;
};

// The units of a text already decoded, all of them.
class CTextSourceUtf16 final : public CUnitSource {
public:
    explicit CTextSourceUtf16(std::u16string text) : text_(std::move(text)) {}

protected:
    [[nodiscard]] uint32_t Fill(char16_t (&buffer)[kBufferUnits]) override;

private:
    std::u16string text_;
    size_t offset_ = 0;
};

// UTF-16 units (native little-endian order) of a memory block, up to the first 0 unit or the
// end of the block.
class CMemorySourceUtf16 final : public CUnitSource {
public:
    explicit CMemorySourceUtf16(std::span<const uint8_t> block) : block_(block) {}

protected:
    [[nodiscard]] uint32_t Fill(char16_t (&buffer)[kBufferUnits]) override;

private:
    std::span<const uint8_t> block_;
    size_t offset_ = 0;
};

// Code page 932 bytes of a memory block, up to the first 0 byte or the end of the block,
// never splitting a two-byte character between fills.
class CMemorySourceCp932 final : public CUnitSource {
public:
    explicit CMemorySourceCp932(std::span<const uint8_t> block) : block_(block) {}

protected:
    [[nodiscard]] uint32_t Fill(char16_t (&buffer)[kBufferUnits]) override;

private:
    std::span<const uint8_t> block_;
    size_t offset_ = 0;
};

}  // namespace vlk
