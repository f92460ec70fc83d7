#pragma once
// A test's ASCII text as UTF-16, one unit a byte.

#include <string>
#include <string_view>

namespace test_support {

inline std::u16string AsciiWide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace test_support
