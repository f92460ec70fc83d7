// The sort of a page index of 32,767 entries (the most a document holds) by reading: readings
// mixed from hiragana, katakana, half-width katakana, Latin letters, digits and symbols, a fifth
// of them sub-entries of an earlier main entry. The figure is milliseconds per sort of a list
// in its insertion order.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "control/links/page_index_manager.h"

namespace {

constexpr int32_t kEntries = 32767;

std::u16string Reading(std::mt19937& random) {
    static const std::u16string kFirst = u"あかさたなはまやらわアカサタナハマヤラワｱｶｻﾀﾅAaZz019#＃＞";
    std::u16string reading(1, kFirst[random() % kFirst.size()]);
    const size_t length = 2 + random() % 8;
    for (size_t i = 0; i < length; ++i) reading += static_cast<char16_t>(u'ぁ' + random() % 80);
    return reading;
}

void FillIndex(vlk::CPageIndexManager& manager) {
    std::mt19937 random(7);
    for (int32_t number = 1; number <= kEntries; ++number) {
        vlk::PageIndexEntry entry;
        entry.number = number;
        entry.word = u"語";
        entry.reading = Reading(random);
        if (number > 1 && random() % 5 == 0) {
            entry.parent = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(number - 1));
            entry.level = 2;
        }
        if (manager.AddEntry(entry) != 1) std::abort();
    }
}

void BM_SortFullIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        vlk::CPageIndexManager manager;
        if (manager.Init(nullptr) != 1) std::abort();
        FillIndex(manager);
        state.ResumeTiming();
        manager.Sort();
        benchmark::DoNotOptimize(manager.Entries(vlk::CPageIndexManager::kDocumentList).data());
    }
}
BENCHMARK(BM_SortFullIndex)->Unit(benchmark::kMillisecond);

}  // namespace
