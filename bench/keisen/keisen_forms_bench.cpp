// A regular form of 20 lines and 10 columns (form 1) drawn through the document's ruled-line
// service on page 500 of the generated Japanese sample text (1,000 pages), laid out whole
// first. Each iteration draws one form below a plain line a little further down the page, so
// that every form goes into text that holds none; the figure is milliseconds per form (goal:
// below 5 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/layout/sample_document.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/tablerows/keisen_operator.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPage = 500;
constexpr int32_t kFormLines = 20;
constexpr int32_t kFormColumns = 10;

// The first line of the page; -1 when the body does not reach it.
int32_t FirstLineOfPage(CEditLayoutState& state, int32_t page) {
    CTextPos pos;
    for (pos.Line = 0; pos.Line < 1 << 24; pos.Line += 8) {
        const int32_t at = pos.ComputePage(state);
        if (at < 0) return -1;
        if (at >= page) return pos.Line;
    }
    return -1;
}

void BM_RegularFormOnPage500(benchmark::State& state) {
    SampleDocument* document = SampleDocument::Generated();
    CEditPublic* root = document != nullptr ? GetEditRoot(document->Control()) : nullptr;
    if (root == nullptr || document->Manager().LayoutAll() != 1) {
        state.SkipWithError("the sample document could not be laid out");
        return;
    }
    CEditLayoutState& layout = root->GetLayoutState();
    CTextPos origin;
    origin.Line = FirstLineOfPage(layout, kPage);
    if (origin.Line < 0) {
        state.SkipWithError("the sample text does not reach page 500");
        return;
    }
    CKeisenOperator service(document->Control());
    for (auto _ : state) {
        const auto start = Clock::now();
        const int32_t drawn = service.DrawRegularForm(1, kFormLines, kFormColumns, 0, origin);
        const std::chrono::duration<double> took = Clock::now() - start;
        if (drawn != 1) {
            state.SkipWithError("the form was refused");
            return;
        }
        state.SetIterationTime(took.count());
        // The next form below the rows of this one, behind a plain line.
        origin.Line += kFormLines + 3;
    }
    state.counters["page"] = origin.ComputePage(layout);
}
BENCHMARK(BM_RegularFormOnPage500)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
