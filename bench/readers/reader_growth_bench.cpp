// Each reader of outside files and the layout after it must grow with its input alone: the
// inputs are generated here, written into a file, loaded through the document object of a fresh
// engine and laid out to their end, once at a size and once at four times that size. A case
// whose four-fold input takes more than 4.4 times as long fails (scripts/run-benchmarks then
// fails `make bench`). Each size is timed three times and the shortest time taken, so that a
// run slowed by a busy machine does not decide.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "common/macro_args.h"
#include "control/automation/document/vireon_document.h"
#include "control/fileio/file_results.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr double kMostGrowth = 4.4;
// Runs of each size; the shortest counts.
constexpr int kRuns = 3;
// The load type of a text file; other files are read by what they hold.
constexpr int32_t kTextLoadType = 10;

struct GrowthCase {
    const char* file;  // the file's name, its extension naming the kind
    int32_t loadType;  // 0: none given
    int32_t size;      // the size of the smaller input, in the units `make` counts
    std::function<std::string(int32_t)> make;
};

std::string Repeated(std::string_view piece, int32_t count) {
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) text += piece;
    return text;
}

std::string Rtf(std::string_view body) {
    return "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}" + std::string(body) + "}";
}

// The Load member with the file name and its load type; 0 on success.
[[nodiscard]] int32_t LoadByName(CVireonDocument& document, const std::u16string& path, int32_t loadType) {
    kelto::CMacroArgSpec name;
    name.SetWide(path.c_str());
    kelto::CMacroArgSpec password;
    kelto::CMacroArgSpec type;
    if (loadType != 0) type.SetLong(loadType);
    const std::array<const kelto::CMacroArgSpec*, 3> specs{&name, &password, &type};
    kelto::CMacroArgs arguments(static_cast<uint16_t>(loadType != 0 ? specs.size() : 1));
    arguments.SetFromSpecs(specs);
    return document.Load(arguments);
}

// The file loaded into a fresh engine and laid out to its end; the time it took, or a negative
// time when the load or the layout failed.
double LoadAndLayOutMs(const std::u16string& path, int32_t loadType) {
    const std::unique_ptr<SampleDocument> engine = SampleDocument::Create(u"");
    if (engine == nullptr) return -1;
    CVireonDocument document(engine->Control());
    if (document.InitResult() != file_result::kOk) return -1;
    const Clock::time_point start = Clock::now();
    if (LoadByName(document, path, loadType) != 0) return -1;
    CALayoutManager& manager = engine->Manager();
    (void)manager.LayoutAll();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return manager.IsMainTextComplete() != 0 ? ms : -1;
}

// The shortest of the runs over the input of the size. The runs of one size follow each other:
// after the first, each finds the memory the one before let go (a run after a larger one would
// find more than a run after a smaller one).
double BestMs(const test_support::TempFolder& folder, const GrowthCase& growth, int32_t size) {
    const std::string path = (folder.Path() / growth.file).string();
    std::ofstream(path, std::ios::binary) << growth.make(size);
    double best = -1;
    for (int run = 0; run < kRuns; ++run) {
        const double ms = LoadAndLayOutMs(plat::Utf8ToUtf16(path), growth.loadType);
        if (ms < 0) return -1;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

void MeasureGrowth(benchmark::State& state, const GrowthCase& growth) {
    const test_support::TempFolder folder("kelto-bench-growth");
    double once = 0;
    double fourfold = 0;
    for (auto _ : state) {
        once = BestMs(folder, growth, growth.size);
        fourfold = BestMs(folder, growth, 4 * growth.size);
    }
    if (once <= 0 || fourfold < 0) {
        state.SkipWithError("the file did not load or was not laid out to its end");
        return;
    }
    const double ratio = fourfold / once;
    state.counters["size"] = growth.size;
    state.counters["ms_1x"] = once;
    state.counters["ms_4x"] = fourfold;
    state.counters["ratio"] = ratio;
    if (ratio > kMostGrowth) {
        char message[160];
        std::snprintf(message, sizeof message, "grows faster than its input: %.0f ms, at 4x %.0f ms (%.2f times, at most %.1f)",
                      once, fourfold, ratio, kMostGrowth);
        state.SkipWithError(message);
    }
}

void BM_TextEmptyLines(benchmark::State& state) {
    MeasureGrowth(state, {"empty.txt", kTextLoadType, 100000, [](int32_t n) { return Repeated("\r\n", n); }});
}
BENCHMARK(BM_TextEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TextLongLine(benchmark::State& state) {
    MeasureGrowth(state, {"line.txt", kTextLoadType, 4000000, [](int32_t n) { return Repeated("abcdefgh", n / 8); }});
}
BENCHMARK(BM_TextLongLine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TextPageBreaks(benchmark::State& state) {
    MeasureGrowth(state, {"pages.txt", kTextLoadType, 50000, [](int32_t n) { return Repeated("page\f", n); }});
}
BENCHMARK(BM_TextPageBreaks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RtfSections(benchmark::State& state) {
    MeasureGrowth(state, {"sections.rtf", 0, 50000, [](int32_t n) { return Rtf(Repeated("section\\par\\sect\r\n", n)); }});
}
BENCHMARK(BM_RtfSections)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RtfParagraphs(benchmark::State& state) {
    MeasureGrowth(state, {"paragraphs.rtf", 0, 100000,
                          [](int32_t n) { return Rtf(Repeated("\\pard a paragraph of RTF\\par\r\n", n)); }});
}
BENCHMARK(BM_RtfParagraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RtfTableRows(benchmark::State& state) {
    MeasureGrowth(state, {"rows.rtf", 0, 1000, [](int32_t n) {
                              return Rtf(Repeated("\\trowd\\cellx3000\\cellx6000\\pard\\intbl left\\cell right\\cell\\row\r\n", n) +
                                         "\\pard\\par");
                          }});
}
BENCHMARK(BM_RtfTableRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RtfTallCell(benchmark::State& state) {
    MeasureGrowth(state, {"tall.rtf", 0, 500, [](int32_t n) {
                              return Rtf("\\trowd\\cellx3000\\cellx6000\\pard\\intbl " + Repeated("line\\par ", n) +
                                         "\\cell right\\cell\\row\r\n\\pard\\par");
                          }});
}
BENCHMARK(BM_RtfTallCell)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
