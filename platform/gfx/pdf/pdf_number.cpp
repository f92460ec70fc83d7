#include "platform/gfx/pdf/pdf_number.h"

namespace plat::gfx::pdf {

namespace {

// Writes the digits of magnitude backwards, ending at end; the first digit's place.
char* DigitsBefore(char* end, uint64_t magnitude) {
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

}  // namespace

void AppendInt(std::string& out, int64_t value) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char* at = DigitsBefore(end, magnitude);
    if (value < 0) *--at = '-';
    out.append(at, end);
}

void AppendReal(std::string& out, double value) {
    constexpr double kLimit = 1e9;
    if (!(value >= -kLimit)) {
        value = value != value ? 0 : -kLimit;
    } else if (value > kLimit) {
        value = kLimit;
    }
    const double scaled = value * 1000;
    const auto thousandths = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const uint64_t magnitude = thousandths < 0 ? 0 - static_cast<uint64_t>(thousandths) : static_cast<uint64_t>(thousandths);
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* at = end;
    uint64_t fraction = magnitude % 1000;
    if (fraction != 0) {
        // Up to three decimals, the trailing zeros dropped.
        int decimals = 3;
        while (fraction % 10 == 0) fraction /= 10, --decimals;
        for (int i = 0; i < decimals; ++i, fraction /= 10) *--at = static_cast<char>('0' + fraction % 10);
        *--at = '.';
    }
    at = DigitsBefore(at, magnitude / 1000);
    if (thousandths < 0) *--at = '-';
    out.append(at, end);
}

}  // namespace plat::gfx::pdf
