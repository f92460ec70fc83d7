// A search through the whole body of the generated sample text of about 1,000 pages, laid out
// as a document, for a string it does not hold and for an object name ("<脚注>", which none of
// its items carries): the scan window walks every window of the text either way, the name
// search also collects the names of each window's items. The document is made and laid out
// once, before the clock runs; each run starts at the text's start.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/find/search_library.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "control/find/search_result_state.h"
#include "control/layout/pages/layout_manager.h"

namespace {

void RunSearch(benchmark::State& state, const std::u16string& expression) {
    bench_support::SampleDocument* document = bench_support::SampleDocument::Generated();
    vlk::CEditPublic* root = document != nullptr ? vlk::GetEditRoot(document->Control()) : nullptr;
    if (root == nullptr || document->Manager().LayoutAll() != 1) {
        state.SkipWithError("the sample document could not be made");
        return;
    }
    vlk::CSearchEngineHandle engine;
    for (auto _ : state) {
        static_cast<void>(root->GetCaret().MoveToCharIndexQuiet(0));
        vlk::CSearchResultState result;
        vlk::CSearchOperation operation(*root, result, engine.Get());
        if (operation.SearchString(expression, 0, 1, 1, false) != vlk::search_code::kDone || result.status != 0) {
            state.SkipWithError("the search did not walk the whole text");
            return;
        }
    }
}

void BM_PlainSearchOfSampleText(benchmark::State& state) { RunSearch(state, u"＠＃＠"); }
BENCHMARK(BM_PlainSearchOfSampleText)->Unit(benchmark::kMillisecond);

void BM_ObjectNameSearchOfSampleText(benchmark::State& state) { RunSearch(state, u"<脚注>"); }
BENCHMARK(BM_ObjectNameSearchOfSampleText)->Unit(benchmark::kMillisecond);

}  // namespace
