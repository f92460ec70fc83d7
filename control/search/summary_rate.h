#pragma once
// How many of the summary's results a rate selects: the rate converted between its three
// units (percent of the results, results, characters of the best results) over the results'
// lengths, best first.

#include <cstdint>
#include <span>

namespace vlk {

enum SummaryRateUnit : int32_t { kRatePercent = 1, kRateSentences = 2, kRateCharacters = 3 };

// The value in unit `from` (clamped to 0 and the unit's maximum: 100, the results, their
// characters) in unit `to`; -1 for a unit outside 1-3. To sentences: percent p gives
// floor(n × p / 100), characters c the most best results of at most c characters. From
// sentences k: percent ceil(k × 100 / n), characters those of the best k.
int32_t ConvertSummaryRate(int32_t value, int32_t from, int32_t to, std::span<const int32_t> lengths);

}  // namespace vlk
