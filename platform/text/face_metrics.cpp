/*
 * Measures characters through Lookup, which answers codes below 0x10000 from blocks filled on
 * first use and reads supplementary codes from the face each time. ReadAdvance runs under
 * readMutex_, which is not recursive, so an implementation must not measure through the same
 * object.
 */
#include "platform/text/face_metrics.h"

#include <algorithm>

#include "platform/text/char_width_class.h"

namespace plat {

namespace {

constexpr int64_t kLargestAdvance = 32 * kFullCell;

int32_t CellOf(char32_t code) { return IsFullWidthCode(code) ? kFullCell : kHalfCell; }

}  // namespace

int16_t AdvanceIn1024ths(int64_t advance, int64_t unitsPerEm) {
    if (unitsPerEm <= 0 || advance <= 0) return 0;
    // Adding half the em rounds to nearest: 500 of 1000 units gives 512500 / 1000 = 512. The cap
    // of 2^32 keeps the product within 64 bits.
    const int64_t scaled = (std::min(advance, int64_t{1} << 32) * kFullCell + unitsPerEm / 2) / unitsPerEm;
    return static_cast<int16_t>(std::min(scaled, kLargestAdvance - 1));
}

const FaceMetrics::Block& FaceMetrics::BlockOf(char32_t code) const {
    const size_t index = code / kBlockSize;
    if (const Block* block = blocks_[index].load(std::memory_order_acquire)) return *block;
    const std::lock_guard lock(readMutex_);
    // Another thread may have filled the block while this one waited for the mutex.
    if (const Block* block = blocks_[index].load(std::memory_order_relaxed)) return *block;
    auto block = std::make_unique<Block>();
    const char32_t first = static_cast<char32_t>(index * kBlockSize);
    for (size_t i = 0; i < kBlockSize; ++i) (*block)[i] = ReadAdvance(first + static_cast<char32_t>(i));
    ownedBlocks_[index] = std::move(block);
    // Published last, so that a reader whose acquire load sees the pointer also sees the filled
    // block.
    blocks_[index].store(ownedBlocks_[index].get(), std::memory_order_release);
    return *ownedBlocks_[index];
}

FaceMetrics::GlyphAdvance FaceMetrics::Lookup(char32_t code) const {
    if (code < 0x10000) return BlockOf(code)[code % kBlockSize];
    if (code > 0x10FFFF) return {};
    const std::lock_guard lock(readMutex_);
    return ReadAdvance(code);
}

int32_t FaceMetrics::Advance(char32_t code, TextDirection direction) const {
    const GlyphAdvance glyph = Lookup(code);
    if (!glyph.found) return CellOf(code);
    const bool upright = direction == TextDirection::kVertical && IsFullWidthCode(code);
    return upright ? glyph.vertical : glyph.horizontal;
}

bool FaceMetrics::HasGlyph(char32_t code) const { return Lookup(code).found; }

}  // namespace plat
