#pragma once
// The byte output of the RTF writer. Text goes out in the code page of its font with every byte
// of 0x80 or more as a hex escape (a double-byte character as two), the RTF special characters
// escaped on request. A character whose bytes would not read back as itself there (one the code
// page lacks, or holds only on an ASCII byte, like U+00A5 on the backslash of code page 932, or a
// mark its reader would join to the character before) is written as \uN with one fallback byte,
// the count a reader assumes without \uc. Output is buffered in 512 bytes; a stream write that
// fails or falls short makes every later call fail too. Nothing follows the text: no terminating
// NUL.

#include <cstdint>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class CRtfOutStream {
public:
    static constexpr uint32_t kAppendLineEnd = 1;  // CR LF after the text
    static constexpr uint32_t kEscape = 2;          // \ { } preceded by a backslash
    static constexpr uint32_t kFontName = 4;        // also ; (which ends a name) as a hex escape

    CRtfOutStream() = default;
    ~CRtfOutStream();
    CRtfOutStream(const CRtfOutStream&) = delete;
    CRtfOutStream& operator=(const CRtfOutStream&) = delete;

    // Takes a reference on the stream; false for none.
    [[nodiscard]] bool Attach(plat::IStream* stream);
    // Flushes and lets the stream go; false when a write failed.
    [[nodiscard]] bool Release();

    // ASCII text: control words, numbers, punctuation (a byte of 0x80 or more as a hex escape).
    bool WriteText(std::string_view text, uint32_t flags = 0);
    // UTF-16 text in the code page.
    bool WriteWideText(std::u16string_view text, uint32_t codePage, uint32_t flags = 0);
    bool WriteNumber(int64_t value, uint32_t flags = 0);

    bool Failed() const { return failed_; }

private:
    void Put(char byte) {
        if (used_ == sizeof(buffer_)) Flush();
        buffer_[used_++] = byte;
    }
    void PutHex(uint8_t byte);
    void PutAscii(char byte, uint32_t flags);
    void PutCodePageBytes(std::string_view bytes, uint32_t codePage, uint32_t flags);
    void PutCharacters(std::u16string_view text, uint32_t codePage, uint32_t flags);
    void PutUnicode(char16_t unit, uint32_t codePage);
    void PutLineEnd(uint32_t flags);
    bool Flush();

    plat::IStream* stream_ = nullptr;
    char buffer_[512] = {};
    uint32_t used_ = 0;
    bool failed_ = false;
};

}  // namespace vlk
