#pragma once
// Packing a working record into its stored image and back, through one description of the
// layout that serves both directions. A working record keeps every small value as a byte of
// its own and every number little-endian, so a number or a run of bytes is the same in both
// and is copied; a flags byte of the image carries several working bytes as bit fields. Stored
// bytes a layout marks zero are written 0 and ignored on reading; spare working bytes are left
// as they are in both directions.
//
// A layout is a function over the walk: the same steps pack and unpack. Each step checks both
// records' bounds; a step that would pass an end does nothing and marks the walk broken.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace vlk {

class CPackedWalk {
public:
    // Working record into its stored image.
    static CPackedWalk Packing(std::span<const uint8_t> working, std::span<uint8_t> stored);
    // Stored image into its working record.
    static CPackedWalk Unpacking(std::span<const uint8_t> stored, std::span<uint8_t> working);

    // n bytes copied, the same in both.
    void Copy(size_t n);
    // n stored bytes of zero.
    void Zero(size_t n);
    // n spare working bytes.
    void Spare(size_t n);
    // One stored byte whose bit fields, from bit 0 up and of these widths, are the next working
    // bytes; a 1-bit field is a 0/1 value (any non-zero byte is written 1), a wider one takes
    // the byte's low bits.
    void Bits(std::initializer_list<uint8_t> widths);
    // One bit field of a stored word and the working field that holds it.
    struct WordField {
        uint8_t bits;           // width in the stored word
        uint8_t workingBytes;   // 1, 2 or 4
        uint8_t keptShift = 0;  // the working field holds the value shifted left by this
    };
    // One stored u16 whose bit fields, from bit 0 up, are the next working fields; a 1-bit
    // field is a 0/1 value, a wider one takes the value's low bits.
    void Word16(std::initializer_list<WordField> fields);
    // A stored number of storedBytes widened to a working number of workingBytes (signed: the
    // sign extended on reading); written back as its low bytes.
    void Widen(size_t storedBytes, size_t workingBytes, bool isSigned);
    // A stored unsigned number of storedBytes kept in a narrower working number of workingBytes:
    // a stored value beyond the working range reads as the working field's largest value.
    void Narrow(size_t storedBytes, size_t workingBytes);
    // n working bytes that reading clears and writing passes over.
    void Clear(size_t n);

    // Runs a layout over two whole records: the stored bytes written (packing). Every layout
    // walks both records to their ends.
    using Layout = void (*)(CPackedWalk&);
    static size_t Pack(Layout layout, std::span<const uint8_t> working, std::span<uint8_t> stored);
    static void Unpack(Layout layout, std::span<const uint8_t> stored, std::span<uint8_t> working);

    // Bytes walked so far in each record.
    size_t StoredAt() const { return stored_; }
    size_t WorkingAt() const { return working_; }
    // No step passed an end.
    bool Intact() const { return intact_; }

private:
    CPackedWalk(bool packing, std::span<const uint8_t> workingIn, std::span<uint8_t> workingOut,
                std::span<const uint8_t> storedIn, std::span<uint8_t> storedOut);
    bool Fits(size_t storedBytes, size_t workingBytes);

    bool packing_;
    std::span<const uint8_t> workingIn_;
    std::span<uint8_t> workingOut_;
    std::span<const uint8_t> storedIn_;
    std::span<uint8_t> storedOut_;
    size_t stored_ = 0;
    size_t working_ = 0;
    bool intact_ = true;
};

}  // namespace vlk
