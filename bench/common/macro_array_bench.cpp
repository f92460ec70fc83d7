// Arrays of the automation runtime built and freed: 100,000 indices in ascending order, and
// 100,000 string keys in a random order, each element then found once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"

namespace {

using kelto::MacroArray;

// The array is local to the loop body, so building, lookups and freeing all fall in the measured
// time, while the caller makes the keys beforehand.
void BuildAndFind(benchmark::State& state, const std::vector<MacroArray::Key>& keys) {
    for (auto _ : state) {
        MacroArray array;
        for (size_t i = 0; i < keys.size(); ++i) array.Slot(keys[i]).SetLong(static_cast<int32_t>(i));
        // The sum needs 64 bits: the values 0 to 99,999 add up to 4,999,950,000. Find's result is
        // dereferenced untested because the loop above stored every key.
        int64_t sum = 0;
        for (const MacroArray::Key& key : keys) sum += array.Find(key)->ToLong();
        benchmark::DoNotOptimize(sum);
    }
}

void BM_AscendingIndices(benchmark::State& state) {
    std::vector<MacroArray::Key> keys;
    for (int32_t i = 1; i <= 100000; ++i) keys.emplace_back(i);
    BuildAndFind(state, keys);
}
BENCHMARK(BM_AscendingIndices)->Unit(benchmark::kMillisecond);

void BM_RandomStringKeys(benchmark::State& state) {
    std::vector<MacroArray::Key> keys;
    for (int32_t i = 0; i < 100000; ++i) {
        const std::string digits = std::to_string(i);
        keys.emplace_back(u"KEY" + std::u16string(digits.begin(), digits.end()));
    }
    // The fixed seed gives the same order on each run, so timings can be compared.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(115));
    BuildAndFind(state, keys);
}
BENCHMARK(BM_RandomStringKeys)->Unit(benchmark::kMillisecond);

}  // namespace
