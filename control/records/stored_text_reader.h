#pragma once
// Reads a stored text (bytes with one attribute word each, stored_text_buffers.h) byte by byte
// through a 128-entry window, so that the conversions walking every byte ask their source for
// one block at a time. Two sources: the byte and word buffers of a stored text
// (CStoredArrayReader), and one field of a record body that holds a named stored text
// (CStoredFieldReader).
//
// A read or peek that cannot be served raises plat::CMemoryException (the conversions catch it
// and fail); only the peek copies answer a count. No reader owns its source: the caller keeps
// it alive while the reader is bound.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "control/records/read_window.h"
#include "platform/util/growable_buffer.h"

namespace vlk {

class CRecordFields;

class CStoredTextReader {
public:
    static constexpr uint32_t kWindowSize = 128;

    CStoredTextReader() = default;
    virtual ~CStoredTextReader() = default;
    CStoredTextReader(const CStoredTextReader&) = delete;
    CStoredTextReader& operator=(const CStoredTextReader&) = delete;

    // Empties the window and sets the readable length; the window start stays.
    void Reset(uint32_t length);
    // Window start and length 0.
    void Clear();
    uint32_t Length() const { return length_; }
    uint32_t Tell() const { return window_.Tell(); }
    // Moves the cursor and answers the previous position; a move to another position empties
    // the window.
    uint32_t Seek(uint32_t position) { return window_.Seek(position); }
    // Moves the cursor on by n (unchecked: the next read refills from there); answers n.
    uint32_t Skip(uint32_t n) { return window_.Skip(n); }
    // Window entries left at the cursor (negative after a Skip past them).
    int64_t Available() const { return window_.Available(); }

    // Moves the window to the cursor and fills it; raises when nothing is left to read.
    void Fill();
    // The byte (word) at the cursor; the cursor stays.
    uint8_t PeekByte();
    uint32_t PeekWord();
    // Copies up to out.size() entries from the cursor, from the window and then straight from
    // the source; the count copied. The cursor stays.
    uint32_t PeekBytes(std::span<uint8_t> out);
    uint32_t PeekWords(std::span<uint32_t> out);
    // n contiguous bytes at the cursor; raises for n above 128, a span past the length or one
    // the source cannot fill.
    const uint8_t* PeekByteSpan(uint32_t n);

protected:
    // Copy up to out.size() entries of the source from position; the count copied.
    virtual uint32_t ReadBytes(uint32_t position, std::span<uint8_t> out) = 0;
    virtual uint32_t ReadWords(uint32_t position, std::span<uint32_t> out) = 0;
    // Empties the window at the cursor.
    void DropWindow() { window_.Drop(); }
    uint32_t WindowStart() const { return window_.Start(); }

private:
    // Fills the window when it holds fewer than n entries at the cursor.
    void EnsureAvailable(uint32_t n);
    // A peek copy: from the window, then the rest from the source up to the length.
    template <class Entry, class ReadSource>
    uint32_t PeekEntries(std::span<Entry> out, const std::array<Entry, kWindowSize>& window, ReadSource readSource);

    CReadWindow<uint32_t> window_;
    uint32_t length_ = 0;
    std::array<uint8_t, kWindowSize> bytes_{};
    std::array<uint32_t, kWindowSize> words_{};
};

// Reads the byte and word buffers of a stored text.
class CStoredArrayReader : public CStoredTextReader {
public:
    // Binds both buffers when each is non-null and of its element size (1 and 4), then
    // Reset(length); answers whether a byte buffer is bound (also one bound before).
    bool Attach(plat::GrowableBuffer* bytes, plat::GrowableBuffer* words, uint32_t length);
    // Clear, and both buffers forgotten.
    void Detach();
    // Empties the window and overwrites the words from the cursor; raises unless all were
    // written.
    void ReplaceWords(std::span<const uint32_t> words);

protected:
    uint32_t ReadBytes(uint32_t position, std::span<uint8_t> out) override;
    uint32_t ReadWords(uint32_t position, std::span<uint32_t> out) override;

private:
    plat::GrowableBuffer* bytes_ = nullptr;
    plat::GrowableBuffer* words_ = nullptr;
};

// Reads the stored text of one byte field of a record body: 16 bytes of entry name (NUL
// padded), u16 byte count N, the N bytes, then N u32 words, little-endian.
class CStoredFieldReader : public CStoredTextReader {
public:
    static constexpr uint32_t kNameSize = 16;
    static constexpr uint32_t kTextStart = 18;

    // 1 and bound, or 0 for a null record, a field that cannot hold its count, or a count
    // whose bytes and words the field does not hold.
    [[nodiscard]] int Open(const CRecordFields* record, uint16_t field);
    void Close();
    // The entry name: its 16 bytes up to the first NUL as stored characters. 1 with the name
    // when the bytes are fewer than maximum and give at least one character; else 0 (also
    // when nothing is open).
    [[nodiscard]] int ReadName(std::u16string& name, size_t maximum) const;

protected:
    uint32_t ReadBytes(uint32_t position, std::span<uint8_t> out) override;
    uint32_t ReadWords(uint32_t position, std::span<uint32_t> out) override;

private:
    const CRecordFields* record_ = nullptr;
    uint16_t field_ = 0;
};

}  // namespace vlk
