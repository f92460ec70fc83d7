#include "platform/util/record_array.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>

namespace plat {

namespace {
// Small blocks keep the move inside a block short when typing into a long text.
constexpr uint32_t kBlockBytes = 8 * 1024;
}  // namespace

RecordArray::RecordArray(uint32_t elementSize)
    : elementSize_(elementSize == 0 ? 1 : elementSize),
      blockCapacity_(std::max<uint32_t>(1, kBlockBytes / elementSize_)) {}

RecordArray::Location RecordArray::Locate(uint32_t index) const {
    // Sequential access is the common pattern: the block found last, or the one after it.
    if (lastHitBlock_ < blocks_.size() && index >= lastHitStart_) {
        const uint32_t offset = index - lastHitStart_;
        const uint32_t inBlock = CountIn(lastHitBlock_);
        if (offset < inBlock) return {lastHitBlock_, offset};
        const size_t next = lastHitBlock_ + 1;
        if (next < blocks_.size() && offset - inBlock < CountIn(next)) {
            lastHitBlock_ = next;
            lastHitStart_ += inBlock;
            return {next, offset - inBlock};
        }
    }
    const Location at = countTree_.Find(index);
    if (at.block < blocks_.size()) {
        lastHitBlock_ = at.block;
        lastHitStart_ = index - at.offset;
    }
    return at;
}

void RecordArray::RebuildCountTree() {
    // Callers reserve the tree's room before changing the array, so this cannot fail.
    countTree_.Rebuild(blocks_.size(), [this](size_t block) { return CountIn(block); });
}

void RecordArray::ReserveFor(Block& block, uint32_t count) const {
    const size_t needed = static_cast<size_t>(count) * elementSize_;
    auto& bytes = block.bytes;
    if (bytes.capacity() >= needed) return;
    const size_t limit = static_cast<size_t>(blockCapacity_) * elementSize_;
    bytes.reserve(std::max(needed, std::min(limit, 2 * bytes.capacity())));
}

std::vector<RecordArray::Block> RecordArray::CutIntoBlocks(std::initializer_list<Run> runs, uint32_t skip,
                                                            bool evenly) const {
    uint32_t total = 0;
    for (const Run& run : runs) total += run.count;
    total -= skip;
    const uint32_t pieces = total / blockCapacity_ + (total % blockCapacity_ != 0 ? 1 : 0);
    std::vector<Block> fresh(pieces);
    const Run* run = runs.begin();
    while (skip > run->count) skip -= (run++)->count;
    uint32_t runDone = skip;
    for (uint32_t piece = 0, done = 0; piece < pieces; ++piece) {
        const uint32_t size = evenly ? total / pieces + (piece < total % pieces ? 1 : 0)
                                     : std::min(blockCapacity_, total - done);
        // A lone block grows as needed, so that short arrays stay small; once there are
        // several, each gets its full room at once and inserts into it never reallocate.
        auto& bytes = fresh[piece].bytes;
        bytes.reserve(static_cast<size_t>(pieces == 1 && blocks_.empty() ? size : blockCapacity_) * elementSize_);
        for (uint32_t filled = 0; filled < size;) {
            if (runDone == run->count) {
                ++run;
                runDone = 0;
                continue;
            }
            const uint32_t take = std::min(size - filled, run->count - runDone);
            const uint8_t* from = run->data + static_cast<size_t>(runDone) * elementSize_;
            bytes.insert(bytes.end(), from, from + static_cast<size_t>(take) * elementSize_);
            runDone += take;
            filled += take;
        }
        done += size;
    }
    return fresh;
}

void RecordArray::InsertSpilling(Location at, const uint8_t* src, uint32_t n) {
    // Everything is allocated before the array changes, so a failure leaves it as it was.
    if (blocks_.empty()) {
        std::vector<Block> fresh = CutIntoBlocks({{src, n}}, 0, false);
        ReserveBlockRoom(fresh.size());
        for (Block& block : fresh) AppendBlock(std::move(block));
        return;
    }
    const size_t es = elementSize_;
    const bool last = at.block + 1 == blocks_.size();
    const uint32_t oldCount = CountIn(at.block);
    const uint32_t total = oldCount + n;
    // In the last block (appends and loads, which insert before a final element) the block is
    // filled and full blocks follow it, so loaded arrays are packed. Elsewhere the block's
    // elements and the new ones are spread evenly over it and new blocks after it, so that
    // later inserts on either side find room. The block keeps its head.
    const uint32_t pieces = total / blockCapacity_ + (total % blockCapacity_ != 0 ? 1 : 0);
    const uint32_t kept = last ? blockCapacity_ : total / pieces + (total % pieces != 0 ? 1 : 0);
    ReserveBlockRoom(blocks_.size() + pieces - 1);  // first: it may move the blocks
    Block& block = blocks_[at.block];
    auto& bytes = block.bytes;
    const uint8_t* old = bytes.data();
    std::vector<Block> fresh =
        CutIntoBlocks({{old, at.offset}, {src, n}, {old + at.offset * es, oldCount - at.offset}}, kept, !last);
    ReserveFor(block, blockCapacity_);
    if (kept > at.offset) {
        // Within the block's room: shift the part of the tail it keeps, then copy the new ones.
        const uint32_t fromSrc = std::min(n, kept - at.offset);
        const uint32_t fromTail = kept - at.offset - fromSrc;
        bytes.resize(std::max(oldCount, kept) * es);
        std::memmove(bytes.data() + (at.offset + fromSrc) * es, bytes.data() + at.offset * es, fromTail * es);
        std::memcpy(bytes.data() + at.offset * es, src, fromSrc * es);
    }
    bytes.resize(kept * es);
    if (last) {
        // Blocks added at the end extend the count tree; it is not rebuilt.
        countTree_.Add(at.block, kept - oldCount);
        for (Block& added : fresh) AppendBlock(std::move(added));
        return;
    }
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at.block) + 1, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    RebuildCountTree();
}

void RecordArray::AppendBlock(Block&& block) {
    // Room was reserved, so neither push can fail.
    blocks_.push_back(std::move(block));
    countTree_.Append(CountIn(blocks_.size() - 1));
}

void RecordArray::ReserveBlockRoom(size_t blockCount) {
    // Room grows geometrically, as blocks mostly come one at a time.
    if (blocks_.capacity() < blockCount) blocks_.reserve(std::max(blockCount, 2 * blocks_.capacity()));
    countTree_.Reserve(blockCount);
}

uint32_t RecordArray::Insert(uint32_t index, const void* src, uint32_t n) {
    if (n == 0 || src == nullptr || index > count_ || n > kMaxCount - count_) return 0;
    const auto* in = static_cast<const uint8_t*>(src);
    try {
        const bool appending = index == count_;
        // Appending extends the last block when it has room.
        const Location at = appending && !blocks_.empty() ? Location{blocks_.size() - 1, CountIn(blocks_.size() - 1)}
                                                          : Locate(index);
        if (at.block < blocks_.size() && CountIn(at.block) + n <= blockCapacity_) {
            Block& block = blocks_[at.block];
            ReserveFor(block, CountIn(at.block) + n);
            block.bytes.insert(block.bytes.begin() + static_cast<std::ptrdiff_t>(at.offset) * elementSize_, in,
                               in + static_cast<size_t>(n) * elementSize_);
            countTree_.Add(at.block, n);  // the last lookup's block starts where it did
        } else {
            InsertSpilling(at, in, n);
            ForgetLastHit();
        }
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    count_ += n;
    return n;
}

bool RecordArray::MergeSmallBlock(size_t block) {
    // A block under a quarter full joins its smaller neighbour when the two fill at most three
    // quarters of a block: deletes cannot leave long runs of tiny blocks, and the joined block
    // still has room, so an insert next to it does not split it straight away.
    bool merged = false;
    while (block < blocks_.size() && CountIn(block) < blockCapacity_ / 4) {
        const bool hasLeft = block > 0;
        const bool hasRight = block + 1 < blocks_.size();
        if (!hasLeft && !hasRight) break;
        const bool withLeft = hasLeft && (!hasRight || CountIn(block - 1) <= CountIn(block + 1));
        const size_t kept = withLeft ? block - 1 : block;
        const uint32_t joined = CountIn(kept) + CountIn(kept + 1);
        if (joined > blockCapacity_ / 4 * 3) break;
        try {
            ReserveFor(blocks_[kept], joined);
        } catch (const std::bad_alloc&) {
            break;  // the blocks stay apart, which only costs room
        }
        const auto& moved = blocks_[kept + 1].bytes;
        blocks_[kept].bytes.insert(blocks_[kept].bytes.end(), moved.begin(), moved.end());
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(kept) + 1);
        block = kept;
        merged = true;
    }
    return merged;
}

uint32_t RecordArray::Delete(uint32_t index, uint32_t n) {
    if (index >= count_) return 0;
    n = std::min(n, count_ - index);
    const Location at = Locate(index);
    bool reshaped = false;
    size_t block = at.block;
    uint32_t offset = at.offset;
    for (uint32_t left = n; left > 0;) {
        auto& bytes = blocks_[block].bytes;
        const uint32_t take = std::min(left, CountIn(block) - offset);
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset) * elementSize_,
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + take) * elementSize_);
        left -= take;
        if (bytes.empty()) {
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
            reshaped = true;
        } else {
            if (!reshaped) countTree_.Add(block, 0 - take);
            ++block;
        }
        offset = 0;
    }
    // The blocks the delete shortened, and those it made neighbours, may now be small.
    const size_t lowest = at.block > 0 ? at.block - 1 : 0;
    for (size_t candidate = std::min(at.block + 2, blocks_.size()); candidate-- > lowest;) {
        if (MergeSmallBlock(candidate)) reshaped = true;
    }
    if (reshaped) RebuildCountTree();
    count_ -= n;
    ForgetLastHit();
    return n;
}

uint32_t RecordArray::Read(uint32_t index, void* dst, uint32_t n) const {
    if (index >= count_ || dst == nullptr) return 0;
    n = std::min(n, count_ - index);
    auto* out = static_cast<uint8_t*>(dst);
    Location at = Locate(index);
    uint32_t done = 0;
    for (size_t block = at.block; done < n && block < blocks_.size(); ++block) {
        const uint32_t take = std::min(n - done, CountIn(block) - at.offset);
        std::memcpy(out + static_cast<size_t>(done) * elementSize_,
                    blocks_[block].bytes.data() + static_cast<size_t>(at.offset) * elementSize_,
                    static_cast<size_t>(take) * elementSize_);
        done += take;
        at.offset = 0;
    }
    return done;
}

uint32_t RecordArray::Overwrite(uint32_t index, const void* src, uint32_t n) {
    if (index >= count_ || src == nullptr) return 0;
    n = std::min(n, count_ - index);
    const auto* in = static_cast<const uint8_t*>(src);
    Location at = Locate(index);
    uint32_t done = 0;
    for (size_t block = at.block; done < n && block < blocks_.size(); ++block) {
        const uint32_t take = std::min(n - done, CountIn(block) - at.offset);
        std::memcpy(blocks_[block].bytes.data() + static_cast<size_t>(at.offset) * elementSize_,
                    in + static_cast<size_t>(done) * elementSize_, static_cast<size_t>(take) * elementSize_);
        done += take;
        at.offset = 0;
    }
    return done;
}

void RecordArray::Clear() {
    blocks_.clear();
    countTree_.Clear();
    count_ = 0;
    ForgetLastHit();
}

}  // namespace plat
