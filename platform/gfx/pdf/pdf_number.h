#pragma once
// Numbers as PDF writes them, without printf: integers, and reals fixed to three decimals with
// the trailing zeros dropped. The Write forms fill a caller's buffer, so that a run of operators
// is gathered before it is appended.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::gfx::pdf {

// The most characters a number takes: a sign, 19 digits, the point and three decimals.
constexpr size_t kMaxNumberChars = 24;

// Writes the number at p, which has kMaxNumberChars free; the end of what was written.
char* WriteInt(char* p, int64_t value);
// Rounded to thousandths; values beyond +-1e9 (far past what PDF readers take) are held to
// it, and NaN is written as 0.
char* WriteReal(char* p, double value);

void AppendInt(std::string& out, int64_t value);
void AppendReal(std::string& out, double value);
// "/<kind><number> <object> 0 R": a resource's name and the object it names.
void AppendResourceEntry(std::string& out, char kind, int32_t number, uint32_t object);

// Appends the numbers, each followed by a space.
template <typename... Reals>
void AppendReals(std::string& out, Reals... values) {
    char buffer[sizeof...(Reals) * (kMaxNumberChars + 1)];
    char* p = buffer;
    ((p = WriteReal(p, values), *p++ = ' '), ...);
    out.append(buffer, p);
}

}  // namespace plat::gfx::pdf
