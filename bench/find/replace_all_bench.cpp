// Replace-all over the body of the generated sample text of about 1,000 pages, laid out as a
// document: every "文" and the character after it (the wildcard group) become "《" + the group +
// "》", from the start of the text, about 9,700 hits (the counter is the number of
// replacements). Each run gets a fresh document, laid out before the clock runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/find/laid_out_sample.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/find/search_library.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "control/find/search_result_state.h"

namespace {

void BM_ReplaceAllInSampleText(benchmark::State& state) {
    vlk::CSearchEngineHandle engine;
    int32_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench_support::SampleDocument> document = bench_find::LaidOutSample(state);
        if (document == nullptr) return;
        vlk::CSearchResultState result;
        vlk::CSearchOperation operation(*vlk::GetEditRoot(document->Control()), result, engine.Get());
        state.ResumeTiming();
        if (operation.ReplaceStringAll(u"文?", u"《\\?》", 0, 1, false) != vlk::search_code::kDone) {
            state.SkipWithError("the replace-all failed");
            return;
        }
        replaced = result.replaceCount;
    }
    state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAllInSampleText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
