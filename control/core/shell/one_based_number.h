#pragma once
// Pages, rows, columns, paragraphs and marks are numbered from 1 in the automation interfaces
// and indexed from 0 in the engine, where -1 stands for "none given: keep the current one".
// A number from a host is checked before it is brought down by one, so that no number a host
// can pass overflows.

#include <cstdint>
#include <optional>

namespace vlk {

// The 0-based index of a 1-based number: `number` - 1, so that 0 (which a missing argument
// also reads as) gives -1. A negative number names nothing and gives no index: the member
// refuses it with its own code and changes nothing.
[[nodiscard]] constexpr std::optional<int32_t> ZeroBasedIndex(int32_t number) {
    if (number < 0) return std::nullopt;
    return number - 1;
}

}  // namespace vlk
