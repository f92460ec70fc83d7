#pragma once
// One direction of iconv between two encodings, for the code page conversions of this folder.
// A descriptor keeps state and must not be shared between threads.

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstddef>

namespace plat {

inline constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvConverter() {
        if (IsOpen()) iconv_close(cd_);
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of the input as possible, from the initial state; stops at the first
    // invalid or truncated sequence. Returns the errno of the stop, or 0 when everything was
    // converted.
    int Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* input = const_cast<char*>(in);
        const size_t result = iconv(cd_, &input, &inLeft, &out, &outLeft);
        in = input;
        return result == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t cd_;
};

}  // namespace plat
