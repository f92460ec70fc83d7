#pragma once
// A 64-bit hash of the bytes of one segment of a segment stream, taken while the bytes pass
// anyway: a writer of the current segment that folds every byte it moves into the hash, and a
// walk through a whole segment for a check that must read it. A loader hashes the bytes it reads
// itself (saved_text_elements.h). The bytes are folded in eight at a time, whichever pieces they
// come in, so that the same bytes always give the same hash; the hash lives in memory only.

#include <cstdint>

#include "control/textstore/buf_stream_writer.h"

namespace vlk {

class CSegmentStream;

class CSegmentHash {
public:
    void Add(const uint8_t* bytes, uint32_t n);
    uint64_t Value() const;

private:
    static uint64_t Fold(uint64_t value, uint64_t word);

    uint64_t value_ = 0xCBF29CE484222325ull;
    uint64_t length_ = 0;     // bytes added
    uint8_t pending_[8] = {};  // the bytes after the last whole word, length_ % 8 of them
};

// Writes into the current segment, hashing every byte the segment takes.
class CHashingSegmentWriter final : public CBufStreamWriter {
public:
    explicit CHashingSegmentWriter(CSegmentStream* segments) : CBufStreamWriter(nullptr), segments_(segments) {}
    // The hash of the bytes written out so far: of all of them once the writer is detached.
    uint64_t GetHash() const { return hash_.Value(); }

protected:
    [[nodiscard]] uint32_t WriteToSink(const uint8_t* bytes, uint32_t n) override;
    void ForgetSink() override { segments_ = nullptr; }

private:
    CSegmentStream* segments_;
    CSegmentHash hash_;
};

// The hash of all bytes of a segment, read through; false when the segment is absent. The
// segment is not current afterwards.
[[nodiscard]] bool HashSegment(CSegmentStream& segments, uint32_t id, uint64_t& hash);

}  // namespace vlk
