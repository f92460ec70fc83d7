#pragma once
// One direction of the system's character-set conversion (iconv) between two encodings, named as
// iconv names them. A converter keeps its shift state between calls and must not be shared
// between threads.

#include <bit>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <iconv.h>

namespace plat {

// UTF-16 in the machine's own byte order: the form of char16_t text.
inline constexpr const char* kIconvUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // False when the system does not know one of the encodings.
    bool IsOpen() const;
    // Back to the initial shift state.
    void Reset();
    // Converts as much of the input as possible, moving both cursors, and stops at the first
    // invalid or truncated sequence or when the output is full. The errno of the stop (EILSEQ,
    // EINVAL, E2BIG), or 0 when everything was converted.
    [[nodiscard]] int Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft);
    // Writes what a stateful conversion still holds back; the errno of a failure, or 0.
    [[nodiscard]] int Flush(char*& out, size_t& outLeft);

private:
    iconv_t cd_;
};

// UTF-16 of bytes in the source encoding of a converter to kIconvUtf16Native whose characters
// each take at least as many bytes as UTF-16 units (true of the code pages and UTF-8; a held-back
// base character with its mark may take two more), from the initial shift state. Each byte that starts no valid character, or that a truncated
// one ends on, becomes U+FFFD; with failOnInvalid such a byte fails the conversion instead.
// Nullopt also when the converter is not open.
std::optional<std::u16string> DecodeToUtf16(IconvConverter& converter, std::string_view bytes, bool failOnInvalid);

}  // namespace plat
