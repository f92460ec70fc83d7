// Measuring the generated Japanese sample text of about 1,000 pages with the FreeType measuring
// service over the machine's IPA fonts: every character's width, a line of 40 characters at a
// time, with the face's widths already read (warm) and with a fresh service that reads the face
// first (cold). Reports characters per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/measuring_freetype_service.h"
#include "bench/support/sample_text.h"

namespace {

using namespace plat;

constexpr size_t kLine = 40;

const std::u16string& SampleText() { return bench_support::GeneratedSampleText(); }

FontDescription Face(std::u16string_view name) {
    FontDescription description;
    description.SetFaceName(name);
    description.weight = kRegularWeight;
    return description;
}

// Measures the whole text a line at a time; the sum of the widths, or -1 when the font did not open.
int64_t MeasureText(MeasuringService& service, std::u16string_view face, TextDirection direction, const std::u16string& text) {
    std::unique_ptr<MeasuringFont> font;
    if (service.OpenFont(Face(face), 1050, direction, font) != FontOpenResult::kOpened) return -1;
    int32_t widths[kLine];
    int64_t total = 0;
    for (size_t at = 0; at < text.size(); at += kLine) {
        const size_t count = std::min(kLine, text.size() - at);
        if (!font->GetCharWidths(std::u16string_view(text).substr(at, count), std::span<int32_t>(widths, count))) return -1;
        for (size_t i = 0; i < count; ++i) total += widths[i];
    }
    return total;
}

void Measure(benchmark::State& state, std::u16string_view face, TextDirection direction, bool cold) {
    const std::u16string& text = SampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text generator could not be run");
        return;
    }
    FreeTypeMeasuringService warmService(MachineFontService());
    if (!cold && MeasureText(warmService, face, direction, text) < 0) {
        state.SkipWithError("the IPA font did not open (Debian package fonts-ipafont)");
        return;
    }
    for (auto _ : state) {
        if (cold) {
            FreeTypeMeasuringService service(MachineFontService());
            benchmark::DoNotOptimize(MeasureText(service, face, direction, text));
        } else {
            benchmark::DoNotOptimize(MeasureText(warmService, face, direction, text));
        }
    }
    state.counters["chars_per_second"] =
        benchmark::Counter(static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["chars"] = static_cast<double>(text.size());
}

void BM_MeasureSampleWarm(benchmark::State& state) { Measure(state, u"IPAMincho", TextDirection::kHorizontal, false); }
void BM_MeasureSampleProportionalWarm(benchmark::State& state) {
    Measure(state, u"IPAPGothic", TextDirection::kHorizontal, false);
}
void BM_MeasureSampleVerticalWarm(benchmark::State& state) { Measure(state, u"IPAMincho", TextDirection::kVertical, false); }
void BM_MeasureSampleCold(benchmark::State& state) { Measure(state, u"IPAMincho", TextDirection::kHorizontal, true); }

BENCHMARK(BM_MeasureSampleWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureSampleProportionalWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureSampleVerticalWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureSampleCold)->Unit(benchmark::kMillisecond);

}  // namespace
