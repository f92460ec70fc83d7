/*
 * Allocates, resizes and frees the runtime's counted text buffers and byte buffers. Callers hold a
 * pointer to the count, while the allocation begins one word earlier at the capacity, so freeing
 * and capacity look-ups step back through HeaderOf. The shared empty buffer has no such word and
 * is singled out before that step. Failed or oversized requests raise out-of-memory rather than
 * return null.
 */
#include "common/runtime/macro_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/runtime/macro_error.h"

namespace kelto {
namespace {

// What the runtime allocates: the capacity word, then the counted buffer.
struct AllocatedBuffer {
    // Keeps the allocated size even if the count is changed later.
    uint32_t capacity;
    MacroBuffer buffer;
};
static_assert(offsetof(AllocatedBuffer, buffer) == 4);

// Count 1 and its NUL lie next to each other, because Chars() reads directly behind the count.
struct EmptyBuffer {
    MacroBuffer buffer{1};
    char16_t nul = 0;
};
static_assert(offsetof(EmptyBuffer, nul) == sizeof(MacroBuffer));

// Initialised at compile time, so constructors of other static objects can already use it.
constinit EmptyBuffer sharedEmpty;

// Valid only for buffers from AllocBuffer; for any other buffer the word in front is not a
// capacity.
AllocatedBuffer* HeaderOf(MacroBuffer* buffer) {
    return reinterpret_cast<AllocatedBuffer*>(reinterpret_cast<std::byte*>(buffer) - offsetof(AllocatedBuffer, buffer));
}

const AllocatedBuffer* HeaderOf(const MacroBuffer* buffer) {
    return reinterpret_cast<const AllocatedBuffer*>(reinterpret_cast<const std::byte*>(buffer) -
                                                    offsetof(AllocatedBuffer, buffer));
}

void* AllocateOrRaise(size_t bytes) {
    void* memory = ::operator new(bytes, std::nothrow);
    if (!memory) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    return memory;
}

}  // namespace

MacroBuffer* SharedEmptyBuffer() { return &sharedEmpty.buffer; }

namespace runtime {

MacroBuffer* AllocBuffer(uint32_t units) {
    if (units > kMaxMacroBufferUnits) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    // For 3 units this is 8 bytes of capacity and count plus 6 of text, 14 in all.
    auto* header = static_cast<AllocatedBuffer*>(AllocateOrRaise(sizeof(AllocatedBuffer) + size_t{units} * sizeof(char16_t)));
    header->capacity = units;
    header->buffer.count = units;
    return &header->buffer;
}

MacroBuffer* ReallocBuffer(MacroBuffer* buffer, uint32_t units) {
    // Allocated before the old buffer is touched, so a failure leaves that one intact.
    MacroBuffer* grown = AllocBuffer(units);
    if (buffer) {
        // Shrinking can cut off the NUL: "abc" has count 4, and at 3 units only the letters
        // remain. Units beyond the old count stay uninitialised.
        std::memcpy(grown->Chars(), buffer->Chars(), std::min(units, buffer->count) * sizeof(char16_t));
        FreeBuffer(buffer);
    }
    return grown;
}

void FreeBuffer(MacroBuffer* buffer) {
    if (!buffer || buffer == SharedEmptyBuffer()) return;
    ::operator delete(HeaderOf(buffer));
}

uint32_t BufferCapacity(const MacroBuffer* buffer) {
    if (!buffer || buffer == SharedEmptyBuffer()) return 0;
    return HeaderOf(buffer)->capacity;
}

MacroBuffer* NewBuffer(std::u16string_view text) {
    // The limit includes the NUL, so a text of exactly that many units is already too long.
    if (text.size() >= kMaxMacroBufferUnits) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    MacroBuffer* buffer = AllocBuffer(static_cast<uint32_t>(text.size() + 1));
    std::copy(text.begin(), text.end(), buffer->Chars());
    buffer->Chars()[text.size()] = 0;
    return buffer;
}

MacroByteBuffer* AllocBytes(uint32_t size) {
    // The same limit as for text, but counted in bytes here.
    if (size > kMaxMacroBufferUnits) RaiseMacroError(MacroErrorCode::kOutOfMemory);
    auto* bytes = static_cast<MacroByteBuffer*>(AllocateOrRaise(sizeof(MacroByteBuffer) + size));
    bytes->size = size;
    return bytes;
}

MacroByteBuffer* DuplicateBytes(const MacroByteBuffer* bytes) {
    if (!bytes) return nullptr;
    MacroByteBuffer* copy = AllocBytes(bytes->size);
    std::memcpy(copy->Data(), bytes->Data(), bytes->size);
    return copy;
}

void FreeBytes(MacroByteBuffer* bytes, uint32_t /*word*/) { ::operator delete(bytes); }

}  // namespace runtime
}  // namespace kelto
