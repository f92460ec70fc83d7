// Merging another document's "Font" stream of many fonts into a font table: into an empty table
// (every font is new and added) and into a table that holds the same fonts already (every font
// is found by its key). Reports the time per merged font.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "control/styles/font_default_records.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"

namespace {

using namespace vlk;
using Clock = std::chrono::steady_clock;

// A face name of its own for each font.
std::u16string FaceName(int32_t index) {
    std::u16string face = u"Face ";
    for (const char digit : std::to_string(index)) face.push_back(static_cast<char16_t>(digit));
    return face;
}

// count fonts, each added to table.
bool FillTable(CFontTable& table, int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
        CFontDescription description;
        description.SetFaceName(FaceName(index));
        description.weight = plat::kRegularWeight;
        int16_t id = CFontTable::kNoFont;
        if (!table.FindOrAddFont(id, description)) return false;
    }
    return true;
}

// A storage whose "Font" stream holds count fonts.
plat::ComPtr<plat::IStorage> FontStorage(int32_t count) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::CreateMemoryStorage(storage.Out()) != plat::S_OK) return {};
    CFontTable source(nullptr);
    if (!FillTable(source, count)) return {};
    source.MarkAllUsed();
    if (source.Save(storage.Get()) != 1) return {};
    return storage;
}

void MergeFonts(benchmark::State& state, bool fontsAlreadyThere) {
    plat::FixedFontService service;
    plat::ScopedFontService installed(service);
    LoadDefaultFontDescriptions();
    const auto count = static_cast<int32_t>(state.range(0));
    const plat::ComPtr<plat::IStorage> storage = FontStorage(count);
    if (!storage) {
        state.SkipWithError("no font stream");
        return;
    }
    Clock::duration merging{};
    for (auto _ : state) {
        CFontTable table(nullptr);
        if (fontsAlreadyThere && !FillTable(table, count)) {
            state.SkipWithError("fonts not added");
            return;
        }
        CIdRemapTable remap;
        const Clock::time_point start = Clock::now();
        const int32_t merged = table.MergeFrom(storage.Get(), remap);
        merging += Clock::now() - start;
        if (merged != 1 || table.GetCount() != static_cast<uint32_t>(count)) {
            state.SkipWithError("merge failed");
            return;
        }
        benchmark::DoNotOptimize(remap.Map(0));
    }
    const double merges = static_cast<double>(state.iterations()) * count;
    state.counters["us_per_font"] = std::chrono::duration<double, std::micro>(merging).count() / merges;
}

void BM_MergeFontsIntoAnEmptyTable(benchmark::State& state) {
    MergeFonts(state, false);
}

void BM_MergeFontsAlreadyInTheTable(benchmark::State& state) {
    MergeFonts(state, true);
}

BENCHMARK(BM_MergeFontsIntoAnEmptyTable)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeFontsAlreadyInTheTable)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
