#pragma once
// One stored text in memory: its bytes (a growable buffer of 1-byte elements) and its attribute
// words, one per byte (a growable buffer of 4-byte elements, each word little-endian), as the
// record streams read them and the text import and export convert them. Word positions and
// counts are in words.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/util/growable_buffer.h"

namespace vlk {

inline constexpr uint32_t kStoredWordSize = 4;

struct StoredTextBuffers {
    std::unique_ptr<plat::GrowableBuffer> bytes;
    std::unique_ptr<plat::GrowableBuffer> words;
    uint32_t length = 0;  // the stored bytes

    // Creates both buffers, or empties them when they exist; length 0. False when memory runs
    // out.
    [[nodiscard]] bool Prepare();
    uint32_t ByteCount() const { return bytes ? bytes->Count() : 0; }
    uint32_t WordCount() const { return words ? words->Count() : 0; }
};

// Inserts n copies of value before word at, in pieces of at most 512 words: false when the
// buffer cannot grow (the pieces inserted before stay).
[[nodiscard]] bool FillStoredWords(plat::GrowableBuffer& words, uint32_t at, uint32_t n, uint32_t value);
// Inserts the words before word at: false, with nothing inserted, when the buffer cannot grow.
[[nodiscard]] bool InsertStoredWords(plat::GrowableBuffer& words, uint32_t at, std::span<const uint32_t> values);
// Overwrites up to values.size() words from word at without growing; the count written.
uint32_t OverwriteStoredWords(plat::GrowableBuffer& words, uint32_t at, std::span<const uint32_t> values);
// Copies up to out.size() words from word at; the count copied.
uint32_t ReadStoredWords(const plat::GrowableBuffer& words, uint32_t at, std::span<uint32_t> out);

// Hands the first count words to run(value, n) as runs of equal words, each at most maxRun long,
// in text order; words past the buffer's end count as 0. Stops at the first result other than
// 1 and answers it; 1 when every run was handed out.
using StoredWordRun = std::function<int32_t(uint32_t value, uint32_t n)>;
[[nodiscard]] int32_t WalkStoredWordRuns(const plat::GrowableBuffer& words, uint32_t count, uint32_t maxRun,
                                         const StoredWordRun& run);

}  // namespace vlk
