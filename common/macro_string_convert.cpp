/*
 * Copies macro strings and CP932 text into newly allocated, NUL-terminated arrays owned by the
 * returned pointer. Null stands alike for an empty holder, null text, a failed conversion and a
 * failed allocation.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "common/macro_string.h"
#include "platform/text/code_page_932.h"

namespace kelto {

std::unique_ptr<char16_t[]> ToWideAlloc(const CMacroString& holder) {
    const uint32_t length = holder.GetLength();
    if (length == 0) return nullptr;
    std::unique_ptr<char16_t[]> wide(new (std::nothrow) char16_t[length + 1]);
    if (!wide) return nullptr;
    std::copy_n(holder.GetChars(), length + 1, wide.get());
    return wide;
}

std::unique_ptr<char16_t[]> AnsiToWideAlloc(const char* text) {
    if (!text) return nullptr;
    const std::optional<std::u16string> wide = plat::Cp932ToUtf16(text);
    if (!wide) return nullptr;
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[wide->size() + 1]);
    if (!copy) return nullptr;
    std::copy_n(wide->c_str(), wide->size() + 1, copy.get());
    return copy;
}

std::unique_ptr<char[]> ToAnsiAlloc(const CMacroString& holder, bool doubleByte) {
    if (holder.GetLength() == 0) return nullptr;
    const std::optional<std::string> bytes = plat::Utf16ToCp932(holder.View());
    // The holder's count caps the result in bytes, terminator included. With a count of 4, three
    // single-byte characters need 3 + 1 = 4 and fit; three double-byte ones need 7 and fit only
    // when doubleByte raises the room to 8.
    const size_t room = size_t{holder.GetBuffer()->count} * (doubleByte ? 2 : 1);
    if (!bytes || bytes->size() + 1 > room) return nullptr;
    std::unique_ptr<char[]> ansi(new (std::nothrow) char[bytes->size() + 1]);
    if (!ansi) return nullptr;
    std::memcpy(ansi.get(), bytes->c_str(), bytes->size() + 1);
    return ansi;
}

}  // namespace kelto
