// Replace-all over the body of the generated sample text of about 1,000 pages, laid out as a
// document: every "検索" becomes "サーチ", from the start of the text (the counter is the number of
// replacements, about 10,000). Each run gets a fresh document.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/layout/sample_document.h"
#include "bench/support/sample_text.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/find/search_library.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "control/find/search_result_state.h"

namespace {

void BM_ReplaceAllInSampleText(benchmark::State& state) {
    const std::u16string& text = bench_support::GeneratedSampleText();
    if (text.empty()) {
        state.SkipWithError("the sample text could not be made");
        return;
    }
    vlk::CSearchEngineHandle engine;
    int32_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<bench_support::SampleDocument> document = bench_support::SampleDocument::Create(text);
        vlk::CEditPublic* root = document != nullptr ? vlk::GetEditRoot(document->Control()) : nullptr;
        if (root == nullptr) {
            state.SkipWithError("the sample document could not be made");
            return;
        }
        static_cast<void>(root->GetCaret().MoveToCharIndexQuiet(0));
        vlk::CSearchResultState result;
        vlk::CSearchOperation operation(*root, result, engine.Get());
        state.ResumeTiming();
        if (operation.ReplaceStringAll(u"検索", u"サーチ", 0, 1, false) != vlk::search_code::kDone) {
            state.SkipWithError("the replace-all failed");
            return;
        }
        replaced = result.replaceCount;
    }
    state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAllInSampleText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
