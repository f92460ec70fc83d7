/*
 * Splits a text into decimal fields at separators expected in a fixed order, then checks the
 * ranges and builds a moment or a number of minutes.
 */
#include "library/file/document_information_text.h"

#include <limits>
#include <vector>

namespace klib {

namespace {

// The decimal fields of text between the separators given in order; none when the text has
// another shape or a field is empty or too long.
std::optional<std::vector<int32_t>> Fields(std::u16string_view text, std::u16string_view separators) {
    // Six digits give at most 999999, so neither a field nor the hours times 60 can overflow
    // int32_t.
    constexpr int32_t kLongestField = 6;
    std::vector<int32_t> fields(1, 0);
    int32_t digits = 0;
    for (const char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            if (++digits > kLongestField) return std::nullopt;
            fields.back() = fields.back() * 10 + (c - u'0');
            continue;
        }
        const size_t next = fields.size() - 1;
        // The n-th separator must follow the n-th field, so "2024-03" fails at "-" and "2024//" at
        // the empty month.
        if (digits == 0 || next >= separators.size() || c != separators[next]) return std::nullopt;
        fields.push_back(0);
        digits = 0;
    }
    if (digits == 0) return std::nullopt;
    return fields;
}

}  // namespace

std::optional<MomentParts> ParseMomentText(std::u16string_view text) {
    const auto fields = Fields(text, u"// ::");
    if (!fields || fields->size() != 6) return std::nullopt;
    const std::vector<int32_t>& f = *fields;
    // The day is checked against 31 whatever the month, so 30 February passes.
    const MomentParts parts{f[0], f[1], f[2], f[3], f[4], f[5]};
    if (parts.year > 9999 || parts.month < 1 || parts.month > 12 || parts.day < 1 || parts.day > 31 || parts.hour > 23 ||
        parts.minute > 59 || parts.second > 59) {
        return std::nullopt;
    }
    return parts;
}

std::optional<int32_t> MinutesOfDurationText(std::u16string_view text) {
    // The fraction may be absent and is ignored: "1:30:45.10" gives 60 + 30 + 1 = 91.
    const auto fields = Fields(text, u"::.");
    if (!fields || fields->size() < 3) return std::nullopt;
    const std::vector<int32_t>& f = *fields;
    if (f[1] > 59 || f[2] > 59) return std::nullopt;
    return f[0] * 60 + f[1] + (f[2] >= 30 ? 1 : 0);
}

}  // namespace klib
