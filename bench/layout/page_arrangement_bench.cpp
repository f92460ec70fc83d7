// Arranging the papers of the generated Japanese sample document (about 1,000 pages of text,
// laid out beforehand) in rows on the print-image surface, and then 1,000 lookups of the papers
// that reach into random rectangles of that surface (fixed seed). The argument is the number
// of papers a row holds. Both steps are timed on their own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "bench/layout/sample_document.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr int kLookups = 1000;

// The pagination runs once before the loop and stays untimed. The paper size comes from the style
// of page 0 and serves both the row width and the size of the lookup rectangles.
void BM_ArrangeSamplePapers(benchmark::State& state) {
    SampleDocument* document = SampleDocument::Generated();
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    CALayoutManager& manager = document->Manager();
    (void)manager.LayoutAll();
    CALayoutRect paperRect;
    if (manager.IsMainTextComplete() == 0 || !manager.GetPaperRect(manager.GetPageStyle(0), paperRect)) {
        state.SkipWithError("the pagination failed");
        return;
    }
    const auto papersPerRow = static_cast<int32_t>(state.range(0));
    CLayoutArrangedPapers papers(manager);
    const CViewSettings settings;
    std::vector<int32_t> found;
    Clock::duration arranging{};
    Clock::duration lookups{};
    size_t rows = 0;
    size_t hits = 0;
    for (auto _ : state) {
        // Starting from a null pointer in each iteration makes the arrangement be built anew
        // instead of updated.
        std::unique_ptr<CPageArrangement> arrangement;
        Clock::time_point start = Clock::now();
        (void)UpdateArrangement(arrangement, papers, settings, {});
        if (!arrangement || arrangement->IsColumnForm() != 0) {
            state.SkipWithError("no row arrangement");
            return;
        }
        const int32_t gapX = arrangement->GetParams().gapX;
        (void)arrangement->SetWrapExtent(papersPerRow * (paperRect.Width() + gapX));
        (void)arrangement->EnsureRowsTo(std::numeric_limits<int32_t>::max());
        arranging += Clock::now() - start;
        rows = arrangement->GetRows().size();

        const int32_t width = arrangement->GetWidth();
        const int32_t extent = arrangement->GetRowsExtent();
        // Seeding anew in each iteration repeats the same sequence, so every run looks up the same
        // rectangles as long as the arrangement's size is the same.
        std::mt19937 random(20261214);
        std::uniform_int_distribution<int32_t> left(0, width);
        std::uniform_int_distribution<int32_t> top(0, extent);
        // Sizes run from 1 to twice the paper's, both ends included, so no rectangle is empty.
        std::uniform_int_distribution<int32_t> wide(1, 2 * paperRect.Width());
        std::uniform_int_distribution<int32_t> high(1, 2 * paperRect.Height());
        // Reset per iteration, so hits holds the last run's count and papers_per_lookup divides by
        // kLookups alone, while the times are summed and also divided by the runs.
        hits = 0;
        start = Clock::now();
        for (int i = 0; i < kLookups; ++i) {
            const int32_t x = left(random);
            const int32_t y = top(random);
            // The braces evaluate left to right, so the width is drawn before the height and the
            // sequence stays fixed. Drawing the numbers is part of the lookup time.
            arrangement->CollectPapers({x, y, x + wide(random), y + high(random)}, found);
            hits += found.size();
        }
        lookups += Clock::now() - start;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["papers"] = static_cast<double>(manager.GetPaperCount()) + 1;  // counted to the last paper
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["arrange_ms"] = std::chrono::duration<double, std::milli>(arranging).count() / runs;
    state.counters["lookups_us"] = std::chrono::duration<double, std::micro>(lookups).count() / runs;
    // For 3 runs that took 6 ms together, lookups_us is 2,000 and this is 2,000 ns.
    state.counters["ns_per_lookup"] = std::chrono::duration<double, std::nano>(lookups).count() / runs / kLookups;
    state.counters["papers_per_lookup"] = static_cast<double>(hits) / kLookups;
}
// The framework's own time covers both steps together; the counters above separate them.
BENCHMARK(BM_ArrangeSamplePapers)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
