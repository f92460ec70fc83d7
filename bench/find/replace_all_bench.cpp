// Replace-all over the body of the generated sample text of about 1,000 pages, laid out as a
// document: every "文" and the character after it (the wildcard group) become "《" + the group +
// "》", from the start of the text, about 9,700 hits (the counter is the number of
// replacements). Each run gets a fresh document, laid out before the clock runs.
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
#include "control/layout/pages/layout_manager.h"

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
        // Laid out before the clock runs: the figure is the replacement's, not the first layout's.
        if (document->Manager().LayoutAll() != 1) {
            state.SkipWithError("the sample document could not be laid out");
            return;
        }
        static_cast<void>(root->GetCaret().MoveToCharIndexQuiet(0));
        vlk::CSearchResultState result;
        vlk::CSearchOperation operation(*root, result, engine.Get());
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
