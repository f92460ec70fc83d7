#include "platform/util/decimal_cut.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace plat {

std::optional<int64_t> CutToDecimalDigits(double value, int digits) {
    if (!std::isfinite(value) || digits < 0 || digits > 9) return std::nullopt;
    // Below 10^-9 no kept digit is reached; from 2^63 on nothing fits.
    if (std::fabs(value) < 1e-9) return 0;
    if (std::fabs(value) >= 9.3e18) return std::nullopt;
    // The shortest round-trip form in fixed notation: at most 19 integer digits, or 8 zeros
    // after the point, and the 17 significant digits a double needs at most.
    std::array<char, 64> text{};
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (written.ec != std::errc{}) return std::nullopt;
    std::string_view form(text.data(), static_cast<size_t>(written.ptr - text.data()));
    const bool negative = !form.empty() && form.front() == '-';
    if (negative) form.remove_prefix(1);
    const size_t point = form.find('.');
    const std::string_view whole = form.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : form.substr(point + 1);
    uint64_t magnitude = 0;
    constexpr uint64_t kMost = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const auto append = [&](char digit) {
        if (magnitude > (kMost - 9) / 10) return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(digit - '0');
        return true;
    };
    for (const char digit : whole) {
        if (!append(digit)) return std::nullopt;
    }
    for (int i = 0; i < digits; ++i) {
        if (!append(static_cast<size_t>(i) < fraction.size() ? fraction[static_cast<size_t>(i)] : '0')) {
            return std::nullopt;
        }
    }
    const auto cut = static_cast<int64_t>(magnitude);
    return negative ? -cut : cut;
}

}  // namespace plat
