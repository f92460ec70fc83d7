#pragma once
// Counted buffers of the automation runtime: a 32-bit count of UTF-16 units (the terminating
// NUL included) followed by the units, and the byte-data buffers of byte values. Buffers that
// the runtime allocates carry a hidden capacity word in front of the count, so that a buffer can
// grow in place and a length can be checked against what was really allocated. Buffers that the
// runtime did not allocate (the shared empty buffer, member-table names) are never freed or
// written through these operations.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelto {

struct MacroBuffer {
    uint32_t count;  // UTF-16 units including the NUL

    char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
    const char16_t* Chars() const { return reinterpret_cast<const char16_t*>(this + 1); }
    // Units before the NUL; a malformed count of 0 reads as empty.
    uint32_t Length() const { return count == 0 ? 0 : count - 1; }
    std::u16string_view View() const { return {Chars(), Length()}; }

    // A counted buffer laid out elsewhere (a member-table name entry), read through its count.
    static const MacroBuffer* FromCount(const uint32_t* count) { return reinterpret_cast<const MacroBuffer*>(count); }
};
static_assert(sizeof(MacroBuffer) == 4);

// The one static buffer {count 1, NUL} that every empty holder shares.
MacroBuffer* SharedEmptyBuffer();

// Largest number of units a runtime buffer may have; larger requests raise out-of-memory.
inline constexpr uint32_t kMaxMacroBufferUnits = 0x10000000;

namespace runtime {

// A new buffer of n units (count = n, units uninitialised); raises out-of-memory on failure.
MacroBuffer* AllocBuffer(uint32_t units);
// A buffer of n units holding the first min(n, count) units of `buffer`; the old buffer is freed
// (or left alone when the runtime did not allocate it). Raises out-of-memory on failure.
MacroBuffer* ReallocBuffer(MacroBuffer* buffer, uint32_t units);
// Frees a buffer that the runtime allocated; null and the shared empty buffer are ignored.
void FreeBuffer(MacroBuffer* buffer);
// Units that a buffer the runtime allocated can hold; 0 for the shared empty buffer.
uint32_t BufferCapacity(const MacroBuffer* buffer);
// A new buffer holding `text` and a NUL.
MacroBuffer* NewBuffer(std::u16string_view text);

// Byte data of code-15 values: a 32-bit size followed by the bytes.
struct MacroByteBuffer {
    uint32_t size;

    std::byte* Data() { return reinterpret_cast<std::byte*>(this + 1); }
    const std::byte* Data() const { return reinterpret_cast<const std::byte*>(this + 1); }
};
static_assert(sizeof(MacroByteBuffer) == 4);

// A new byte buffer of `size` bytes (left for the caller to fill); raises out-of-memory.
MacroByteBuffer* AllocBytes(uint32_t size);
// A duplicate of a byte buffer (null for null).
MacroByteBuffer* DuplicateBytes(const MacroByteBuffer* bytes);
// Releases byte data together with the word that travels with it.
void FreeBytes(MacroByteBuffer* bytes, uint32_t word);

}  // namespace runtime
}  // namespace kelto
