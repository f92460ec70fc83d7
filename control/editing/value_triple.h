#pragma once
// Three 32-bit values read by their number, 1 to 3.

#include <array>
#include <cstdint>

namespace vlk {

struct CValueTriple {
    std::array<int32_t, 3> Values{};

    // out = value number index (1-3) and 0; any other index leaves out and answers 1.
    [[nodiscard]] int GetTripleValue(int32_t index, int32_t& out) const {
        if (index < 1 || index > 3) return 1;
        out = Values[static_cast<size_t>(index - 1)];
        return 0;
    }
};

}  // namespace vlk
