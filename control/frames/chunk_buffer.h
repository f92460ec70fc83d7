#pragma once
// The buffer through which every record of the frame streams passes. A chunked stream is a run
// of chunks {u16 tag, u16 body length, body}, big-endian. A writer appends the fields of one
// body and writes it as a chunk (or raw); a reader reads one chunk and takes its fields in order.
//
// Takes are bounded by the body: a take that does not fit answers 0 (nothing copied), and the
// buffer stays failed until the next read, so a reader checks once at its end with Ok() or
// IsWhollyTaken(). An empty chunk leaves an empty buffer, on which every take fails.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

// The chunk tags of the frame streams.
enum class FrameChunkTag : uint16_t {
    kHeader = 0x0001,          // every chunked stream, first: u16 version, u16 second word (1)
    kFrameCount = 0x0101,      // Frame: u32 frame count
    kFrameRecord = 0x0102,     // Frame: index, kind, the common record
    kLinks = 0x0201,           // LayoutBox, MergeField: i32 previous, i32 next (-1 none)
    kBorder = 0x0401,          // decoration: border part, 84 bytes
    kBackground = 0x0402,      // decoration: background part, 242 bytes
    kOutlineKind = 0x0403,     // decoration: i32 outline kind, i32 second outline word
    kOutlinePolygon = 0x0404,  // decoration: outline polygon, 852 bytes
    kMergeItem = 0x0501,       // MergeField: u32 merge item number
    kFigureRecord = 0x0601,    // Figure: the figure entry's stored words
    kFrameName = 0x0701,       // FrameName: u32 frame index, 33 UTF-16 units
    kHyperLink = 0x0801,       // HyperLinkFrame: u32 frame index, hyperlink record
    kClickMap = 0x0802,        // HyperLinkFrame: u32 frame index, clickable-map record
    kSource = 0x0803,          // HyperLinkFrame: u32 frame index, source record
    kEnd = 0xFFFF,             // FrameName, HyperLinkFrame: end of stream, empty
};

inline constexpr uint16_t ChunkTagValue(FrameChunkTag tag) { return static_cast<uint16_t>(tag); }

class CChunkBuffer {
public:
    static constexpr size_t kHeadSize = 4;
    static constexpr size_t kMaxBody = 0xFFFF;
    // The capacity the writers of the frame streams start with.
    static constexpr size_t kWriterCapacity = 4096;

    // Reserves capacity bytes (0 for readers, which grow to fit each chunk read).
    explicit CChunkBuffer(size_t capacity = 0);
    CChunkBuffer(const CChunkBuffer&) = delete;
    CChunkBuffer& operator=(const CChunkBuffer&) = delete;

    // ---- Writing ----
    // Empties the body for the next chunk.
    void Clear();
    // Appends big-endian values; growing the body may throw std::bad_alloc.
    void AppendByte(uint8_t value);
    void AppendU16(uint16_t value);
    void AppendU32(uint32_t value);
    void AppendI32(int32_t value) { AppendU32(static_cast<uint32_t>(value)); }
    void AppendBytes(std::span<const uint8_t> bytes);
    // Each unit high byte first.
    void AppendUnits(std::span<const char16_t> units);
    // Writes {tag, length} and the body. The bytes written (4 + length); 0 when a write fails
    // or the body is longer than a chunk can hold.
    [[nodiscard]] size_t WriteChunk(plat::IStream* stream, FrameChunkTag tag) const;
    [[nodiscard]] size_t WriteChunk(plat::IStream* stream, uint16_t tag) const;
    // Writes the body alone; the bytes written, 0 when the write fails.
    [[nodiscard]] size_t WriteRaw(plat::IStream* stream) const;

    // ---- Reading ----
    // Reads the next chunk's head and body and puts the cursor at the body's start. False when
    // the head or the whole body cannot be read (the buffer is then empty and failed).
    [[nodiscard]] bool ReadChunk(plat::IStream* stream, uint16_t& tag);
    // Reads the next count bytes without a head as the body; false when fewer are there. The
    // buffer grows only as the bytes arrive.
    [[nodiscard]] bool ReadRaw(plat::IStream* stream, size_t count);
    // Makes bytes the body (a copy), cursor at its start.
    void Assign(std::span<const uint8_t> bytes);

    // Takes at the cursor; 0 (and the buffer failed) when the value does not fit the body.
    uint8_t TakeByte();
    uint16_t TakeU16();
    uint32_t TakeU32();
    int32_t TakeI32() { return static_cast<int32_t>(TakeU32()); }
    // All or nothing; false (and failed) when the bytes or units are not all there.
    [[nodiscard]] bool TakeBytes(std::span<uint8_t> out);
    [[nodiscard]] bool TakeUnits(std::span<char16_t> out);
    [[nodiscard]] bool Skip(size_t count);

    // False once a take or a read has failed (until the next read).
    bool Ok() const { return ok_; }
    // True when no take failed and every byte of the body was taken.
    bool IsWhollyTaken() const { return ok_ && cursor_ == data_.size(); }
    size_t GetLength() const { return data_.size(); }
    size_t GetCursor() const { return cursor_; }
    size_t GetRemaining() const { return data_.size() - cursor_; }
    std::span<const uint8_t> GetBody() const { return data_; }
    // The bytes from the cursor on.
    std::span<const uint8_t> GetRest() const { return std::span<const uint8_t>(data_).subspan(cursor_); }

private:
    // The next count bytes, now taken; null (and failed) when they are not there.
    const uint8_t* Claim(size_t count);

    std::vector<uint8_t> data_;
    size_t cursor_ = 0;
    bool ok_ = true;
};

}  // namespace vlk
