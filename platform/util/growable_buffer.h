#pragma once
// A growable buffer of whole elements addressed by byte position (element index × element
// size), as the record streams, stored texts and record lists keep their data. Positions and
// lengths that are not whole elements are refused. Every operation reports what it handled;
// a failed insertion leaves the buffer as it was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/util/record_array.h"

namespace plat {

class GrowableBuffer {
public:
    // Largest size in bytes that a buffer grows to unless created with a smaller limit.
    static constexpr size_t kDefaultMaxBytes = size_t{1} << 31;

    // Null for an element size of 0 or a limit smaller than one element.
    static std::unique_ptr<GrowableBuffer> Create(uint32_t elementSize = 1, size_t maxBytes = kDefaultMaxBytes);

    uint32_t ElementSize() const { return elements_.ElementSize(); }
    uint32_t Count() const { return elements_.Count(); }
    size_t Size() const { return elements_.ByteCount(); }
    void Empty() { elements_.Clear(); }

    // Copies up to out.size() bytes from position; the count copied (short at the end).
    [[nodiscard]] size_t Read(size_t position, std::span<uint8_t> out) const;
    // Inserts the bytes before position (Size() appends); false, with the buffer unchanged, for a
    // position past the end, a length past the limit or exhausted memory.
    [[nodiscard]] bool Insert(size_t position, std::span<const uint8_t> bytes);
    // Overwrites up to bytes.size() bytes from position without growing; the count written.
    size_t Overwrite(size_t position, std::span<const uint8_t> bytes);
    // Removes up to n bytes from position; the count removed.
    size_t Remove(size_t position, size_t n);

private:
    GrowableBuffer(uint32_t elementSize, size_t maxBytes) : elements_(elementSize), maxBytes_(maxBytes) {}

    // The element index and element count of a byte range; false when either is not whole.
    bool ToElements(size_t position, size_t bytes, uint32_t& index, uint32_t& count) const;

    RecordArray elements_;
    size_t maxBytes_;
};

}  // namespace plat
