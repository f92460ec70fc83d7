// Highlight over the body of the generated sample text of about 1,000 pages: the text
// extracted, its sentences ranked by the summary engine and the best half (the default rate) marked. Each
// run gets a fresh summary of the same document (the dictionary is loaded before the clock
// runs); the counters are the ranked sentences and the peak heap the run holds.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/search/summary_interface.h"
#include "platform/modules/summary/morphology.h"
#include "tests/support/test_allocator.h"

namespace {

void BM_HighlightSampleText(benchmark::State& state) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    vlk::CDocumentModel* model = document != nullptr ? vlk::GetDocumentModel(document->Control()) : nullptr;
    if (model == nullptr || !plat::morphology::Segmenter::Open()) {
        state.SkipWithError("the sample document or the dictionary could not be set up");
        return;
    }
    int32_t sentences = 0;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->ReleaseSmIFace();
        vlk::CSmIFace* summary = model->GetSmIFace(1);
        if (summary == nullptr) {
            state.SkipWithError("no summary");
            return;
        }
        vlk::CSmIFace::OperationRecord record;
        record.values = {0xFFFF, 0xFFFF, 0xFFFF};
        const alloc_test::AllocationMeter meter;
        state.ResumeTiming();
        const int32_t code = summary->RunOperation(vlk::CSmIFace::kOpHighlight, record);
        state.PauseTiming();
        peak = std::max(peak, meter.PeakBytes());
        if (code != 0) {
            state.SkipWithError("the highlight failed");
            return;
        }
        sentences = summary->SentenceCount();
        state.ResumeTiming();
    }
    state.counters["sentences"] = sentences;
    state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_HighlightSampleText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
