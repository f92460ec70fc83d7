#include "platform/util/record_array.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace plat {

namespace {
constexpr uint32_t kBlockBytes = 64 * 1024;
}

RecordArray::RecordArray(uint32_t elementSize)
    : elementSize_(elementSize == 0 ? 1 : elementSize),
      blockCapacity_(std::max<uint32_t>(1, kBlockBytes / (elementSize == 0 ? 1 : elementSize))) {}

RecordArray::Location RecordArray::Locate(uint32_t index) const {
    // Sequential access is the common pattern: start from the last block found when it helps.
    size_t block = 0;
    uint32_t start = 0;
    if (lastHit_.block < blocks_.size() && lastHitStart_ <= index) {
        block = lastHit_.block;
        start = lastHitStart_;
    }
    while (block < blocks_.size()) {
        const uint32_t n = blocks_[block].Count(elementSize_);
        if (index < start + n) break;
        start += n;
        ++block;
    }
    lastHit_ = {block, index - start};
    lastHitStart_ = start;
    return {block, index - start};
}

size_t RecordArray::SplitAt(uint32_t index) {
    const Location at = Locate(index);
    if (at.block >= blocks_.size() || at.offset == 0) return at.block;
    Block tail;
    const size_t cut = static_cast<size_t>(at.offset) * elementSize_;
    auto& bytes = blocks_[at.block].bytes;
    tail.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(cut), bytes.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at.block) + 1, std::move(tail));
    blocks_[at.block].bytes.resize(cut);
    lastHit_ = {0, 0};
    lastHitStart_ = 0;
    return at.block + 1;
}

uint32_t RecordArray::Insert(uint32_t index, const void* src, uint32_t n) {
    if (n == 0 || src == nullptr || index > count_ || n > kMaxCount - count_) return 0;
    const auto* in = static_cast<const uint8_t*>(src);
    try {
        Location at = Locate(index);
        if (at.block == blocks_.size() && at.block > 0) {
            // Appending: extend the last block when it has room.
            at = {at.block - 1, blocks_[at.block - 1].Count(elementSize_)};
        }
        if (at.block < blocks_.size() && blocks_[at.block].Count(elementSize_) + n <= blockCapacity_) {
            auto& bytes = blocks_[at.block].bytes;
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at.offset) * elementSize_, in,
                         in + static_cast<size_t>(n) * elementSize_);
        } else {
            const size_t position = SplitAt(index);
            std::vector<Block> fresh;
            fresh.reserve((n + blockCapacity_ - 1) / blockCapacity_);
            for (uint32_t done = 0; done < n;) {
                const uint32_t take = std::min(blockCapacity_, n - done);
                Block block;
                block.bytes.reserve(static_cast<size_t>(blockCapacity_) * elementSize_);
                block.bytes.assign(in + static_cast<size_t>(done) * elementSize_,
                                   in + static_cast<size_t>(done + take) * elementSize_);
                fresh.push_back(std::move(block));
                done += take;
            }
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(position),
                           std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
            lastHit_ = {0, 0};
            lastHitStart_ = 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;  // a split may have happened, which leaves the contents as they were
    } catch (const std::length_error&) {
        return 0;
    }
    count_ += n;
    return n;
}

uint32_t RecordArray::Delete(uint32_t index, uint32_t n) {
    if (index >= count_) return 0;
    n = std::min(n, count_ - index);
    uint32_t left = n;
    Location at = Locate(index);
    size_t block = at.block;
    uint32_t offset = at.offset;
    while (left > 0 && block < blocks_.size()) {
        auto& bytes = blocks_[block].bytes;
        const uint32_t take = std::min(left, blocks_[block].Count(elementSize_) - offset);
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset) * elementSize_,
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + take) * elementSize_);
        left -= take;
        if (bytes.empty()) {
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
        } else {
            ++block;
        }
        offset = 0;
    }
    count_ -= n;
    lastHit_ = {0, 0};
    lastHitStart_ = 0;
    return n;
}

uint32_t RecordArray::Read(uint32_t index, void* dst, uint32_t n) const {
    if (index >= count_ || dst == nullptr) return 0;
    n = std::min(n, count_ - index);
    auto* out = static_cast<uint8_t*>(dst);
    Location at = Locate(index);
    uint32_t done = 0;
    for (size_t block = at.block; done < n && block < blocks_.size(); ++block) {
        const auto& bytes = blocks_[block].bytes;
        const uint32_t take = std::min(n - done, blocks_[block].Count(elementSize_) - at.offset);
        std::memcpy(out + static_cast<size_t>(done) * elementSize_,
                    bytes.data() + static_cast<size_t>(at.offset) * elementSize_,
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
        auto& bytes = blocks_[block].bytes;
        const uint32_t take = std::min(n - done, blocks_[block].Count(elementSize_) - at.offset);
        std::memcpy(bytes.data() + static_cast<size_t>(at.offset) * elementSize_,
                    in + static_cast<size_t>(done) * elementSize_, static_cast<size_t>(take) * elementSize_);
        done += take;
        at.offset = 0;
    }
    return done;
}

void RecordArray::Clear() {
    blocks_.clear();
    count_ = 0;
    lastHit_ = {0, 0};
    lastHitStart_ = 0;
}

}  // namespace plat
