// The generated Japanese sample text of about 1,000 pages as a document's body, through a whole
// round trip of the native file: every page laid out, the document saved into a compound file,
// loaded into a fresh engine and every page laid out again. Each step is timed and metered on
// its own; the loaded document must come back with the same pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/layout/sample_document.h"
#include "control/fileio/document_io_flags.h"
#include "control/layout/pages/layout_manager.h"
#include "control/shell/document/document_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

// The time and the peak memory of one step over every iteration.
struct StepFigures {
    Clock::duration elapsed{};
    size_t peak = 0;

    // Runs the step, timed and metered; its result.
    template <class Step>
    auto Measure(Step&& step) {
        const alloc_test::AllocationMeter meter;
        const Clock::time_point start = Clock::now();
        auto result = step();
        elapsed += Clock::now() - start;
        peak = std::max(peak, meter.PeakBytes());
        return result;
    }

    void Report(benchmark::State& state, const std::string& name) const {
        const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
        state.counters[name + "_ms"] = ms / static_cast<double>(state.iterations());
        state.counters[name + "_peak_bytes"] = static_cast<double>(peak);
    }
};

// Lays out every page; the page count, or -1 when the text was not laid out to its end.
int32_t LayOutAll(CALayoutManager& manager) {
    (void)manager.LayoutAll();
    return manager.IsMainTextComplete() != 0 ? manager.GetPageCount() + 1 : -1;
}

void BM_LayOutSaveLoadLayOut(benchmark::State& state) {
    SampleDocument* document = SampleDocument::Generated();
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    const test_support::TempFolder folder("kelto-bench-file");
    const std::string path = (folder.Path() / "sample.vlk").string();
    CALayoutManager& manager = document->Manager();
    StepFigures layout, save, load, relayout;
    int32_t pages = 0;
    for (auto _ : state) {
        (void)manager.ClearPagination();
        pages = layout.Measure([&] { return LayOutAll(manager); });
        const int32_t saved = save.Measure([&] {
            return SaveDocumentFile(document->Control(), path, document_io::kCurrentNamed, document_io::kWholeDocument);
        });
        const std::unique_ptr<SampleDocument> fresh = SampleDocument::Create(u"");
        if (pages < 0 || saved != 1 || fresh == nullptr) {
            state.SkipWithError("the layout or the save failed");
            return;
        }
        const int32_t loaded = load.Measure([&] {
            return LoadDocumentFile(fresh->Control(), path, document_io::kCurrentNamed, document_io::kWholeDocument);
        });
        const int32_t loadedPages = relayout.Measure([&] { return LayOutAll(fresh->Manager()); });
        if (loaded != 1 || loadedPages != pages) {
            state.SkipWithError("the loaded document did not come back with the same pages");
            return;
        }
    }
    layout.Report(state, "layout");
    save.Report(state, "save");
    load.Report(state, "load");
    relayout.Report(state, "layout_after_load");
    std::error_code error;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path, error));
}
BENCHMARK(BM_LayOutSaveLoadLayOut)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
