// Ruby over every occurrence of a character in the body of the generated sample text of about
// 1,000 pages, laid out as a document: every "字" (about 14,600 hits) gets the reading "じ", from
// the start of the text (the counter is the number of rubies set). Each run gets a fresh
// document, laid out before the clock runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/find/laid_out_sample.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/find/ruby_scanner.h"
#include "control/find/search_library.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_state.h"

namespace {

void BM_RubyOverEveryHitInSampleText(benchmark::State& state) {
    vlk::CSearchEngineHandle engine;
    int32_t rubied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench_support::SampleDocument> document = bench_find::LaidOutSample(state);
        if (document == nullptr) return;
        vlk::CEditPublic& root = *vlk::GetEditRoot(document->Control());
        vlk::CSearchResultState result;
        vlk::CSearchOperation operation(root, result, engine.Get());
        state.ResumeTiming();
        rubied = vlk::CRubyScanner(root, operation).SetAll(vlk::CRubyScanner::kAddRuby, u"字", u"じ", false, 1);
    }
    state.counters["rubied"] = rubied;
}
BENCHMARK(BM_RubyOverEveryHitInSampleText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
