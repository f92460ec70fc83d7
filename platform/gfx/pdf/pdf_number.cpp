#include "platform/gfx/pdf/pdf_number.h"

#include <cmath>

namespace plat::gfx::pdf {

void AppendInt(std::string& out, int64_t value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--at = '-';
    out.append(at, end);
}

void AppendReal(std::string& out, double value) {
    constexpr double kLimit = 1e9;
    if (!(value == value)) value = 0;
    value = std::fmax(-kLimit, std::fmin(kLimit, value));
    const int64_t thousandths = std::llround(value * 1000);
    if (thousandths % 1000 == 0) {
        AppendInt(out, thousandths / 1000);
        return;
    }
    if (thousandths < 0) out += '-';
    const uint64_t magnitude = static_cast<uint64_t>(thousandths < 0 ? -thousandths : thousandths);
    AppendInt(out, static_cast<int64_t>(magnitude / 1000));
    uint64_t fraction = magnitude % 1000;
    char decimals[4] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                        static_cast<char>('0' + fraction % 10)};
    size_t length = 4;
    while (decimals[length - 1] == '0') --length;
    out.append(decimals, length);
}

}  // namespace plat::gfx::pdf
