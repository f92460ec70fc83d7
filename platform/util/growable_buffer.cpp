/*
 * Turns byte positions and lengths into element indexes and counts, lets the record array do the
 * work and turns the count it handled back into bytes. Every range passes through ToElements and
 * is then checked against Count(). Read and Overwrite first cut their length down to whole
 * elements, while Insert and Remove refuse one that is not whole.
 */
#include "platform/util/growable_buffer.h"

#include <algorithm>
#include <new>

namespace plat {

std::unique_ptr<GrowableBuffer> GrowableBuffer::Create(uint32_t elementSize, size_t maxBytes) {
    if (elementSize == 0 || maxBytes < elementSize) return nullptr;
    return std::unique_ptr<GrowableBuffer>(new (std::nothrow) GrowableBuffer(elementSize, maxBytes));
}

bool GrowableBuffer::ToElements(size_t position, size_t bytes, uint32_t& index, uint32_t& count) const {
    const uint32_t size = ElementSize();
    if (position % size != 0 || bytes % size != 0) return false;
    // Checked before the casts, which would cut a larger quotient to 32 bits. With elements of 4
    // bytes, position 12 and length 8 give index 3 and count 2.
    if (position / size > RecordArray::kMaxCount || bytes / size > RecordArray::kMaxCount) return false;
    index = static_cast<uint32_t>(position / size);
    count = static_cast<uint32_t>(bytes / size);
    return true;
}

size_t GrowableBuffer::Read(size_t position, std::span<uint8_t> out) const {
    uint32_t index = 0;
    uint32_t count = 0;
    if (!ToElements(position, out.size() - out.size() % ElementSize(), index, count) || index > Count()) return 0;
    return size_t{elements_.Read(index, out.data(), count)} * ElementSize();
}

bool GrowableBuffer::Insert(size_t position, std::span<const uint8_t> bytes) {
    uint32_t index = 0;
    uint32_t count = 0;
    if (!ToElements(position, bytes.size(), index, count) || index > Count()) return false;
    if (count == 0) return true;
    // A subtraction, since a sum with a huge length could wrap. Only Insert grows the buffer, so
    // Size() stays within maxBytes_.
    if (bytes.size() > maxBytes_ - Size()) return false;
    return elements_.Insert(index, bytes.data(), count) == count;
}

size_t GrowableBuffer::Overwrite(size_t position, std::span<const uint8_t> bytes) {
    uint32_t index = 0;
    uint32_t count = 0;
    if (!ToElements(position, bytes.size() - bytes.size() % ElementSize(), index, count) || index > Count()) return 0;
    return size_t{elements_.Overwrite(index, bytes.data(), count)} * ElementSize();
}

size_t GrowableBuffer::Remove(size_t position, size_t n) {
    uint32_t index = 0;
    uint32_t count = 0;
    if (!ToElements(position, n, index, count) || index > Count()) return 0;
    return size_t{elements_.Delete(index, count)} * ElementSize();
}

}  // namespace plat
