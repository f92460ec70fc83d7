#pragma once
// Comparisons that ignore the case of the ASCII letters only, for names that the system treats
// case-insensitively (registry keys and values, module names, ProgIDs). Other characters
// compare by code unit.

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace plat {

template <class Char>
constexpr Char AsciiToUpper(Char c) {
    return (c >= Char('a') && c <= Char('z')) ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

template <class Char>
constexpr Char AsciiToLower(Char c) {
    return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// Negative, zero or positive, as a's folded code units order against b's.
template <class Char>
constexpr int CompareNoCaseAscii(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        using Unit = std::make_unsigned_t<Char>;
        const auto x = static_cast<Unit>(AsciiToUpper(a[i]));
        const auto y = static_cast<Unit>(AsciiToUpper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class Char>
constexpr bool EqualsNoCaseAscii(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return a.size() == b.size() && CompareNoCaseAscii(a, b) == 0;
}

// Ordering for maps keyed by such names; transparent so that views can be looked up.
template <class Char>
struct LessNoCaseAscii {
    using is_transparent = void;
    bool operator()(std::basic_string_view<Char> a, std::basic_string_view<Char> b) const {
        return CompareNoCaseAscii(a, b) < 0;
    }
};

}  // namespace plat
