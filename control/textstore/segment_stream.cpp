/*
 * Keeps numbered segments inside one stream, each as a list of equal-sized blocks, with a header
 * in front of the block area and the segment table and free list behind it. Attach can load and
 * check the table; CreateSegment or OpenSegment then makes one segment current, and reads, writes
 * and seeks act on it through blockIndex_ and offsetInBlock_. Changes to sizes and block lists
 * stay in memory and set dirty_ until Detach(true) writes the table. segments_ stays sorted by
 * identifier and freeBlocks_ by number, since lookups and block reuse rely on it.
 */
#include "control/textstore/segment_stream.h"

#include <algorithm>

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Bytes of one segment-table entry before its block list, and of the free-list count.
constexpr uint64_t kEntryHeadBytes = 20;
constexpr uint64_t kCountBytes = 4;
constexpr uint32_t kChunkBytes = 256;

// Marks block numbers as listed; false for a number outside the area or listed before.
class BlockClaims {
public:
    explicit BlockClaims(uint32_t blockCount) : claimed_(blockCount, false) {}
    // A second claim fails as well as one past the area, so no block can belong to two segments,
    // or to a segment and the free list.
    bool Claim(uint32_t block) {
        if (block >= claimed_.size() || claimed_[block]) return false;
        claimed_[block] = true;
        return true;
    }

private:
    std::vector<bool> claimed_;
};

// Runs step(done, count) over n values, a chunk of kChunkBytes at a time, until a step moves
// fewer values than asked; the count moved.
template <class Value, class Step>
uint32_t InChunks(uint32_t n, Step step) {
    // For 2-byte units a chunk is 128 values, so 300 units go as 128, 128 and 44.
    constexpr uint32_t kChunk = kChunkBytes / sizeof(Value);
    uint32_t done = 0;
    while (done < n) {
        const uint32_t count = std::min(kChunk, n - done);
        const uint32_t moved = step(done, count);
        done += moved;
        if (moved < count) break;
    }
    return done;
}

// Values written or read big-endian; the count moved.
template <class Value>
[[nodiscard]] uint32_t WriteBigEndianValues(CSegmentStream& stream, const Value* values, uint32_t n) {
    uint8_t bytes[kChunkBytes];
    return InChunks<Value>(n, [&](uint32_t done, uint32_t count) {
        plat::StoreInts<plat::ByteOrder::kBig>(bytes, std::span<const Value>(values + done, count));
        // Only whole values count: if 7 bytes of several 4-byte values were taken, 1 is reported,
        // and the short step ends the loop.
        return static_cast<uint32_t>(stream.Write(bytes, sizeof(Value) * count) / sizeof(Value));
    });
}

template <class Value>
[[nodiscard]] uint32_t ReadBigEndianValues(CSegmentStream& stream, Value* values, uint32_t n) {
    uint8_t bytes[kChunkBytes];
    return InChunks<Value>(n, [&](uint32_t done, uint32_t count) {
        const auto got = static_cast<uint32_t>(stream.Read(bytes, sizeof(Value) * count) / sizeof(Value));
        plat::LoadInts<plat::ByteOrder::kBig>(bytes, std::span<Value>(values + done, got));
        return got;
    });
}

}  // namespace

CSegmentStream::~CSegmentStream() {
    if (IsAttached()) static_cast<void>(Detach(true));  // callers that need the outcome detach first
}

void CSegmentStream::Reset() {
    stream_ = nullptr;
    mode_ = 0;
    dirty_ = false;
    blockSize_ = kDefaultBlockSize;
    blockCount_ = 0;
    freeBlocks_.clear();
    segments_.clear();
    current_ = -1;
    blockIndex_ = -1;
    offsetInBlock_ = 0;
}

bool CSegmentStream::Attach(plat::IStream* stream, bool readHeader, int32_t mode) {
    if (IsAttached()) static_cast<void>(Detach(true));  // callers that need the outcome detach first
    if (stream == nullptr) return false;
    stream_ = stream;
    mode_ = mode;
    dirty_ = false;
    if (readHeader && !ReadHeaderAndTable()) {
        // A header that failed part of the way may already have set the block size and count, so
        // everything goes back to the unattached state.
        Reset();
        return false;
    }
    return true;
}

bool CSegmentStream::Detach(bool commit) {
    if (!IsAttached()) return false;
    // Ending the segment may give back unused blocks and set dirty_, so it has to come before the
    // test of dirty_.
    EndSegment();
    bool ok = true;
    if (commit && dirty_) {
        ok = WriteHeaderAndTable() && plat::Succeeded(stream_->Commit(0));
    }
    Reset();
    return ok;
}

// With identifiers 2, 5 and 9, asking for 5 gives index 1 as found, and 6 gives index 2 as not
// found, the place where it would be inserted.
int32_t CSegmentStream::FindIndex(uint32_t id, bool& found) const {
    const auto at = std::lower_bound(segments_.begin(), segments_.end(), id,
                                     [](const SegmentEntry& entry, uint32_t key) { return entry.id < key; });
    found = at != segments_.end() && at->id == id;
    return static_cast<int32_t>(at - segments_.begin());
}

CSegmentStream::SegmentEntry* CSegmentStream::Current() {
    return current_ < 0 ? nullptr : &segments_[static_cast<size_t>(current_)];
}

const CSegmentStream::SegmentEntry* CSegmentStream::Current() const {
    return current_ < 0 ? nullptr : &segments_[static_cast<size_t>(current_)];
}

bool CSegmentStream::HasSegment(uint32_t id) const {
    bool found = false;
    static_cast<void>(FindIndex(id, found));  // only whether it is there is asked
    return found;
}

bool CSegmentStream::GetSegmentSizeOf(uint32_t id, uint64_t& size) const {
    bool found = false;
    const int32_t index = FindIndex(id, found);
    if (found) size = segments_[static_cast<size_t>(index)].size;
    return found;
}

std::vector<uint32_t> CSegmentStream::GetSegmentBlocks(uint32_t id) const {
    bool found = false;
    const int32_t index = FindIndex(id, found);
    if (!found) return {};
    const SegmentEntry& entry = segments_[static_cast<size_t>(index)];
    // Blocks held in reserve beyond blocksInUse carry no data of the segment and are left out.
    return {entry.blocks.begin(), entry.blocks.begin() + entry.blocksInUse};
}

bool CSegmentStream::CreateSegment(uint32_t id) {
    if (!IsWriting()) return false;
    EndSegment();
    bool found = false;
    const int32_t index = FindIndex(id, found);
    try {
        if (!found) segments_.insert(segments_.begin() + index, SegmentEntry{id, 0, 0, {}});
    } catch (const std::bad_alloc&) {
        return false;
    }
    // An existing segment is emptied but keeps its blocks, which the new contents fill again;
    // those still unused at EndSegment are returned.
    SegmentEntry& entry = segments_[static_cast<size_t>(index)];
    entry.size = 0;
    entry.blocksInUse = 0;
    // In ascending order the lowest blocks are filled first and the highest are left over, which
    // helps the area shrink when they are returned.
    std::sort(entry.blocks.begin(), entry.blocks.end());
    current_ = index;
    blockIndex_ = -1;
    offsetInBlock_ = 0;
    dirty_ = true;
    return true;
}

bool CSegmentStream::CreateNewSegment(uint32_t& id) {
    uint32_t candidate = 0;
    // The identifiers are sorted, so the first that differs from the running number marks a gap:
    // 0, 1, 3 gives 2. Without a gap the number after the last is taken.
    for (const SegmentEntry& entry : segments_) {
        if (entry.id != candidate) break;
        ++candidate;
    }
    if (!CreateSegment(candidate)) return false;
    id = candidate;
    return true;
}

bool CSegmentStream::OpenSegment(uint32_t id) {
    if (!IsAttached()) return false;
    EndSegment();
    bool found = false;
    const int32_t index = FindIndex(id, found);
    if (!found) return false;
    current_ = index;
    blockIndex_ = -1;
    offsetInBlock_ = 0;
    return true;
}

bool CSegmentStream::EndSegment() {
    SegmentEntry* entry = Current();
    if (entry == nullptr) return false;
    // Growth may take more blocks than the writing needed; those it did not reach go back here.
    if (IsWriting()) ReturnBlocksFrom(*entry, entry->blocksInUse);
    current_ = -1;
    blockIndex_ = -1;
    offsetInBlock_ = 0;
    return true;
}

bool CSegmentStream::DeleteSegment(uint32_t id) {
    if (!IsWriting()) return false;
    bool found = false;
    const int32_t index = FindIndex(id, found);
    if (!found) return false;
    // The segment is ended first because current_ must not point at an entry that is about to go.
    if (index == current_) EndSegment();
    ReturnBlocksFrom(segments_[static_cast<size_t>(index)], 0);
    segments_.erase(segments_.begin() + index);
    // Entries after the erased one move down by one: with index 3 current, deleting index 1 makes
    // it 2.
    if (current_ > index) --current_;
    dirty_ = true;
    return true;
}

void CSegmentStream::ReturnBlocksFrom(SegmentEntry& entry, uint32_t keep) {
    if (entry.blocks.size() <= keep) return;
    // The last-listed block goes first, so a segment at the end of the area shrinks it.
    while (entry.blocks.size() > keep) {
        ReturnBlock(entry.blocks.back());
        entry.blocks.pop_back();
    }
    entry.blocksInUse = std::min<uint32_t>(entry.blocksInUse, keep);
    dirty_ = true;
}

// A block at the end of the area is cut off together with the free blocks that then lie at the
// end: with 10 blocks and 7 and 8 free, returning 9 leaves an area of 7. Any other block goes into
// the free list at its sorted place.
void CSegmentStream::ReturnBlock(uint32_t block) {
    if (block + 1 == blockCount_) {
        --blockCount_;
        while (!freeBlocks_.empty() && freeBlocks_.back() + 1 == blockCount_) {
            freeBlocks_.pop_back();
            --blockCount_;
        }
        return;
    }
    freeBlocks_.insert(std::lower_bound(freeBlocks_.begin(), freeBlocks_.end(), block), block);
}

// Free blocks are used before the area grows, the lowest first. Running into the size limit still
// counts as success when at least one block was added, as the caller needs just one.
bool CSegmentStream::GrowSegment(SegmentEntry& entry) {
    const uint64_t maxBlocks = (plat::kMaxStreamSize - kHeaderBytes) / blockSize_;
    try {
        for (uint32_t added = 0; added < kBlocksPerGrowth; ++added) {
            if (!freeBlocks_.empty()) {
                entry.blocks.push_back(freeBlocks_.front());
                freeBlocks_.erase(freeBlocks_.begin());
            } else if (blockCount_ < maxBlocks) {
                entry.blocks.push_back(blockCount_++);
            } else {
                return added > 0;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

uint64_t CSegmentStream::Position() const {
    return blockIndex_ < 0 ? 0 : uint64_t(blockIndex_) * blockSize_ + offsetInBlock_;
}

uint64_t CSegmentStream::BlockOffset(uint32_t block) const { return kHeaderBytes + uint64_t{block} * blockSize_; }

bool CSegmentStream::SeekTo(uint64_t offset) {
    return plat::Succeeded(stream_->Seek(static_cast<int64_t>(offset), plat::STREAM_SEEK_SET, nullptr));
}

// A reader stops at the last block in use; a writer takes the next block the segment already holds
// and grows the segment only when there is none.
bool CSegmentStream::EnterNextBlock(bool writing) {
    SegmentEntry& entry = *Current();
    const uint32_t next = static_cast<uint32_t>(blockIndex_ + 1);
    if (next >= entry.blocksInUse) {
        if (!writing) return false;
        if (next >= entry.blocks.size() && !GrowSegment(entry)) return false;
        entry.blocksInUse = next + 1;
        dirty_ = true;
    }
    blockIndex_ = static_cast<int32_t>(next);
    offsetInBlock_ = 0;
    return true;
}

template <class MoveFn>
uint32_t CSegmentStream::MoveThroughBlocks(uint32_t n, bool writing, MoveFn move) {
    uint32_t done = 0;
    while (done < n) {
        // The next block is entered only when there are bytes left to move, so a write that
        // exactly fills a block takes no further one.
        if ((blockIndex_ < 0 || offsetInBlock_ == blockSize_) && !EnterNextBlock(writing)) break;
        const uint32_t block = Current()->blocks[static_cast<size_t>(blockIndex_)];
        // With 512-byte blocks, offset 500 and 600 bytes to move, the pieces are 12, 512 and 76.
        const uint32_t ask = std::min(blockSize_ - offsetInBlock_, n - done);
        uint32_t moved = 0;
        // The stream is positioned before every piece, as blocks that follow each other in a
        // segment need not be neighbours in the stream.
        if (!SeekTo(BlockOffset(block) + offsetInBlock_) || plat::Failed(move(done, ask, &moved))) break;
        moved = std::min(moved, ask);
        offsetInBlock_ += moved;
        done += moved;
        if (moved < ask || moved == 0) break;
    }
    return done;
}

uint32_t CSegmentStream::Write(const void* bytes, uint32_t n) {
    if (!IsWriting() || Current() == nullptr) return 0;
    const auto* in = static_cast<const uint8_t*>(bytes);
    const uint32_t done = MoveThroughBlocks(n, true, [&](uint32_t at, uint32_t ask, uint32_t* written) {
        return stream_->Write(in + at, ask, written);
    });
    SegmentEntry& entry = *Current();
    // Overwriting earlier bytes leaves the size alone; only bytes past the old end extend it.
    // After a short write the size covers just what was written.
    if (Position() > entry.size) {
        entry.size = Position();
        dirty_ = true;
    }
    return done;
}

uint32_t CSegmentStream::Read(void* bytes, uint32_t n) {
    if (!IsAttached() || Current() == nullptr) return 0;
    // The size may end inside the last block, and the bytes behind it are not part of the segment.
    n = static_cast<uint32_t>(std::min<uint64_t>(n, GetRemainingBytes()));
    auto* out = static_cast<uint8_t*>(bytes);
    return MoveThroughBlocks(n, false, [&](uint32_t at, uint32_t ask, uint32_t* read) {
        return stream_->Read(out + at, ask, read);
    });
}

bool CSegmentStream::SeekInSegment(uint64_t offset) {
    const SegmentEntry* entry = Current();
    if (entry == nullptr || offset > entry->size) return false;
    if (offset == 0) {
        blockIndex_ = -1;
        offsetInBlock_ = 0;
        return true;
    }
    // A position at a block's start stands at the end of the block before it, as a read leaves it.
    blockIndex_ = static_cast<int32_t>((offset - 1) / blockSize_);
    // With 512-byte blocks, offset 1024 gives block index 1 and offset 512, and the next move
    // enters block 2. When 1024 is also the segment's size no such block need exist, and the
    // position is still valid.
    offsetInBlock_ = static_cast<uint32_t>(offset - uint64_t(blockIndex_) * blockSize_);
    return true;
}

uint64_t CSegmentStream::GetSegmentSize() const {
    const SegmentEntry* entry = Current();
    return entry == nullptr ? 0 : entry->size;
}

uint64_t CSegmentStream::GetRemainingBytes() const {
    const SegmentEntry* entry = Current();
    if (entry == nullptr) return 0;
    const uint64_t position = Position();
    return entry->size > position ? entry->size - position : 0;
}

uint32_t CSegmentStream::WriteUnits(const char16_t* units, uint32_t n) {
    return WriteBigEndianValues(*this, units, n);
}

uint32_t CSegmentStream::WriteU32s(const uint32_t* values, uint32_t n) {
    return WriteBigEndianValues(*this, values, n);
}

uint32_t CSegmentStream::ReadUnits(char16_t* units, uint32_t n) {
    return ReadBigEndianValues(*this, units, n);
}

uint32_t CSegmentStream::ReadU32s(uint32_t* values, uint32_t n) {
    return ReadBigEndianValues(*this, values, n);
}

bool CSegmentStream::WriteHeaderAndTable() {
    try {
        if (!SeekTo(0)) return false;
        CBufStreamWriter writer(stream_);
        writer.WriteU32(kMagic).WriteU32(kStreamVersionTag).WriteU32(static_cast<uint32_t>(segments_.size()));
        writer.WriteU32(blockSize_).WriteU32(blockCount_);
        // Detaching writes out what the writer still buffers, so it must precede the seek to the
        // table.
        writer.Detach();
        // The table goes behind the last block, and its place moves whenever the area has grown or
        // shrunk.
        if (!SeekTo(BlockOffset(blockCount_))) return false;
        CBufStreamWriter table(stream_);
        for (const SegmentEntry& entry : segments_) {
            table.WriteU32(entry.id)
                .WriteU32(plat::HighHalf64(entry.size))
                .WriteU32(plat::LowHalf64(entry.size))
                .WriteU32(entry.blocksInUse)
                .WriteU32(static_cast<uint32_t>(entry.blocks.size()));
            for (uint32_t block : entry.blocks) table.WriteU32(block);
        }
        table.WriteU32(static_cast<uint32_t>(freeBlocks_.size()));
        for (uint32_t block : freeBlocks_) table.WriteU32(block);
        table.Detach();
    } catch (const plat::CArchiveException&) {
        return false;
    }
    uint64_t end = 0;
    // The position after the table is the new end; cutting there drops what an earlier, longer
    // layout left behind.
    if (plat::Failed(stream_->Seek(0, plat::STREAM_SEEK_CUR, &end))) return false;
    return plat::Succeeded(stream_->SetSize(end));
}

bool CSegmentStream::ReadHeaderWords(uint32_t (&words)[kHeaderBytes / 4]) {
    uint8_t bytes[kHeaderBytes];
    // A read may return fewer bytes than asked, so the loop goes on until the header is full; zero
    // bytes mean that the stream ended too soon.
    for (uint32_t done = 0; done < kHeaderBytes;) {
        uint32_t got = 0;
        if (plat::Failed(stream_->Read(bytes + done, kHeaderBytes - done, &got)) || got == 0) return false;
        done += got;
    }
    plat::LoadInts<plat::ByteOrder::kBig>(bytes, std::span<uint32_t>(words));
    return true;
}

bool CSegmentStream::ReadHeaderAndTable() {
    uint64_t streamSize = 0;
    if (plat::Failed(stream_->Seek(0, plat::STREAM_SEEK_END, &streamSize)) || !SeekTo(0)) return false;
    try {
        // The header alone: a buffered read would also take bytes of the first blocks, which the
        // segments' readers read again.
        uint32_t header[kHeaderBytes / 4] = {};
        if (!ReadHeaderWords(header)) return false;
        if (header[0] != kMagic || header[1] != kStreamVersionTag) return false;
        const uint32_t segmentCount = header[2];
        const uint32_t blockSize = header[3];
        const uint32_t blockCount = header[4];
        if (blockSize == 0 || blockSize > kMaxBlockSize) return false;
        const uint64_t tableStart = kHeaderBytes + uint64_t{blockSize} * blockCount;
        if (tableStart + kCountBytes > streamSize) return false;
        uint64_t tableBytesLeft = streamSize - tableStart;
        // An entry takes at least 20 bytes, so a count the stream cannot hold is refused before
        // memory is reserved for it.
        if (segmentCount > tableBytesLeft / kEntryHeadBytes) return false;
        blockSize_ = blockSize;
        blockCount_ = blockCount;
        if (!SeekTo(tableStart)) return false;

        CBufStreamReader table(stream_);
        BlockClaims claims(blockCount);
        std::vector<SegmentEntry> entries;
        entries.reserve(segmentCount);
        for (uint32_t i = 0; i < segmentCount; ++i) {
            SegmentEntry entry;
            entry.id = table.ReadU32();
            const uint32_t sizeHigh = table.ReadU32();
            entry.size = plat::JoinHalves64(table.ReadU32(), sizeHigh);
            entry.blocksInUse = table.ReadU32();
            const uint32_t listed = table.ReadU32();
            // The block lists of earlier entries may have used up the bytes that the first test
            // counted for this entry.
            if (tableBytesLeft < kEntryHeadBytes) return false;
            tableBytesLeft -= kEntryHeadBytes;
            // The list length is checked before the vector is sized by it. An entry listing 5
            // blocks uses 20 + 20 = 40 bytes; with 3 blocks of 512 bytes in use its size may be at
            // most 1536.
            if (listed > tableBytesLeft / 4 || entry.blocksInUse > listed ||
                entry.size > uint64_t{entry.blocksInUse} * blockSize) {
                return false;
            }
            tableBytesLeft -= uint64_t{listed} * 4;
            entry.blocks.resize(listed);
            if (table.ReadU32Array(entry.blocks.data(), listed) != listed) return false;
            for (uint32_t block : entry.blocks) {
                if (!claims.Claim(block)) return false;
            }
            entries.push_back(std::move(entry));
        }
        // FindIndex needs ascending identifiers, so the order found in the table is not relied
        // upon.
        std::sort(entries.begin(), entries.end(),
                  [](const SegmentEntry& a, const SegmentEntry& b) { return a.id < b.id; });
        // Every identifier once: the entries must be as many as the header counts.
        if (std::adjacent_find(entries.begin(), entries.end(), [](const SegmentEntry& a, const SegmentEntry& b) {
                return a.id == b.id;
            }) != entries.end()) {
            return false;
        }
        const uint32_t freeCount = table.ReadU32();
        if (tableBytesLeft < kCountBytes || freeCount > (tableBytesLeft - kCountBytes) / 4) return false;
        std::vector<uint32_t> freeBlocks(freeCount);
        if (table.ReadU32Array(freeBlocks.data(), freeCount) != freeCount) return false;
        for (uint32_t block : freeBlocks) {
            if (!claims.Claim(block)) return false;
        }
        // GrowSegment takes the front as the lowest block and ReturnBlock tests the back as the
        // highest, so the numbers must ascend.
        std::sort(freeBlocks.begin(), freeBlocks.end());
        segments_ = std::move(entries);
        freeBlocks_ = std::move(freeBlocks);
    } catch (const plat::CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace vlk
