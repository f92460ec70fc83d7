#pragma once
// The decimal form of a number appended to a UTF-16 string, as the transfer writer builds the
// names of the styles it writes.

#include <cstdint>
#include <string>

namespace vlk {

// Appends value in decimal ("-" first when negative). False, with text unchanged, when memory
// runs out.
[[nodiscard]] bool AppendDecimal(std::u16string& text, int32_t value);

}  // namespace vlk
