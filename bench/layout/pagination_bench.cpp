// Paginating the generated Japanese sample text as a document's body through its layout
// manager: real measurement over the machine's IPA fonts and the Japanese breaking rules. Three
// figures: laying out every page from scratch (the texts of 1,000 and of 3,000 pages), the lazy
// repair of the 1,000-page text after one character typed (and one deleted) in its middle,
// where only the paper that holds the edit is laid out again, and the paper of each page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/layout/sample_document.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

SampleDocument* Sample(benchmark::State& state, int32_t pages = bench_support::kSamplePages) {
    SampleDocument* document = SampleDocument::Generated(pages);
    if (document == nullptr) state.SkipWithError("the sample document could not be set up");
    return document;
}

// The argument is the generated text's page count: the time per laid-out page shows whether
// the pagination grows with the text alone.
void BM_PaginateSampleText(benchmark::State& state) {
    SampleDocument* document = Sample(state, static_cast<int32_t>(state.range(0)));
    if (document == nullptr) return;
    CALayoutManager& manager = document->Manager();
    size_t peak = 0;
    Clock::duration elapsed{};
    for (auto _ : state) {
        (void)manager.ClearPagination();
        const alloc_test::AllocationMeter meter;
        const Clock::time_point start = Clock::now();
        (void)manager.LayoutAll();
        elapsed += Clock::now() - start;
        peak = std::max(peak, meter.PeakBytes());
        if (manager.IsMainTextComplete() == 0) {
            state.SkipWithError("the pagination did not reach the end of the text");
            return;
        }
    }
    const double pages = static_cast<double>(manager.GetPageCount() + 1);
    state.counters["pages"] = pages;
    state.counters["lines"] = static_cast<double>(manager.GetMainArea()->Table().LastLaidOutLine + 1);
    state.counters["us_per_page"] =
        std::chrono::duration<double, std::micro>(elapsed).count() / (pages * static_cast<double>(state.iterations()));
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_PaginateSampleText)->ArgName("pages")->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One iteration: a character typed in the middle of the text and the paper that holds it laid
// out again, then the same character deleted and the paper laid out again; only the two
// repairs are timed.
void BM_RepaginateAfterKeystroke(benchmark::State& state) {
    SampleDocument* document = Sample(state);
    if (document == nullptr) return;
    CALayoutManager& manager = document->Manager();
    (void)manager.ClearPagination();
    (void)manager.LayoutAll();
    CAAreaLayout* main = manager.GetMainArea();
    if (main == nullptr || manager.IsMainTextComplete() == 0) {
        state.SkipWithError("the pagination failed");
        return;
    }
    const int32_t page = manager.GetPageCount() / 2;
    const int32_t paper = manager.PageToPaper(page);
    const int32_t pos = main->Table().GetLine(manager.GetPage(page)->FirstLine + 3)->StartPos() + 2;
    const char16_t typed = u'字';
    Clock::duration elapsed{};
    size_t peak = 0;
    manager.ResetFlowCounters();
    for (auto _ : state) {
        if (document->Body().InsertChars(pos, 1, &typed) != 1) {
            state.SkipWithError("the insertion failed");
            return;
        }
        const alloc_test::AllocationMeter meter;
        Clock::time_point start = Clock::now();
        manager.NoteTextChanged(*main, pos, 1);
        const int inserted = manager.LayoutPapersTo(paper, 0);
        elapsed += Clock::now() - start;
        if (document->Body().DeleteChars(pos, 1) != 1) {
            state.SkipWithError("the deletion failed");
            return;
        }
        start = Clock::now();
        manager.NoteTextChanged(*main, pos, -1);
        const int deleted = manager.LayoutPapersTo(paper, 0);
        elapsed += Clock::now() - start;
        peak = std::max(peak, meter.PeakBytes());
        if (inserted != 1 || deleted != 1) {
            state.SkipWithError("the repair failed");
            return;
        }
    }
    const double edits = 2.0 * static_cast<double>(state.iterations());
    state.counters["us_per_edit"] = std::chrono::duration<double, std::micro>(elapsed).count() / edits;
    state.counters["pages_set_up_per_edit"] = static_cast<double>(manager.GetFlowCounters().PagesSetUp) / edits;
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_RepaginateAfterKeystroke)->Unit(benchmark::kMicrosecond);

// The paper of every page of the laid-out text, asked once each (the repaint, the page queries
// and the relayout ask it all the time): the time per question shows whether it grows with the
// number of papers. The argument is the text's page count.
void BM_PaperOfEveryPage(benchmark::State& state) {
    SampleDocument* document = Sample(state, static_cast<int32_t>(state.range(0)));
    if (document == nullptr) return;
    CALayoutManager& manager = document->Manager();
    (void)manager.ClearPagination();
    (void)manager.LayoutAll();
    const int32_t pages = manager.GetPageCount() + 1;
    int64_t papers = 0;
    Clock::duration elapsed{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int32_t page = 0; page < pages; ++page) papers += manager.PageToPaper(page);
        elapsed += Clock::now() - start;
    }
    benchmark::DoNotOptimize(papers);
    state.counters["pages"] = pages;
    state.counters["ns_per_question"] = std::chrono::duration<double, std::nano>(elapsed).count() /
                                        (static_cast<double>(pages) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PaperOfEveryPage)->ArgName("pages")->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
