// Ruby over every occurrence of a character in the body of the generated sample text of about
// 1,000 pages, laid out as a document: every "字" (about 14,600 hits) gets the reading "じ", from
// the start of the text (the counter is the number of rubies set). Each run gets a fresh
// document, laid out before the clock runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/find/ruby_scanner.h"
#include "control/find/search_library.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_state.h"
#include "control/layout/pages/layout_manager.h"

namespace {

void BM_RubyOverEveryHitInSampleText(benchmark::State& state) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text could not be made");
        return;
    }
    vlk::CSearchEngineHandle engine;
    int32_t rubied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench_support::SampleDocument> document = bench_support::SampleDocument::Create(text);
        vlk::CEditPublic* root = document != nullptr ? vlk::GetEditRoot(document->Control()) : nullptr;
        if (root == nullptr) {
            state.SkipWithError("the sample document could not be made");
            return;
        }
        if (document->Manager().LayoutAll() != 1) {
            state.SkipWithError("the sample document could not be laid out");
            return;
        }
        static_cast<void>(root->GetCaret().MoveToCharIndexQuiet(0));
        vlk::CSearchResultState result;
        vlk::CSearchOperation operation(*root, result, engine.Get());
        state.ResumeTiming();
        rubied = vlk::CRubyScanner(*root, operation).SetAll(vlk::CRubyScanner::kAddRuby, u"字", u"じ", false, 1);
    }
    state.counters["rubied"] = rubied;
}
BENCHMARK(BM_RubyOverEveryHitInSampleText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
