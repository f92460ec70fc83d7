#pragma once
// A text that the HTML libraries hand out (a C-heap UTF-16 buffer, null when absent), freed when
// its holder goes.

#include <cstdlib>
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

}  // namespace vlk
