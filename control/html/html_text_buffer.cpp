/*
 * Text is poured into a chain of heap chunks: the append calls fill the current chunk and ask
 * NewChunk for the next one when it is full. The vector may hold more chunks than are in use; the
 * first chunkCount_ carry the text, and the rest wait to be reused. The current chunk's length
 * lives in fill_ and is stored with the chunk only when another follows, so lengths are read
 * through UsedOf.
 */
#include "control/html/html_text_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {

CHtmlTextBuffer::~CHtmlTextBuffer() {
    for (const Chunk& chunk : chunks_) std::free(chunk.memory);
}

// Frees nothing: chunks kept from the last text retain their old capacity, and the new size
// applies only to chunks allocated from now on.
int32_t CHtmlTextBuffer::Init(size_t chunkUnits) {
    chunkUnits_ = std::clamp<size_t>(chunkUnits, 1, kMaxHtmlTextChunkUnits);
    fill_ = 0;
    chunkCount_ = 0;
    return 1;
}

bool CHtmlTextBuffer::NewChunk() {
    if (chunkCount_ == chunks_.size()) {
        auto* memory = static_cast<char16_t*>(std::malloc(chunkUnits_ * sizeof(char16_t)));
        if (!memory) return false;
        try {
            chunks_.push_back({memory, chunkUnits_, chunkUnits_});
        } catch (const std::bad_alloc&) {
            std::free(memory);
            return false;
        }
    }
    // Must happen before the count grows, because UsedOf reads the stored length from then on.
    if (chunkCount_ > 0) chunks_[chunkCount_ - 1].used = fill_;
    Chunk& next = chunks_[chunkCount_];
    next.used = next.capacity;
    ++chunkCount_;
    fill_ = 0;
    return true;
}

size_t CHtmlTextBuffer::Append(size_t n, const char16_t* units) {
    if (n > 0 && !units) return 0;
    size_t done = 0;
    while (done < n) {
        // Compares with the chunk's own capacity, as reused and adopted chunks can differ from
        // chunkUnits_.
        if (chunkCount_ == 0 || fill_ == chunks_[chunkCount_ - 1].capacity) {
            if (!NewChunk()) return 0;
        }
        Chunk& current = chunks_[chunkCount_ - 1];
        const size_t step = std::min(n - done, current.capacity - fill_);
        std::memcpy(current.memory + fill_, units + done, step * sizeof(char16_t));
        fill_ += step;
        done += step;
    }
    return n;
}

size_t CHtmlTextBuffer::AppendString(const char16_t* text) {
    if (!text) return 0;
    return Append(std::char_traits<char16_t>::length(text), text);
}

size_t CHtmlTextBuffer::AppendFromText(CTextStore& store, int32_t pos, size_t n) {
    size_t done = 0;
    while (done < n) {
        if (chunkCount_ == 0 || fill_ == chunks_[chunkCount_ - 1].capacity) {
            if (!NewChunk()) return 0;
        }
        Chunk& current = chunks_[chunkCount_ - 1];
        // The store counts in 32 bits, hence the third limit.
        const size_t step = std::min({n - done, current.capacity - fill_, size_t{INT32_MAX}});
        const int32_t at = plat::SaturateInt32(int64_t{pos} + static_cast<int64_t>(done));
        const int32_t read = store.GetChars(at, static_cast<int32_t>(step), current.memory + fill_);
        if (read <= 0) return 0;
        fill_ += static_cast<size_t>(read);
        done += static_cast<size_t>(read);
        if (static_cast<size_t>(read) < step) return 0;
    }
    return n;
}

// The buffer goes in behind the current chunk and ahead of the spare ones. It counts as full, so
// nothing is written into it later. It must come from malloc, because the destructor frees it.
int32_t CHtmlTextBuffer::AdoptChunk(size_t n, char16_t* buffer) {
    try {
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunkCount_), Chunk{buffer, n, n});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (chunkCount_ > 0) chunks_[chunkCount_ - 1].used = fill_;
    ++chunkCount_;
    fill_ = n;
    return 1;
}

size_t CHtmlTextBuffer::TotalLength() const {
    size_t total = 0;
    for (size_t i = 0; i < chunkCount_; ++i) total += UsedOf(i);
    return total;
}

char16_t* CHtmlTextBuffer::Join() const {
    const size_t total = TotalLength();
    auto* out = static_cast<char16_t*>(std::malloc((total + 1) * sizeof(char16_t)));
    if (!out) return nullptr;
    size_t at = 0;
    for (size_t i = 0; i < chunkCount_; ++i) {
        const size_t used = UsedOf(i);
        if (used) std::memcpy(out + at, chunks_[i].memory, used * sizeof(char16_t));
        at += used;
    }
    out[at] = 0;
    return out;
}

bool CHtmlTextBuffer::GetChunk(size_t i, const char16_t*& memory, size_t& length) const {
    if (i >= chunkCount_) return false;
    memory = chunks_[i].memory;
    length = UsedOf(i);
    return true;
}

}  // namespace vlk
