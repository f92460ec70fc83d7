#pragma once
// A double scaled by a power of ten and cut toward zero as its decimal digits read: the digits
// come from the shortest decimal form that reads back as the same double, so that a value
// written with no more digits than are kept is taken exactly (12.34 at two digits is 1234, where
// 12.34 * 100 in binary is 1233.999...).

#include <cstdint>
#include <optional>

namespace plat {

// value x 10^digits (digits 0-9) cut toward zero; none for a value that is not finite or whose
// result does not fit in 64 bits.
[[nodiscard]] std::optional<int64_t> CutToDecimalDigits(double value, int digits);

}  // namespace plat
