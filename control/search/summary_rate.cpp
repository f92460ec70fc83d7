/*
 * Converts a rate by way of a number of results: the input is clamped to its unit's range, turned
 * into how many of the best results it covers, and that number is expressed in the target unit.
 */
#include "control/search/summary_rate.h"

#include <algorithm>

namespace vlk {

namespace {

bool IsUnit(int32_t unit) { return unit >= kRatePercent && unit <= kRateCharacters; }

int64_t CharactersOf(std::span<const int32_t> lengths, int64_t sentences) {
    int64_t sum = 0;
    for (int64_t i = 0; i < sentences && i < static_cast<int64_t>(lengths.size()); ++i) sum += std::max(lengths[i], 0);
    return sum;
}

}  // namespace

int32_t ConvertSummaryRate(int32_t value, int32_t from, int32_t to, std::span<const int32_t> lengths) {
    if (!IsUnit(from) || !IsUnit(to)) return -1;
    const auto n = static_cast<int64_t>(lengths.size());
    const int64_t maximum = from == kRatePercent ? 100 : from == kRateSentences ? n : CharactersOf(lengths, n);
    const int64_t clamped = std::clamp<int64_t>(value, 0, maximum);
    int64_t sentences = clamped;
    if (from == kRatePercent) {
        sentences = static_cast<int64_t>(static_cast<long double>(n) * clamped * 0.01L);
    } else if (from == kRateCharacters) {
        int64_t sum = 0;
        sentences = 0;
        while (sentences < n && sum + std::max(lengths[sentences], 0) <= clamped) sum += std::max(lengths[sentences++], 0);
    }
    if (to == kRateSentences) return static_cast<int32_t>(sentences);
    if (to == kRateCharacters) return static_cast<int32_t>(CharactersOf(lengths, std::min(sentences, n)));
    // An empty list has no percentage, and the division below needs n above 0.
    if (n < 1) return 0;
    // Rounded up so that the way back finds the same results: 1 of 3 gives (100 + 2) / 3 = 34, and
    // 34 percent of 3 is 1 again, where 33 would give 0.
    return static_cast<int32_t>((sentences * 100 + n - 1) / n);
}

}  // namespace vlk
