#pragma once
// CHtmlTextBuffer: where the HTML writer and its table converter collect UTF-16 text. A chain of
// fixed-size chunks from the C heap, so that appending never moves text already written; a heap
// buffer of the caller's can be adopted as a chunk of its own without a copy. Init starts a new
// text and reuses the chunks of the last one in order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

class CTextStore;

inline constexpr size_t kHtmlTextChunkUnits = 1024;
// Chunk sizes are held between 1 and this.
inline constexpr size_t kMaxHtmlTextChunkUnits = size_t{1} << 20;

class CHtmlTextBuffer {
public:
    CHtmlTextBuffer() = default;
    ~CHtmlTextBuffer();
    CHtmlTextBuffer(const CHtmlTextBuffer&) = delete;
    CHtmlTextBuffer& operator=(const CHtmlTextBuffer&) = delete;

    // Starts a new text with chunks of chunkUnits units; always 1.
    int32_t Init(size_t chunkUnits = kHtmlTextChunkUnits);
    // n, or 0 when a new chunk cannot be had (what was appended before it stays).
    [[nodiscard]] size_t Append(size_t n, const char16_t* units);
    // Append of a NUL-terminated text; null appends nothing.
    [[nodiscard]] size_t AppendString(const char16_t* text);
    // n units of the store from pos, read straight into the chunks; n, or 0 when a chunk cannot
    // be had or the store gives fewer units.
    [[nodiscard]] size_t AppendFromText(CTextStore& store, int32_t pos, size_t n);
    // The C-heap buffer of n units becomes a chunk of its own and the buffer's property; the next
    // Append starts a new chunk. 0 (the buffer staying the caller's) when memory runs out.
    [[nodiscard]] int32_t AdoptChunk(size_t n, char16_t* buffer);

    [[nodiscard]] size_t TotalLength() const;
    // A new C-heap buffer (std::free) with the whole text and a final NUL; null when it cannot
    // be allocated.
    [[nodiscard]] char16_t* Join() const;
    [[nodiscard]] size_t ChunkCount() const { return chunkCount_; }
    // Chunk i's memory and used length; false when i is not below the chunk count.
    [[nodiscard]] bool GetChunk(size_t i, const char16_t*& memory, size_t& length) const;

private:
    struct Chunk {
        char16_t* memory = nullptr;
        size_t used = 0;  // of a chunk before the current one
        size_t capacity = 0;
    };

    [[nodiscard]] bool NewChunk();
    [[nodiscard]] size_t UsedOf(size_t i) const { return i + 1 == chunkCount_ ? fill_ : chunks_[i].used; }

    size_t chunkUnits_ = kHtmlTextChunkUnits;
    size_t fill_ = 0;        // of the current chunk
    size_t chunkCount_ = 0;  // chunks in use; the current one is the last of them
    std::vector<Chunk> chunks_;
};

}  // namespace vlk
