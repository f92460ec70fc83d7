/*
 * Formats integers and rounded reals as decimal text in a caller's buffer, or appends them to a
 * string through a stack buffer. Integers and reals share one digit writer that takes an unsigned
 * magnitude, so the sign is written first.
 */
#include "platform/gfx/pdf/pdf_number.h"

#include <cstring>

namespace plat::gfx::pdf {

namespace {

// Writes the digits of magnitude at p; the end.
char* WriteDigits(char* p, uint64_t magnitude) {
    // 20 digits hold the largest uint64_t, 18446744073709551615.
    char reversed[20];
    size_t n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0) *p++ = reversed[--n];
    return p;
}

}  // namespace

char* WriteInt(char* p, int64_t value) {
    if (value < 0) *p++ = '-';
    // Negating in unsigned arithmetic gives the lowest int64_t its magnitude without signed
    // overflow.
    return WriteDigits(p, value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
}

char* WriteReal(char* p, double value) {
    constexpr double kLimit = 1e9;
    // Written as a negated comparison so that NaN, which fails every ordering, comes in here too.
    if (!(value >= -kLimit)) {
        value = value != value ? 0 : -kLimit;
    } else if (value > kLimit) {
        value = kLimit;
    }
    const double scaled = value * 1000;
    // Rounds halves away from zero; -0.0004 becomes 0 here and so gets no sign.
    const auto thousandths = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    if (thousandths < 0) *p++ = '-';
    const uint64_t magnitude = thousandths < 0 ? 0 - static_cast<uint64_t>(thousandths) : static_cast<uint64_t>(thousandths);
    p = WriteDigits(p, magnitude / 1000);
    uint64_t fraction = magnitude % 1000;
    if (fraction == 0) return p;
    // Up to three decimals, the trailing zeros dropped.
    *p++ = '.';
    // A fraction of 50 writes 0, then 5, and stops: ".05".
    for (uint64_t place = 100; fraction != 0; place /= 10) {
        *p++ = static_cast<char>('0' + fraction / place);
        fraction %= place;
    }
    return p;
}

void AppendInt(std::string& out, int64_t value) {
    char buffer[kMaxNumberChars];
    out.append(buffer, WriteInt(buffer, value));
}

void AppendReal(std::string& out, double value) {
    char buffer[kMaxNumberChars];
    out.append(buffer, WriteReal(buffer, value));
}

void AppendResourceEntry(std::string& out, char kind, int32_t number, uint32_t object) {
    out += '/';
    out += kind;
    AppendInt(out, number);
    out += ' ';
    AppendInt(out, object);
    out += " 0 R";
}

}  // namespace plat::gfx::pdf
