#pragma once
// Divides one stream of the document's compound file into numbered segments, each a chain of
// 256-byte blocks, so that several objects keep their data in one stream and each can be
// rewritten without moving the others.
//
// Stream layout (big-endian 32-bit words): "Ssmg", "V.01", segment count, block size, block
// count, the block area (block k at 20 + k * block size), then the segment table (per segment:
// identifier, size high word, size low word, blocks in use, n, n block numbers) and the free
// block list (count, block numbers).
//
// The header and table of a stream are checked against the stream's real size before anything
// is allocated for them: every count must fit in the bytes that hold it, every block number
// must lie in the block area, no block may be listed twice and no segment may be larger than
// the blocks it uses.

#include <cstdint>
#include <vector>

#include "control/textstore/stream_tag.h"
#include "platform/storage/storage.h"

namespace vlk {

class CSegmentStream {
public:
    static constexpr uint32_t kMagic = plat::FourCharTag("Ssmg");
    static constexpr uint32_t kDefaultBlockSize = 256;
    static constexpr int32_t kWriteMode = 1;  // any other mode only reads

    CSegmentStream() = default;
    // Ends the current segment and detaches with commit.
    ~CSegmentStream();
    CSegmentStream(const CSegmentStream&) = delete;
    CSegmentStream& operator=(const CSegmentStream&) = delete;

    // Detaches a previous stream (with commit) and binds this one. With readHeader the header
    // and table are read and must be valid (else the stream is left detached); without it the
    // stream counts as empty.
    [[nodiscard]] bool Attach(plat::IStream* stream, bool readHeader, int32_t mode);
    // Ends the current segment; with commit, writes a changed header and table, truncates the
    // stream behind them and commits it. False when nothing was attached or a write failed.
    [[nodiscard]] bool Detach(bool commit);
    bool IsAttached() const { return stream_ != nullptr; }
    bool IsWriting() const { return stream_ != nullptr && mode_ == kWriteMode; }

    // Write mode: makes segment id current for writing from its start; an existing segment is
    // emptied and keeps its blocks for reuse.
    [[nodiscard]] bool CreateSegment(uint32_t id);
    // The same for the smallest identifier not in use.
    [[nodiscard]] bool CreateNewSegment(uint32_t& id);
    // Makes an existing segment current at its start; false when it is absent.
    [[nodiscard]] bool OpenSegment(uint32_t id);
    // In write mode gives back the blocks that the segment holds beyond those in use. False
    // when no segment was current.
    bool EndSegment();
    // Write mode: gives back every block of the segment and removes it.
    [[nodiscard]] bool DeleteSegment(uint32_t id);

    // Bytes moved; a short count means the stream refused or the segment ended.
    [[nodiscard]] uint32_t Write(const void* bytes, uint32_t n);
    [[nodiscard]] uint32_t Read(void* bytes, uint32_t n);
    // UTF-16 units and 32-bit values, big-endian in the stream.
    [[nodiscard]] uint32_t WriteUnits(const char16_t* units, uint32_t n);
    [[nodiscard]] uint32_t WriteU32s(const uint32_t* values, uint32_t n);
    [[nodiscard]] uint32_t ReadUnits(char16_t* units, uint32_t n);
    [[nodiscard]] uint32_t ReadU32s(uint32_t* values, uint32_t n);

    // Moves the position within the current segment to offset (at most its size); false without
    // a current segment or beyond its end.
    [[nodiscard]] bool SeekInSegment(uint64_t offset);
    // The current segment's size, and the bytes left to read from the position on (0 without a
    // current segment).
    uint64_t GetSegmentSize() const;
    uint64_t GetRemainingBytes() const;

    bool HasSegment(uint32_t id) const;
    // The size of a segment that is not current; false when it is absent.
    [[nodiscard]] bool GetSegmentSizeOf(uint32_t id, uint64_t& size) const;
    uint32_t GetSegmentCount() const { return static_cast<uint32_t>(segments_.size()); }
    uint32_t GetBlockCount() const { return blockCount_; }
    // The blocks of a segment in the order its bytes run through them (those in use).
    std::vector<uint32_t> GetSegmentBlocks(uint32_t id) const;
    const std::vector<uint32_t>& GetFreeBlocks() const { return freeBlocks_; }

private:
    struct SegmentEntry {
        uint32_t id = 0;
        uint64_t size = 0;
        uint32_t blocksInUse = 0;
        std::vector<uint32_t> blocks;  // may list more than are in use while it is written
    };

    // Blocks added to a segment at once when it runs out of listed blocks.
    static constexpr uint32_t kBlocksPerGrowth = 5;
    static constexpr uint32_t kHeaderBytes = 20;
    static constexpr uint32_t kMaxBlockSize = 0x10000;

    void Reset();
    [[nodiscard]] int32_t FindIndex(uint32_t id, bool& found) const;
    SegmentEntry* Current();
    const SegmentEntry* Current() const;
    uint64_t Position() const;
    uint64_t BlockOffset(uint32_t block) const;
    [[nodiscard]] bool SeekTo(uint64_t offset);
    // Moves the position into the next block of the current segment, taking a listed block or
    // adding new ones when writing; false when there is none.
    [[nodiscard]] bool EnterNextBlock(bool writing);
    [[nodiscard]] bool GrowSegment(SegmentEntry& entry);
    // Moves up to n bytes between the caller and the current segment, one block at a time:
    // move(offset, count, moved) reads or writes count bytes at the caller's offset once the
    // stream is positioned in the block. The bytes moved; fewer when the stream moves fewer
    // or no further block can be entered.
    template <class MoveFn>
    [[nodiscard]] uint32_t MoveThroughBlocks(uint32_t n, bool writing, MoveFn move);
    void ReturnBlock(uint32_t block);
    void ReturnBlocksFrom(SegmentEntry& entry, uint32_t keep);
    // The five words of the stream's header, read from the stream's position; false when the
    // stream holds fewer bytes.
    [[nodiscard]] bool ReadHeaderWords(uint32_t (&words)[kHeaderBytes / 4]);
    [[nodiscard]] bool ReadHeaderAndTable();
    [[nodiscard]] bool WriteHeaderAndTable();

    plat::IStream* stream_ = nullptr;  // not owned
    int32_t mode_ = 0;
    bool dirty_ = false;
    uint32_t blockSize_ = kDefaultBlockSize;
    uint32_t blockCount_ = 0;
    std::vector<uint32_t> freeBlocks_;       // ascending
    std::vector<SegmentEntry> segments_;     // ascending identifiers
    int32_t current_ = -1;                   // index into segments_
    int32_t blockIndex_ = -1;                // within the current segment's list
    uint32_t offsetInBlock_ = 0;
};

}  // namespace vlk
