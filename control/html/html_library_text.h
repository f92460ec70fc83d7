#pragma once
// A text that the HTML libraries hand out (a C-heap UTF-16 buffer, null when absent), freed when
// its holder goes; and the C-heap copies of texts that they take.

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace vlk {

struct LibraryText {
    char16_t* text = nullptr;

    LibraryText() = default;
    ~LibraryText() { std::free(text); }
    LibraryText(const LibraryText&) = delete;
    LibraryText& operator=(const LibraryText&) = delete;

    [[nodiscard]] std::u16string_view View() const {
        return text != nullptr ? std::u16string_view(text) : std::u16string_view{};
    }
};

// A C-heap copy of a text, ended by a 0 unit; null for an empty one. Raises std::bad_alloc.
[[nodiscard]] inline char16_t* HeapTextCopy(std::u16string_view text) {
    if (text.empty()) return nullptr;
    auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = 0;
    return copy;
}

}  // namespace vlk
