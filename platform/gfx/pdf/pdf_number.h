#pragma once
// Numbers as PDF writes them, appended to a buffer without printf: integers, and reals fixed to
// three decimals with the trailing zeros dropped.

#include <cstdint>
#include <string>

namespace plat::gfx::pdf {

void AppendInt(std::string& out, int64_t value);
// Rounded to thousandths; values beyond what PDF readers accept (32767 in magnitude is the
// classic limit, readers take far more) are held to +-1e9, and NaN is written as 0.
void AppendReal(std::string& out, double value);

// Appends the numbers, each followed by a space.
template <typename... Reals>
void AppendReals(std::string& out, Reals... values) {
    ((AppendReal(out, values), out += ' '), ...);
}

}  // namespace plat::gfx::pdf
